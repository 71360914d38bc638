// Signals that end the program from outside: they end it at once, but never
// in the middle of a save, so the data file holds the old or the new bytes
// and no temporary file is left beside it.
#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "os/dos_file_io.h"
#include "support/directory_entries.h"
#include "support/run_program.h"
#include "support/sample_data_file.h"
#include "support/scratch_directory.h"
#include "support/session_processes.h"

namespace tivro {
namespace {

namespace fs = std::filesystem;
using testing::Entries;
using testing::RunningInSession;
using testing::Runs;
using testing::ScratchDirectory;
using Texts = std::vector<std::string>;

volatile std::sig_atomic_t caughtSignal = 0;

extern "C" void CatchSignal(int number) {
  caughtSignal = number;
}

// A handler of the test's own stands in for the default action, which would
// end the test: it shows when the signal took effect.
class SignalDuringReplace : public ::testing::TestWithParam<int> {
 protected:
  SignalDuringReplace() : previous_(std::signal(GetParam(), CatchSignal)) {
    caughtSignal = 0;
    dir_.Write("tivro.dat", "alt");
  }
  ~SignalDuringReplace() override {
    os::InjectReplaceMidway(nullptr);
    os::InjectReplaceFault(std::nullopt);
    std::signal(GetParam(), previous_);
  }

  // Replaces the file with a signal sent midway by `send`; whether it had
  // taken effect by then.
  bool TookEffectMidway(const std::function<void()>& send) {
    bool tookEffect = true;
    os::InjectReplaceMidway([&] {
      send();
      tookEffect = caughtSignal != 0;
    });
    try {
      os::ReplaceFile(dir_.File("tivro.dat"), "neu");
    } catch (const std::exception&) {
    }
    return tookEffect;
  }

  ScratchDirectory dir_;
  void (*previous_)(int);
};

TEST_P(SignalDuringReplace, TakesEffectOnceTheNewFileIsInPlace) {
  EXPECT_FALSE(TookEffectMidway([] { std::raise(GetParam()); }));
  EXPECT_EQ(caughtSignal, GetParam());
  EXPECT_EQ(dir_.Read("tivro.dat"), "neu");
  EXPECT_EQ(Entries(dir_.Path()), Texts{"tivro.dat"});
}

// Another thread of the process, such as an audio thread, may be the one the
// signal reaches; it is held back all the same. The thread must be older than
// the replacement: a new one would inherit the blocked signals.
TEST_P(SignalDuringReplace, ReachingAnotherThreadTakesEffectAfterwardsToo) {
  std::promise<void> go;
  std::thread other([started = go.get_future()]() mutable {
    started.wait();
    std::raise(GetParam());
  });
  EXPECT_FALSE(TookEffectMidway([&] {
    go.set_value();
    other.join();
  }));
  EXPECT_EQ(caughtSignal, GetParam());
  EXPECT_EQ(dir_.Read("tivro.dat"), "neu");
}

TEST_P(SignalDuringReplace, TakesEffectOnceAFailedReplacementIsUndone) {
  os::InjectReplaceFault(os::ReplaceFault{os::ReplaceStep::kRename, 0, EIO});
  EXPECT_FALSE(TookEffectMidway([] { std::raise(GetParam()); }));
  EXPECT_EQ(caughtSignal, GetParam());
  EXPECT_EQ(dir_.Read("tivro.dat"), "alt");
  EXPECT_EQ(Entries(dir_.Path()), Texts{"tivro.dat"});
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, SignalDuringReplace,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// Runs tivroset-run in the background of a job-control shell (which, unlike a
// plain one, leaves SIGINT to its jobs), sends it a signal once its event log
// shows it back in the event loop a given number of times after the start
// (each return shows the pointer again) and gives the status the shell saw.
constexpr const char* kKillScript = R"sh(set -m
"$1" --home "$2" --script "$3" --max-ms 0 --log "$4" >/dev/null 2>&1 &
pid=$!
until [ "$(grep -c '"fn":1}' "$4" 2>/dev/null)" -gt "$5" ] || ! kill -0 "$pid"; do sleep 0.01; done
kill -"$6" "$pid"
wait "$pid"
echo $?
)sh";

class KilledRun : public ::testing::Test {
 protected:
  KilledRun() {
    tools_.Write("kill.sh", kKillScript);
    home_.Write("tivro.dat", testing::SampleBytes());
  }

