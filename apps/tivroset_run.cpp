// tivroset-run: the front end on the headless backend, fed by a script, for
// tests and automation. Nothing runs until every step has been read.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frame/front_end.h"
#include "hosts/headless/gif_recording.h"
#include "hosts/headless/runner.h"
#include "hosts/headless/script.h"
#include "hosts/terminal/terminal_cast.h"
#include "installed_home.h"
#include "os/stream_files.h"
#include "pc/screenshot.h"
#include "shell_conventions.h"

namespace {

namespace headless = tivro::headless;

// Used for a script that cannot be read as well as for a wrong command line; in both cases the
// front end has not been started.
constexpr int kUsage = tivro::apps::kUsageStatus;

// A script is a few lines typed by hand or made by a test.
constexpr std::size_t kLargestScript = std::size_t{1} << 20;

constexpr const char* kFooter = R"(
Steps, one per -e and one a line of the script file ('#' starts a comment);
each is applied when the front end waits for input:
  key NAME           a key: F1..F12, Esc, Enter, Backspace, Tab, Space, Up, Down,
                     Left, Right, Home, End, PgUp, PgDn, Insert, Delete,
                     Alt+A..Alt+Z, one character, "ext N" (NUL and scan code N)
                     or "code N" (character N)
  type TEXT          every character of TEXT as a key (code page 437 only)
  move X Y           the mouse pointer to pixel X (0..639), Y (0..479)
  click BUTTON X Y   move there, press and release left, right or middle
  down BUTTON        hold a button down; up BUTTON lets it go
  wheel up|down [N]  turn the mouse wheel N times (1 when not given); only a
                     program on the console sees it, the mouse driver has none
  wait MS            hold the next step back for MS milliseconds
  shot FILE          a screenshot now: an indexed PNG whose pixel values are
                     the screen's colours 0..15

When the steps are used up the front end runs on until it waits for input
again; then the --shot is taken, an "end" event logged and the run stops.

With --exec the commands run on the emulated PC's console: an 80x25
terminal (TERM=xterm-256color) shown on the text screen, which "shot" then
takes. The steps after the one that started a program go to it as the keys
and mouse reports a terminal sends, each at the moment the program waits for
input: when for 50 ms it has written nothing and each of its processes is
blocked reading the terminal (a read, or a poll or select with no timeout)
or waits for a child (or reads a pipe from one). A program that sleeps or
works does not wait: it runs on in real time. Each moment of waiting moves
the virtual clock on by 50 ms (a "wait" step's time passes at once), so the
log's times do not depend on the machine's speed. A "program-end" event
gives the program's exit code (128 + signal when killed). A program still
waiting when the steps are used up is hung up; one that never waits nor
ends is stopped at --max-ms, which counts the real time it ran, and killed
if it has not ended 20 ms after its hang-up. One that closed its standard
streams is waited for asleep. The front
end sees nothing of what the steps did while a program ran.

Exit status: 0 when the steps are used up; the front end's own when it ends
by itself (0 after leaving to the text screen, 1 when it cannot start, or the
status of the program that took over); 2 for a usage or script error (nothing
has run then); 3 when --max-ms is reached; 4 when the run itself failed.

The event log (--log) is one JSON object a line: the virtual time in ms
under "t", the kind under "ev", then what belongs to the kind. The kinds and
their fields are a stable format; later versions may add kinds and fields,
never take one away or change its meaning:
  step         a step applied: "step" in the script's words ("key F5", and a
               type line's characters one at a time, "type a"), "line" of the
               script file, "to":"program" when a program on the console took it
  field        a value of the form changed (by the field editor, a toggle or
               the defaults): "row" 1..11, "key" that changes it (F2..F10, T,
               B or C, which share row 11), "old" and "new"
  save         the data file saved: "path" and "outcome", "saved" or
               "failed"; a failed save has the run-time error's "number",
               the "cause" (saved-by-another, read-only-file, read-only-disk,
               directory-refuses, disk-full or unknown) and the "detail", and
               its "error" event follows
  mode         the screen's mode set: "mode", "graphics" or "text"
  mouse        an int 33h call of the mouse driver: "fn", its function
  tone         a tone started: "hz" and "ticks"
  print        text the front end printed on its screen: "text"
  run          a command run and come back from: "cmd"
  handover     the program the front end hands over to, in place: "cmd"
  program-end  with --exec, a program ended: "cmd" and its exit "code"
  error        a run-time error the front end handles: "number"
  exit         the front end's exit code: "code"
  end          the last line, when the runner stopped the front end:
               "reason" (script-end, timeout or error) and for an error its
               "message"
Texts are UTF-8; a byte that is none is written as U+FFFD. TIVRO_DEBUG=1
writes what the front end prints to standard error as well.
)";

// Filled by CLI11 through references that AddOptions hands out, then only read. An empty string
// stands for "not given" in the home and the file names, so an option passed as an empty string
// behaves as if it were absent.
struct Arguments {
  std::string home;
  std::string scriptFile;
  std::vector<std::string> steps;
  std::string shot;
  std::string log;
  std::string record;
  std::string cast;
  // Excludes tail on the command line, so RunOptions can let it decide without dropping a tail the
  // user gave.
  bool fromMain = false;
  std::string tail;
  // This and noMouse are phrased as what is missing; RunOptions negates them for options that say
  // what is present.
  bool noVga = false;
  bool noMouse = false;
  bool execute = false;
  // Ten minutes, counted on the virtual clock rather than by the time a test really takes.
  std::uint64_t maxMs = 600'000;
};

// A step that cannot be read, named by where it stands.
struct BadScript {
  std::string message;
};

// An unsigned option would take "-3" as a huge number.
std::string NotNegative(const std::string& value) {
  // A CLI11 validator: an empty result accepts the value, any other text is the complaint. It sees
  // the argument as typed, before the conversion to a number.
  return value.starts_with('-') ? "must not be negative" : "";
}

// The app keeps references into arguments, so that object has to stay alive and in place until
// parsing is over; main declares both side by side.
void AddOptions(CLI::App& app, Arguments& arguments) {
  app.set_version_flag("--version", "tivroset-run " TIVROSET_VERSION);
  // The validator's own description is emptied because CLI11 appends it to the type name, and the
  // help would show DIR twice.
  app.add_option("--home", arguments.home,
                 "Home directory with tivro.dat and the pictures (default: as tivroset "
                 "chooses it: this program's directory when it holds tivro.dat, else "
                 "TIVRO_HOME, else the per-user home)")
      ->check(CLI::ExistingDirectory.description(""))
      ->type_name("DIR");
  app.add_option("--script", arguments.scriptFile,
                 "Steps from a file (- for standard input), applied first")
      ->type_name("FILE");
  // Without allow_extra_args(false) an option bound to a vector would swallow the arguments that
  // follow it. As it is, each -e takes exactly one, so a step with blanks has to be quoted in the
  // shell: -e "key F5" -e "wait 100".
  app.add_option("-e,--step", arguments.steps, "One step, after the script's; may be repeated")
      ->allow_extra_args(false)
      ->type_name("STEP");
  app.add_option("--shot", arguments.shot,
                 "Screenshot at the end (indexed PNG; - for standard output)")
      ->type_name("FILE");
  app.add_option("--log", arguments.log, "Event log in JSON Lines")->type_name("FILE");
  app.add_option("--record", arguments.record,
                 "The screen as an animated GIF, timed by the virtual clock (- for standard "
                 "output)")
      ->type_name("FILE");
  app.add_option("--cast", arguments.cast,
                 "The terminal host's output as an asciicast v2 recording, timed by the virtual "
                 "clock: cells, or text with TIVRO_TERMINAL=text (- for standard output)")
      ->type_name("FILE");
  auto* fromMain = app.add_flag("--from-main", arguments.fromMain,
                                "Started by the main program: the tail is the single byte 255");
  auto* tail = app.add_option("--tail", arguments.tail, "Any other command tail, as raw bytes")
                   ->type_name("TEXT");
  // Giving both is refused as a usage error.
  fromMain->excludes(tail);
  app.add_flag("--no-vga", arguments.noVga, "No display adapter");
  app.add_flag("--no-mouse", arguments.noMouse, "No mouse driver");
  app.add_flag("--exec", arguments.execute,
               "Really run the commands the front end gives (otherwise only logged)");
  app.add_option("--max-ms", arguments.maxMs, "Bound on the virtual time; 0: none")
      ->capture_default_str()
      ->check(NotNegative)
      ->type_name("N");
  app.footer(kFooter);
}

// ScriptError says "line N: reason"; the reason alone, to name the line our way.
std::string Reason(const headless::ScriptError& error) {
  const std::string_view what = error.what();
  const auto colon = what.find(": ");
  return std::string(colon == std::string_view::npos ? what : what.substr(colon + 2));
}

// Gives the steps in the order they will be applied, the script's first and then each -e as given.
// A step that fails to parse throws BadScript, so a partial list is never returned.
std::vector<headless::Step> Steps(const Arguments& arguments) {
  std::vector<headless::Step> steps;
  if (!arguments.scriptFile.empty()) {
    const std::string& file = arguments.scriptFile;
    const std::string name = tivro::apps::InputName(file);
    try {
      steps = headless::ParseScript(tivro::os::ReadInput(file, kLargestScript));
    } catch (const headless::ScriptError& error) {
      // Caught apart from other exceptions for the sake of its line number, which gives name:line:
      // reason. Failures without a line, such as an unreadable file, take the handler below.
      throw BadScript{fmt::format("{}:{}: {}", name, error.Line(), Reason(error))};
    } catch (const std::exception& error) {
      throw BadScript{fmt::format("{}: {}", name, error.what())};
    }
  }
  for (std::size_t i = 0; i < arguments.steps.size(); ++i) {
    try {
      // One -e may hold several lines and so yield several steps; they are all appended, in order.
      auto more = headless::ParseScript(arguments.steps[i]);
      // The log names a line only for the script file's steps.
      for (auto& step : more) step.line = 0;
      steps.insert(steps.end(), more.begin(), more.end());
    } catch (const headless::ScriptError& error) {
      const std::string line = error.Line() > 1 ? fmt::format(", line {}", error.Line()) : "";
      throw BadScript{fmt::format("-e {}{}: {}", i + 1, line, Reason(error))};
    }
  }
  return steps;
}

// Translates the command line into the runner's options. The screen watchers are not set here; Run
// adds them, because they refer to recorders that live there.
headless::Options RunOptions(const Arguments& arguments) {
  headless::Options options;
  // InstalledHome is called only without --home. It also puts the home on the search path and may
  // print a warning about a missing data file, neither of which happens for a directory given by
  // hand, which is merely made absolute.
  options.machine.homeDirectory = arguments.home.empty()
                                      ? tivro::apps::InstalledHome("tivroset-run").directory
                                      : std::filesystem::absolute(arguments.home).string();
  // The tail for a start by the main program is one byte of value 255, not the text "255".
  options.machine.commandTail = arguments.fromMain ? std::string(1, '\xFF') : arguments.tail;
  options.logPath = arguments.log;
  options.executeCommands = arguments.execute;
  options.timeLimitMs = arguments.maxMs;
  options.machine.mouseInstalled = !arguments.noMouse;
  options.displayAvailable = !arguments.noVga;
  return options;
}

// Sets up the recorders, runs the front end to its end, then writes recording, cast and screenshot
// in that order. A failed write of one throws and leaves out those after it.
int Run(const Arguments& arguments) {
  headless::Options options = RunOptions(arguments);
  // Declared before the runner, as is cast, because the watcher lambdas hold references to them;
  // destruction in reverse order keeps both alive for as long as the runner exists.
  headless::GifRecording recording;
  if (!arguments.record.empty()) {
    options.screenWatchers.push_back([&recording](tivro::pc::Machine& machine, std::uint64_t ms) {
      recording.Sample(machine, ms);
    });
  }
  // Optional so that the environment is consulted for the terminal's abilities only when a cast
  // was asked for. The lambda refers to the optional itself, which is filled before the watcher is
  // registered and not reset afterwards.
  std::optional<tivro::terminal::TerminalCast> cast;
  if (!arguments.cast.empty()) {
    cast.emplace(tivro::terminal::CapabilitiesFromEnvironment(std::getenv));
    options.screenWatchers.push_back(
        [&cast](tivro::pc::Machine& machine, std::uint64_t ms) { cast->Sample(machine, ms); });
  }
  // The steps are parsed while the runner's arguments are being built, so a bad script throws
  // before Run is called. The home has been chosen by then, and a warning about it can appear
  // ahead of the script's error.
  headless::Runner runner(Steps(arguments), options);
  const int status = runner.Run(tivro::FrontEndMain);
  // Stays separate from status: the status is what the program returns, while the reason decides
  // whether a message is printed and whether the screenshot is taken.
  const auto reason = runner.EndReason();
  // Also a run that failed is recorded: the recording shows what led there.
  if (!arguments.record.empty()) {
    // Finish gets the machine and the virtual time as they stand after the run, so the recording
    // can close with the last screen and its moment.
    const std::string gif = recording.Finish(runner.Pc(), runner.Backend().Milliseconds());
    try {
      tivro::os::WriteOutput(arguments.record, gif);
    } catch (const std::exception& error) {
      // Rethrown with the option and the file in front, because main prints only the text and a
      // run may write several files.
      throw std::runtime_error(fmt::format("recording {}: {}", arguments.record, error.what()));
    }
  }
  // The same test as whether --cast was given, since only that branch fills the optional.
  if (cast) {
    const std::string lines = cast->Finish(runner.Pc(), runner.Backend().Milliseconds());
    try {
      tivro::os::WriteOutput(arguments.cast, lines);
    } catch (const std::exception& error) {
      throw std::runtime_error(fmt::format("cast {}: {}", arguments.cast, error.what()));
    }
  }
  // Leaves before the screenshot: a run that failed still yields its GIF and cast, but no --shot.
  if (reason == headless::StopReason::kError) {
    fmt::print(stderr, "tivroset-run: the run was stopped by the error above\n");
    return status;
  }
  // The screen as the run left it, also when the front end ended by itself.
  if (!arguments.shot.empty())
    tivro::pc::WriteScreenshot(runner.Pc().Video().Render(), arguments.shot);
  // Reached after the screenshot, so a run stopped by --max-ms still shows where it stood; only
  // the message is added, and the status is the runner's.
  if (reason == headless::StopReason::kTimeout) {
    fmt::print(stderr, "tivroset-run: stopped after {} ms of virtual time (--max-ms)\n",
               arguments.maxMs);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Runs the tivroset front end headless: virtual clock, scripted input.",
               "tivroset-run"};
  app.failure_message(tivro::apps::NamedFailure);
  Arguments arguments;
  AddOptions(app, arguments);
  if (const auto status = tivro::apps::ParseOrExit(app, argc, argv)) return *status;
  try {
    // Covers reading the script, choosing the home, the run and the writing of its results;
    // BadScript is the only failure among them that counts as a usage error.
    return Run(arguments);
  } catch (const BadScript& bad) {
    fmt::print(stderr, "tivroset-run: {}\n", bad.message);
    return kUsage;
  } catch (const std::exception& error) {
    fmt::print(stderr, "tivroset-run: {}\n", error.what());
    // Looked up under the same stop reason that marks a failed run, so an exception that gets this
    // far and a run stopped by an error end with one status, defined in one place.
    return headless::KindOf(headless::StopReason::kError).exitStatus;
  }
}
