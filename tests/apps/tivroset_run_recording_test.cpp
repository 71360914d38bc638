// tivroset-run's recordings: the screen as an animated GIF, and the terminal
// host's output as an asciicast, both timed by the virtual clock.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "frame/front_end_checks.h"
#include "hosts/terminal/terminal_cast.h"
#include "os/png_image.h"
#include "pc/arrow_pointer.h"
#include "pc/pixel_box.h"
#include "support/environment_variable.h"
#include "support/front_end_run.h"
#include "support/gif_frames.h"
#include "support/home_copy.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

// Thirty steps on the setup screen: two fields edited, the toggles, a wait.
constexpr const char* kSession = R"(move 320 240
key F5
type scan
key Enter
move 100 100
key F3
key Backspace
key Backspace
type xy
key Enter
key B
key C
key B
key C
wait 200
key F10
key F10
key F4
key Esc
move 200 150
wait 100
key Down
key Up
move 500 300
)";

testing::ProgramResult RunRunner(const std::vector<std::string>& arguments) {
  const auto runner = std::filesystem::path(TIVRO_HOME_DIR) / "tivroset-run";
  return testing::RunBuiltProgram(std::filesystem::relative(runner, TIVRO_APPS_DIR).string(),
                                  arguments);
}

// The virtual time of the run's last event, the "end".
std::uint64_t EndTime(const std::string& log) {
  const auto at = log.rfind(R"({"t":)");
  return std::stoull(log.substr(at + 5));
}

// The indexed screenshot in the colours it shows, the pointer drawn on it where asked.
std::vector<os::Rgb> ShotColours(const std::string& path, const pc::PixelPoint* pointer) {
  os::PngImage shot = os::ReadPng(path);
  if (pointer)
    pc::OverlayArrowPointer(shot.indices, shot.width, shot.height, pointer->x, pointer->y);
  std::vector<os::Rgb> colours;
  for (const std::uint8_t index : shot.indices) colours.push_back(shot.palette.at(index));
  return colours;
}

class Recording : public ::testing::Test {
 protected:
  void SetUp() override { testing::CopyHome(home_); }
  testing::ProgramResult Run(const std::string& script, std::vector<std::string> more = {}) const {
    home_.Write("session.txt", script);
    std::vector<std::string> arguments{
        "--home",   home_.Path().string(),    "--script", home_.File("session.txt"),
        "--log",    home_.File("log"),        "--shot",   home_.File("end.png"),
        "--record", home_.File("session.gif")};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return RunRunner(arguments);
  }
  testing::ScratchDirectory home_;
};

// The last frame is the screen as --shot takes it, with the pointer where the
// session left it; the frames last as long as the run, to the hundredth.
TEST_F(Recording, EndsOnTheShotAndLastsTheVirtualTime) {
  const pc::PixelPoint pointer{500, 300};
  const struct {
    const char* name;
    std::vector<std::string> options;
    const pc::PixelPoint* pointer;
  } cases[] = {
      {"mouse", {}, &pointer},
      {"no mouse", {"--no-mouse"}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = Run(kSession, c.options);
    ASSERT_EQ(result.status, 0) << result.err;
    const testing::GifShown gif = testing::ReadGif(home_.File("session.gif"));
    ASSERT_EQ(gif.width, 640);
    ASSERT_EQ(gif.height, 480);
    EXPECT_TRUE(gif.loops);
    EXPECT_TRUE(gif.Picture() == ShotColours(home_.File("end.png"), c.pointer));
    EXPECT_EQ(gif.TotalCs(), EndTime(home_.Read("log")) / 10);
    EXPECT_LT(std::filesystem::file_size(home_.File("session.gif")), 200u * 1024);
    // Only what changed: all frames but the first are smaller than the screen.
    for (std::size_t k = 1; k < gif.frames.size(); ++k)
      EXPECT_LT(gif.frames[k].width * gif.frames[k].height, 640 * 480) << "frame " << k;
  }
}

// Saving shows the pressed button with its message for 0.3 s, as near as the
// BIOS clock's 55 ms ticks come, after the screen as it started.
TEST_F(Recording, PressedLookLastsItsTime) {
  const auto result = Run("wait 1000\nkey S\nwait 1000\n");
  ASSERT_EQ(result.status, 0) << result.err;
  const testing::GifShown gif = testing::ReadGif(home_.File("session.gif"));
  ASSERT_EQ(gif.frames.size(), 3u);
  EXPECT_EQ(gif.frames[0].delayCs, 100);
  EXPECT_NEAR(gif.frames[1].delayCs, 30, 3);
}

// What a terminal of the cast's size shows after the bytes: each cell's
// character and colours, a row a line; or only its ASCII letters.
std::string PlayedScreen(const std::string& bytes, bool lettersOnly = false) {
  const terminal::TerminalSize size = terminal::TerminalCast::kSize;
  VTerm* vt = vterm_new(size.rows, size.columns);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_reset(screen, 1);
  vterm_input_write(vt, bytes.data(), bytes.size());
  const auto colour = [](const VTermColor& c) {
    return VTERM_COLOR_IS_INDEXED(&c)
               ? fmt::format("i{}", c.indexed.idx)
               : fmt::format("#{:02x}{:02x}{:02x}", c.rgb.red, c.rgb.green, c.rgb.blue);
  };
  std::string shown;
  for (int row = 0; row < size.rows; ++row) {
    for (int column = 0; column < size.columns; ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, {row, column}, &cell);
      if (lettersOnly) {
        shown +=
            cell.chars[0] > ' ' && cell.chars[0] < 127 ? static_cast<char>(cell.chars[0]) : ' ';
        continue;
      }
      shown += fmt::format("{:x}/{}/{} ", cell.chars[0], colour(cell.fg), colour(cell.bg));
    }
    shown += '\n';
  }
  vterm_free(vt);
  return shown;
}