  // The shell's status of the runner, killed by `signal` once it has come
  // back to the event loop `returns` times.
  int KilledAfter(const std::string& script, int returns, const char* signal) {
    tools_.Write("steps", script);
    std::filesystem::remove(Log());
    const auto result = testing::RunBuiltProgram(
        "/bin/bash",
        {tools_.File("kill.sh"), std::string(TIVRO_HOME_DIR) + "/tivroset-run",
         home_.Path().string(), tools_.File("steps"), Log(), std::to_string(returns), signal});
    return std::stoi(result.out);
  }
  std::string Log() const { return tools_.File("events.jsonl"); }
  // Whether the run ended by itself (steps used up, a hand-over, an exit)
  // rather than by the signal.
  bool EndedByItself() const {
    const std::string log = tools_.Read("events.jsonl");
    for (const char* end : {R"("ev":"end")", R"("ev":"exit")", R"("ev":"handover")"}) {
      if (log.find(end) != std::string::npos) return true;
    }
    return false;
  }

  ScratchDirectory tools_;
  ScratchDirectory home_;
};

std::string Repeated(const std::string& steps, int times) {
  std::string script;
  for (int i = 0; i < times; ++i) script += steps;
  return script;
}

// An edit, then nothing but time: the signal, sent once the edit is done,
// ends the run at once, unsaved.
TEST_F(KilledRun, EndsAtOnceWithoutSaving) {
  const std::string script = "key F2\ntype X\nkey Enter\nwait 100000000\n";
  for (const auto& [signal, status] : {std::pair{"INT", 128 + SIGINT}, {"TERM", 128 + SIGTERM}}) {
    SCOPED_TRACE(signal);
    EXPECT_EQ(KilledAfter(script, 1, signal), status);
    EXPECT_FALSE(EndedByItself());
    EXPECT_EQ(home_.Read("tivro.dat"), testing::SampleBytes());
    EXPECT_EQ(Entries(home_.Path()), Texts{"tivro.dat"});
  }
}

// A run that toggles C and saves, over and over, so that the file swaps
// between two contents; killed after a random number of actions, at whatever
// point of the next one it has reached, it leaves one of them.
TEST_F(KilledRun, WhileSavingLeavesTheOldOrTheNewFile) {
  const std::string original = testing::SampleBytes();
  const std::string toggled = testing::SampleWith({{72, "Archiv mit Codewort sichern"}});
  std::mt19937 random(20240);
  std::uniform_int_distribution<int> actions(2, 40);
  for (int round = 0; round < 10; ++round) {
    const char* signal = round % 2 == 0 ? "TERM" : "INT";
    SCOPED_TRACE(std::to_string(round) + " SIG" + signal);
    ASSERT_EQ(KilledAfter(Repeated("key C\nkey s\n", 3000), actions(random), signal),
              128 + (round % 2 == 0 ? SIGTERM : SIGINT));
    ASSERT_FALSE(EndedByItself());
    const std::string left = home_.Read("tivro.dat");
    ASSERT_TRUE(left == original || left == toggled) << left;
    ASSERT_EQ(Entries(home_.Path()), Texts{"tivro.dat"});
  }
}

// A viewer that ignores the hang-up, with a job in a process group of its
// own in its session, is ended with everything of its session when the front
// end is sent SIGTERM or SIGHUP (the runner shows its programs on the
// console, as the window does).
constexpr const char* kStubbornViewer = R"(#!/bin/bash
trap '' HUP
set -m
sleep 1000 &
echo $! >"$(dirname "$0")/job.pid"
echo $$ >"$(dirname "$0")/viewer.pid"
wait
)";

constexpr const char* kKillDuringViewerScript = R"(set -m
"$1" --home "$2" --exec -e "key F1" -e "wait 100000000" --max-ms 0 >/dev/null 2>&1 &
pid=$!
for i in $(seq 1000); do [ -s "$2/viewer.pid" ] && break; sleep 0.01; done
kill -"$3" "$pid"
wait "$pid"
echo $?
)";

