// A real X server for end-to-end tests of the window: Xvfb on a free display,
// programs beside the test, the X tools that type, click and take pictures.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "os/png_image.h"
#include "pc/command_processor.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"
#include "support/state_limit.h"

namespace tivro::testing {

using namespace std::chrono_literals;

// Polls until the condition holds or the time is up; true when it held. The
// last look is one begun once the time was up: a look that is slow itself (a
// window's picture on a loaded machine) may have seen the state from before.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = kStateLimit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const bool last = std::chrono::steady_clock::now() >= deadline;
    if (condition()) return true;
    if (last) return false;
    std::this_thread::sleep_for(20ms);
  }
}

// The X programs the tests need, with the package that brings each.
inline std::string MissingXTools() {
  const char* path = std::getenv("PATH");
  std::string missing;
  for (const auto& [program, package] :
       {std::pair{"Xvfb", "xvfb"}, std::pair{"xdotool", "xdotool"}, std::pair{"xwd", "x11-apps"}}) {
    if (!os::FindProgram(program, path ? path : "")) {
      missing += std::string(missing.empty() ? "" : ", ") + program + " (" + package + ")";
    }
  }
  return missing;
}

// A program run beside the test, in a directory, its output going to files.
// One that has not ended is killed by its process id when the object goes,
// by `stop` (a signal's name) and, if it lets that pass, for good.
class BesideProgram {
 public:
  BesideProgram(const std::filesystem::path& directory, std::vector<std::string> command,
                std::string stop = "TERM")
      : child_(Start(directory, std::move(command))), stop_(std::move(stop)) {}
  BesideProgram(const BesideProgram&) = delete;
  BesideProgram& operator=(const BesideProgram&) = delete;
  ~BesideProgram() {
    if (exitCode_ || (exitCode_ = child_->PollExit())) return;
    if (WaitUntil([&] { return files_.Read("pid").ends_with('\n'); })) {
      const std::string pid = files_.Read("pid");
      const auto signal = [&](const char* name) {
        RunBuiltProgram("/bin/sh",
                        {"-c", "kill -s \"$1\" \"$2\"", "sh", name, pid.substr(0, pid.size() - 1)});
      };
      signal(stop_.c_str());
      // One that lets the request pass (a shell that traps it) goes for good.
      if (!WaitForExit(kStateLimit)) signal("KILL");
    }
    child_->Wait();
  }

  // The exit status, once the program has ended within the limit.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit) {
    WaitUntil([&] { return (exitCode_ = child_->PollExit()).has_value(); }, limit);
    return exitCode_;
  }
  std::string Out() const { return files_.Read("out"); }
  std::string Err() const { return files_.Read("err"); }

 private:
  // The shell notes its own id and becomes the program.
  std::optional<os::ChildProcess> Start(const std::filesystem::path& directory,
                                        std::vector<std::string> command) {
    const std::string script =
        "cd \"$1\" || exit 127; echo $$ >\"$2/pid\"; dir=$2; shift 2; "
        "exec \"$@\" >\"$dir/out\" 2>\"$dir/err\" </dev/null";
    std::vector<std::string> arguments{"-c", script, "sh", directory.string(),
                                       files_.Path().string()};
    arguments.insert(arguments.end(), command.begin(), command.end());
    auto child = os::StartProgram("/bin/sh", os::CommandLine{"sh", arguments, script});
    if (!child) throw std::runtime_error("cannot start /bin/sh");
    return child;
  }

  ScratchDirectory files_;
  std::optional<os::ChildProcess> child_;
  std::string stop_;
  std::optional<int> exitCode_;
};

// A window's picture as the X server holds it, one RGB value a pixel.
struct WindowPicture {
  int width = 0;
  int height = 0;
  std::vector<os::Rgb> pixels;
};

