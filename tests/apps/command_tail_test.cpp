// tivroset's arguments are the command tail: the single character 255 marks
// a start by the main program, which ESC hands back to; any other tail goes
// with it; no tail leaves to the shell. Run on a terminal of its own, where
// the front end draws in cells, with keys typed into that terminal; the home
// goes first on the search path, as scripts/run.sh puts it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "console/pty_session.h"
#include "support/home_copy.h"
#include "support/scratch_directory.h"
#include "support/state_limit.h"

namespace tivro {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class CommandTail : public ::testing::Test {
 protected:
  void SetUp() override { testing::CopyHome(home_); }

  // Starts the front end on an 80x30 terminal with the arguments.
  void Start(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"-u",
                                     "DISPLAY",
                                     "-u",
                                     "WAYLAND_DISPLAY",
                                     "TIVRO_DISPLAY=terminal",
                                     "LANG=C.UTF-8",
                                     "PATH=" + home_.Path().string() + ":/usr/bin:/bin",
                                     home_.File("tivroset")};
    command.insert(command.end(), arguments.begin(), arguments.end());
    auto started =
        console::PtySession::Start("/usr/bin/env", {"env", command, "env tivroset"}, 30, 80);
    ASSERT_TRUE(started.has_value());
    session_.reset();
    session_.emplace(std::move(*started));
  }

  // Reads what the front end writes until `done` holds of all of it so far,
  // or it ends; whether `done` came to hold.
  bool ReadUntil(const std::function<bool(const std::string&)>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + testing::kStateLimit;
    char buffer[65536];
    while (!done(output_) && std::chrono::steady_clock::now() < giveUp) {
      const std::size_t got = session_->Read(buffer, sizeof buffer);
      output_.append(buffer, got);
      if (got == 0) {
        if (session_->Closed()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    return done(output_);
  }
  bool Shows(const std::string& text) {
    return ReadUntil([&](const std::string& out) { return out.find(text) != std::string::npos; });
  }
  // The status, once the front end and whatever took its place have ended.
  int Status() {
    ReadUntil([&](const std::string&) { return session_->PollExit().has_value(); });
    return session_->HangUp(os::kHangUpGrace);
  }

  testing::ScratchDirectory home_;
  std::optional<console::PtySession> session_;
  std::string output_;
};

TEST_F(CommandTail, EscHandsOverAsTheTailSays) {
  const struct {
    std::vector<std::string> arguments;
    std::string startedWith;  // the main program's own report; empty: it never starts
  } cases[] = {
      {{"\xFF"}, R"(tivro.exe wurde gestartet (Befehlszeile: ""))"},
      {{"/a", "b"}, R"(tivro.exe wurde gestartet (Befehlszeile: "/a b"))"},
      {{}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startedWith);
    output_.clear();
    Start(c.arguments);
    ASSERT_TRUE(Shows("S=Speichern")) << output_;
    session_->Write("\x1b");
    if (c.startedWith.empty()) {
      EXPECT_EQ(Status(), 0);
      EXPECT_THAT(output_, Not(HasSubstr("wurde gestartet")));
    } else {
      EXPECT_TRUE(Shows(c.startedWith)) << output_.substr(output_.size() - 200);
      session_->Write("x");  // the stand-in waits for a key
      EXPECT_EQ(Status(), 0);
    }
  }
}

}  // namespace
}  // namespace tivro