TEST(ProgramsEndWithTheFrontEnd, NoProcessOfTheViewersSessionOutlivesIt) {
  for (const auto& [signal, status] :
       {std::pair{"TERM", 128 + SIGTERM}, {"HUP", 128 + SIGHUP}, {"INT", 128 + SIGINT}}) {
    SCOPED_TRACE(signal);
    ScratchDirectory tools;
    ScratchDirectory home;
    tools.Write("kill.sh", kKillDuringViewerScript);
    home.Write("tivro.dat", testing::SampleBytes());
    home.Write("tl", kStubbornViewer);
    fs::permissions(home.Path() / "tl", fs::perms::owner_all);
    const auto result = testing::RunBuiltProgram(
        "/bin/bash", {tools.File("kill.sh"), std::string(TIVRO_HOME_DIR) + "/tivroset-run",
                      home.Path().string(), signal});
    EXPECT_EQ(result.out, std::to_string(status) + "\n") << result.err;
    const std::string viewer = home.Read("viewer.pid");
    ASSERT_FALSE(viewer.empty()) << "the viewer did not start";
    EXPECT_EQ(RunningInSession(std::stoi(viewer)), std::vector<int>{});
  }
}

// In the terminal the viewer runs in the front end's own place on it, in its
// session; sent SIGTERM, the front end ends the viewer and its job (hung up,
// then killed, as they ignore the hang-up) before it gives the terminal back.
// script(1) is the terminal.
constexpr const char* kKillInTerminalScript = R"sh(set -m
cd "$1"
mkfifo keys
script -qec "stty rows 40 cols 120; echo \$\$ >front.pid; TIVRO_DISPLAY=terminal \
  TERM=xterm-256color exec ./tivroset" typescript <keys >screen 2>&1 &
exec 3>keys
# F1 once the terminal's answers are in and the screen is being drawn.
for i in $(seq 1000); do grep -q $'\e\[1;1H' screen 2>/dev/null && break; sleep 0.01; done
printf '\033OP' >&3
for i in $(seq 1000); do [ -s viewer.pid ] && break; sleep 0.01; done
kill -TERM "$(cat front.pid)"
exec 3>&-
wait
)sh";

TEST(ProgramsEndWithTheFrontEnd, AViewerInTheTerminalEndsWithIt) {
  ScratchDirectory home;
  for (const char* name : {"tivroset", "tivroset-terminal", "tivro.dat", "datok", "datsav",
                           "datstop", "tivro.1", "tivro.2", "tivro.txt"}) {
    fs::copy_file(fs::path(TIVRO_HOME_DIR) / name, home.Path() / name);
  }
  home.Write("tl", kStubbornViewer);
  fs::permissions(home.Path() / "tl", fs::perms::owner_all);
  ScratchDirectory tools;
  tools.Write("kill.sh", kKillInTerminalScript);
  const auto result =
      testing::RunBuiltProgram("/bin/bash", {tools.File("kill.sh"), home.Path().string()});
  const std::string viewer = home.Read("viewer.pid");
  ASSERT_FALSE(viewer.empty()) << "the viewer did not start: " << result.err;
  EXPECT_FALSE(Runs(std::stoi(viewer))) << "the viewer outlived the front end";
  EXPECT_FALSE(Runs(std::stoi(home.Read("job.pid")))) << "the viewer's job outlived it";
}

}  // namespace
}  // namespace tivro