// The output events of an asciicast, one after the other.
std::string CastOutput(const std::string& cast) {
  std::istringstream lines(cast);
  std::string line;
  std::getline(lines, line);  // the header
  std::string output;
  while (std::getline(lines, line)) output += nlohmann::json::parse(line)[2].get<std::string>();
  return output;
}

// asciinema plays the cast to what the terminal host's painter sends for the
// screen as the run left it, drawn afresh: in cells, and as text.
TEST(Cast, PlaysToWhatThePainterSendsForTheLastScreen) {
  const char* player = "/usr/bin/asciinema";
  if (!std::filesystem::exists(player)) GTEST_SKIP() << "asciinema is not installed";
  // The changes the cast holds: a field edited, the toggles, a help line's help.
  const char* script = "key F5\ntype ab\nwait 300\nkey Enter\nkey B\nwait 500\nkey C\n";
  const testing::EnvironmentVariable term("TERM", "xterm-256color");
  const testing::EnvironmentVariable locale("LC_ALL", "C.UTF-8");
  const testing::EnvironmentVariable colours("COLORTERM", "");
  for (const char* way : {"cells", "text"}) {
    SCOPED_TRACE(way);
    const testing::EnvironmentVariable shown("TIVRO_TERMINAL", way);
    testing::FrontEndRun run;
    run.Home().Write("session.txt", script);
    const std::string cast = run.Home().File("session.cast");
    const auto result = RunRunner({"--home", run.Home().Path().string(), "--script",
                                   run.Home().File("session.txt"), "--cast", cast});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string text = run.Home().Read("session.cast");
    EXPECT_THAT(text.substr(0, text.find('\n')), ::testing::HasSubstr(R"("version":2)"));

    // asciinema reads its terminal's keys, so it plays on a pseudo-terminal of
    // script(1), which keeps its own copy in a file of the test's.
    const auto played = testing::RunBuiltProgram(
        "/usr/bin/script",
        {"-qec", std::string(player) + " cat " + cast, run.Home().File("typescript")});
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(played.out, CastOutput(text));
    EXPECT_THAT(PlayedScreen(played.out, true), ::testing::HasSubstr("SCANab"));
    // Timed by the virtual clock: the waits are there, in order.
    std::vector<double> times;
    std::istringstream lines(text.substr(text.find('\n') + 1));
    for (std::string line; std::getline(lines, line);)
      times.push_back(nlohmann::json::parse(line)[0].get<double>());
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    EXPECT_GT(times.back(), 0.8);
    EXPECT_LT(times.back(), 2.0);

    ASSERT_EQ(run.Run(script), 0);  // the same session in this process
    terminal::TerminalCast fresh(terminal::CapabilitiesFromEnvironment(std::getenv));
    EXPECT_EQ(PlayedScreen(played.out), PlayedScreen(CastOutput(fresh.Finish(run.Pc(), 0))));
  }
}

}  // namespace
}  // namespace tivro