// An xwd dump: a header of big-endian 32-bit fields, the colour table, then
// the pixels in the byte order the header names. Each channel is taken
// through its mask. The colour table is left aside: SDL gives its window a
// DirectColor map that maps each channel to itself, and the server shows the
// pixel values as they are.
inline WindowPicture DecodeXwd(const std::string& dump) {
  enum Field {
    kHeaderSize = 0,
    kVersion = 1,
    kFormat = 2,
    kWidth = 4,
    kHeight = 5,
    kByteOrder = 7,
    kBitsPerPixel = 11,
    kBytesPerLine = 12,
    kRedMask = 14,
    kGreenMask = 15,
    kBlueMask = 16,
    kColours = 19,
    kFieldCount = 25
  };
  auto byte = [&](std::size_t at) { return static_cast<std::uint32_t>(std::uint8_t(dump[at])); };
  auto bigEndian = [&](std::size_t at) {
    return byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
  };
  auto field = [&](Field f) { return bigEndian(4 * static_cast<std::size_t>(f)); };
  if (dump.size() < 4 * kFieldCount || field(kVersion) != 7 || field(kFormat) != 2 ||
      field(kBitsPerPixel) != 32 || !field(kRedMask) || !field(kGreenMask) || !field(kBlueMask)) {
    throw std::runtime_error("not a 32-bit ZPixmap xwd dump");
  }
  WindowPicture picture;
  picture.width = static_cast<int>(field(kWidth));
  picture.height = static_cast<int>(field(kHeight));
  const std::size_t start = field(kHeaderSize) + 12 * std::size_t{field(kColours)};
  const std::size_t line = field(kBytesPerLine);
  if (dump.size() < start + line * static_cast<std::size_t>(picture.height)) {
    throw std::runtime_error("xwd dump shorter than its picture");
  }
  const bool leastFirst = field(kByteOrder) == 0;
  auto channel = [](std::uint32_t value, std::uint32_t mask) {
    return static_cast<std::uint8_t>((value & mask) >> std::countr_zero(mask));
  };
  picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::size_t at = start + y * line + 4 * static_cast<std::size_t>(x);
      const std::uint32_t value =
          leastFirst ? byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 | byte(at + 3) << 24
                     : bigEndian(at);
      picture.pixels.push_back({channel(value, field(kRedMask)), channel(value, field(kGreenMask)),
                                channel(value, field(kBlueMask))});
    }
  }
  return picture;
}

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A pixel of the screen.
struct Point {
  int x = 0;
  int y = 0;
};

// Xvfb on the first free display number, which it reports itself; `options`
// such as "-listen tcp" or "-extension RENDER" follow the default ones.
class XServer {
 public:
  explicit XServer(const std::vector<std::string>& options = {})
      : server_(std::filesystem::temp_directory_path(), Command(options)) {
    if (!WaitUntil([&] { return server_.Out().ends_with('\n'); })) {
      throw std::runtime_error("Xvfb reported no display: " + server_.Err());
    }
    display_ = ":" + server_.Out().substr(0, server_.Out().size() - 1);
  }

  const std::string& Display() const { return display_; }

  // Runs an X client on this display and waits for it.
  ProgramResult Client(std::vector<std::string> command) const {
    command.insert(command.begin(), "DISPLAY=" + display_);
    return RunBuiltProgram("/usr/bin/env", command);
  }
  void Xdotool(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), "xdotool");
    const auto result = Client(arguments);
    ASSERT_EQ(result.status, 0) << "xdotool failed: " << result.err;
  }
  // The windows that match, once there is one (xdotool search's criteria);
  // a failure when none comes within the limit.
  ProgramResult SearchWindows(const std::vector<std::string>& criteria) const {
    std::vector<std::string> command{"timeout", std::to_string(kStateLimit.count()), "xdotool",
                                     "search", "--sync"};
    command.insert(command.end(), criteria.begin(), criteria.end());
    return Client(command);
  }
  // The window's picture now.
  WindowPicture Picture(const std::string& window) const {
    return DecodeXwd(Client({"xwd", "-id", window, "-silent"}).out);
  }

 private:
  static std::vector<std::string> Command(const std::vector<std::string>& options) {
    std::vector<std::string> command{"Xvfb", "-displayfd",   "1",         "-screen",
                                     "0",    "1400x1100x24", "-nolisten", "tcp"};
    command.insert(command.end(), options.begin(), options.end());
    return command;
  }

  BesideProgram server_;
  std::string display_;
};

}  // namespace tivro::testing
