// Damaged and unusual files met by the whole front end: it never crashes;
// either the file loads and the screen works, or the error number shows and
// the front end leaves once the same error has come back.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "frame/front_end_checks.h"
#include "frame/hooked_run.h"
#include "screen/picture_file.h"
#include "support/front_end_run.h"
#include "support/own_device.h"
#include "support/sample_data_file.h"

namespace tivro {
namespace {

namespace fs = std::filesystem;
using testing::FrontEndRun;
using Numbers = std::vector<int>;
using Texts = std::vector<std::string>;

constexpr int kLoads = 0;

// What a start on a bad file must come to: with `error` 0 the screen works
// (ESC leaves normally); otherwise the error shows, comes back at the
// restart, and the front end leaves to the text screen with status 1.
void ExpectStartOutcome(FrontEndRun& run, int error) {
  const int status = run.Run("key Esc");
  if (error == kLoads) {
    EXPECT_EQ(status, 0);
    EXPECT_EQ(testing::Errors(run), Numbers{});
    EXPECT_EQ(testing::Modes(run), (Texts{"graphics", "text"}));
    return;
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(testing::Errors(run), (Numbers{error, error}));
  const std::string message = " Fehlernummer:  " + std::to_string(error) + " \r\n";
  EXPECT_EQ(testing::Printed(run), (Texts{message, message}));
  EXPECT_EQ(testing::Modes(run).back(), "text");
}

TEST(BadDataFileAtStart, LoadsOrShowsItsErrorAndLeaves) {
  const std::string megabyte(std::size_t{1} << 20, 'x');
  const struct {
    const char* name;
    std::string bytes;
    int error;
  } cases[] = {
      {"10 000 lines", testing::SampleGrownTo(10'000), kLoads},
      {"a megabyte as F5's value", testing::SampleWith({{22, megabyte}}), kLoads},
      {"a megabyte as the text header", testing::SampleWith({{70, megabyte}}), kLoads},
      {"a megabyte of digits", testing::SampleWith({{1, std::string(1 << 20, '7')}}), kOverflow},
      {"CR-only line ends", testing::SampleEndingEveryLineWith("\r"), kLoads},
      {"LF-only line ends", testing::SampleEndingEveryLineWith("\n"), kInputPastEnd},
      {"an empty file", "", kInputPastEnd},
      {"an end-of-file mark only", "\x1a", kInputPastEnd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FrontEndRun run;
    run.Home().Write("tivro.dat", c.bytes);
    ExpectStartOutcome(run, c.error);
    EXPECT_EQ(run.DataFile(), c.bytes);  // only a save writes it
  }
}

// Random bytes, whole files and files of 78 short random lines.
TEST(BadDataFileAtStart, BinaryGarbageLoadsOrShowsItsError) {
  std::mt19937 random(4711);
  std::uniform_int_distribution<int> byte(0, 255);
  const auto garbage = [&](std::size_t length) {
    std::string bytes;
    while (bytes.size() < length) bytes += static_cast<char>(byte(random));
    return bytes;
  };
  int loaded = 0;
  for (int round = 0; round < 24; ++round) {
    std::string bytes = garbage(random() % 4096);
    if (round % 2 == 1) {
      std::vector<std::string> lines;
      for (int line = 0; line < 78; ++line) {
        std::string text = garbage(random() % 30);
        std::erase_if(text, [](char c) { return c == '\r' || c == '"' || c == '\x1a'; });
        lines.push_back(text);
      }
      bytes = testing::JoinLines(lines);
    }
    SCOPED_TRACE(round);
    FrontEndRun run;
    run.Home().Write("tivro.dat", bytes);
    const int status = run.Run("key Esc");
    const Numbers errors = testing::Errors(run);
    if (errors.empty()) {
      EXPECT_EQ(status, 0);
      ++loaded;
    } else {
      EXPECT_EQ(status, 1);
      ASSERT_EQ(errors.size(), 2u);
      EXPECT_EQ(errors[0], errors[1]);
    }
  }
  EXPECT_GT(loaded, 0);
}

// Files of other kinds than regular ones, for PlaceFile.
const std::string kDirectory = "<directory>";
const std::string kFifo = "<fifo>";
const std::string kDevice = "<link to a pseudo-terminal of its own>";

// Puts the bytes, or a file of one of the kinds above, in the name's place.
void PlaceFile(const testing::ScratchDirectory& home, const char* name, const std::string& bytes) {
  const fs::path path = home.Path() / name;
  fs::remove(path);
  if (bytes == kDirectory) {
    fs::create_directory(path);
  } else if (bytes == kFifo) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  } else if (bytes == kDevice) {
    static const testing::OwnPseudoTerminal device;
    fs::create_symlink(device.DevicePath(), path);
  } else {
    home.Write(name, bytes);
  }
}

// A FIFO or a device is refused at once (the test's time limit catches a wait).
TEST(BadDataFileAtStart, WhatIsNoRegularFileIsRefusedAtOnce) {
  for (const std::string& kind : {kDirectory, kFifo, kDevice}) {
    SCOPED_TRACE(kind);
    FrontEndRun run;
    PlaceFile(run.Home(), "tivro.dat", kind);
    ExpectStartOutcome(run, kPathFileAccessError);
  }
}

// The largest resident size of the runner started on the home, in kilobytes.
long PeakKilobytesOfAStart(const fs::path& home) {
  const std::string runner = std::string(TIVRO_HOME_DIR) + "/tivroset-run";
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl(runner.c_str(), runner.c_str(), "--home", home.c_str(), "-e", "key Esc",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  return usage.ru_maxrss;
}

// A data file of 1.5 GB (sparse, so the test is quick) is read only as far as
// the loader needs: the start takes hardly more memory than with the sample.
// The runner's resident size is compared, as the sanitizers rule out an
// address space limit.
TEST(BadDataFileAtStart, AHugeDataFileLoadsInBoundedMemory) {
  FrontEndRun normal;
  const long sample = PeakKilobytesOfAStart(normal.Home().Path());
  FrontEndRun huge;
  fs::resize_file(huge.Home().Path() / "tivro.dat", std::uintmax_t{3} << 29);
  const long peak = PeakKilobytesOfAStart(huge.Home().Path());
  EXPECT_GT(sample, 0);
  EXPECT_LT(peak, sample + 32 * 1024) << "sample start: " << sample << " kB";
}

std::string Shipped(const char* name) {
  return testing::ScratchDirectory::ReadFile(fs::path(TIVRO_HOME_DIR) / name);
}

std::string WithWrongSignature(const char* name) {
  std::string bytes = Shipped(name);
  bytes[0] = '\x00';
  return bytes;
}

std::string CutInHalf(const char* name) {
  const std::string bytes = Shipped(name);
  return bytes.substr(0, bytes.size() / 2);
}

// A sound picture too wide for its place at the right of the screen.
std::string TooWide() {
  return EncodePicture(Picture{200, 4, std::vector<std::uint8_t>(800, 14)});
}

// Every full drawing puts all five pictures, so a bad one fails the start and
// the restart alike.
TEST(BadPictureAtStart, ShowsItsErrorAndLeaves) {
  const struct {
    const char* name;
    std::string bytes;  // or one of the special files kDirectory, kFifo, kDevice
    int error;
  } cases[] = {
      {"datsav", WithWrongSignature("datsav"), kBadFileMode},
      {"datok", CutInHalf("datok"), kInputPastEnd},
      {"tivro.2", CutInHalf("tivro.2").substr(0, 3), kInputPastEnd},
      {"tivro.1", TooWide(), kIllegalFunctionCall},
      {"datstop", kDirectory, kPathFileAccessError},
      {"datok", kFifo, kPathFileAccessError},
      {"tivro.1", kDevice, kPathFileAccessError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FrontEndRun run;
    PlaceFile(run.Home(), c.name, c.bytes);
    ExpectStartOutcome(run, c.error);
  }
}

// The save draws "datsav" again over its button. When the picture went bad
// after the start, the data file is saved all the same, and the error then
// fails the restart too.
TEST(BadPictureAfterStart, TheSaveIsKeptAndTheErrorShows) {
  for (const bool asDirectory : {false, true}) {
    SCOPED_TRACE(asDirectory ? "a directory" : "a wrong signature");
    FrontEndRun run;
    testing::HookedRun hooked(run, "key F2\ntype X\nkey Enter\nkey s\nkey Esc");
    const fs::path picture = run.Home().Path() / "datsav";
    // The first timed wait comes with the click on F2, after the start drawing.
    hooked.host.atFirstWait = [&] {
      const std::string damaged = WithWrongSignature("datsav");
      fs::remove(picture);
      if (asDirectory) {
        fs::create_directory(picture);
      } else {
        run.Home().Write("datsav", damaged);
      }
    };
    EXPECT_EQ(hooked.Run(), 1);
    const int error = asDirectory ? kPathFileAccessError : kBadFileMode;
    EXPECT_EQ(testing::Errors(run), (Numbers{error, error}));
    EXPECT_NE(run.DataFile().find("A:\\X\r\n"), std::string::npos);
    EXPECT_EQ(testing::Modes(run).back(), "text");
  }
}

}  // namespace
}  // namespace tivro
