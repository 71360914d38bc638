// The demo home the build lays out beside the programs: its files, the pictures
// built from their PNG sources, the help text, the viewer tl and the stand-ins.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "os/png_image.h"
#include "screen/picture_file.h"
#include "support/picture_places.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::RunBuiltProgram;
using testing::ScratchDirectory;

// Ends in a slash, so file names are appended directly. It must stay above kHelpFile, which is
// built from it during the same start-up initialization.
const std::string kHome = TIVRO_HOME_DIR "/";
const std::string kHelpFile = kHome + "tivro.txt";

// Kept as text because the tests search for them as they stand in the help file, after an "@".
constexpr const char* kHelpTopics[] = {"382", "392", "397", "399", "403", "408", "414",
                                       "418", "425", "431", "437", "451", "455", "476"};
constexpr const char* kStandIns[] = {"tivro.exe", "vurn.exe", "kelvo.exe"};

TEST(DemoHome, HoldsEveryFile) {
  for (const char* name : {"tivro.dat", "datok", "datstop", "datsav", "tivro.1", "tivro.2",
                           "tivro.txt", "tl", "tivro.exe", "vurn.exe", "kelvo.exe"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(kHome + name)) << name;
  }
  for (const char* program : kStandIns) {
    const auto permissions = std::filesystem::status(kHome + program).permissions();
    // The masked permissions are a scoped enum without a conversion to bool, hence the comparison
    // with none.
    EXPECT_NE(permissions & std::filesystem::perms::owner_exec, std::filesystem::perms::none)
        << program;
  }
}

TEST(DemoHome, PicturesAreTheirSourcesAndFitTheirPlaces) {
  for (const testing::PicturePlace& place : testing::kPicturePlaces) {
    SCOPED_TRACE(place.name);
    const Picture picture = LoadPicture(kHome + place.name);
    const os::PngImage source =
        os::ReadPng(std::string(TIVRO_ASSETS_DIR) + "/pictures/" + place.name + ".png");
    EXPECT_EQ(picture, (Picture{source.width, source.height, source.indices}));
    if (place.fillsFrame) {
      // The right and bottom edges belong to the place, hence the - 1: a picture 4 wide at x = 10
      // covers columns 10 to 13.
      EXPECT_EQ(place.x + picture.width - 1, place.right);
      EXPECT_EQ(place.y + picture.height - 1, place.bottom);
    } else {
      // These pictures may leave part of their place free, so even a single pixel would pass here;
      // the area check below demands at least 14 * 26 = 364 pixels.
      EXPECT_LE(place.x + picture.width - 1, place.right);
      EXPECT_LE(place.y + picture.height - 1, place.bottom);
    }
    EXPECT_GE(picture.width * picture.height, 14 * 26);  // not a placeholder dot
  }
}

TEST(DemoHome, HelpFileIsTheSourceInCodePage437WithEveryTopic) {
  const std::string stored = ScratchDirectory::ReadFile(kHelpFile);
  EXPECT_EQ(Cp437ToUtf8(stored), ScratchDirectory::ReadFile(TIVRO_ASSETS_DIR "/home/tivro.txt"));
  // In code page 437 the u umlaut is the single byte 0x81, in UTF-8 it is two bytes, so this fails
  // if the source was copied without conversion.
  EXPECT_THAT(stored, HasSubstr("Hauptmen\x81"));
  for (const char* topic : kHelpTopics) {
    // The newline ties the topic to the start of a line, and the blank keeps a longer number that
    // begins with the same digits from matching.
    EXPECT_THAT(stored, HasSubstr("\n@" + std::string(topic) + " ")) << topic;
  }
}

TEST(Tl, PrintsTheTopicsEntryWithOrWithoutAnOption) {
  ScratchDirectory blanks;
  std::filesystem::create_directory(blanks.Path() / "mit Blank");
  std::filesystem::copy_file(kHelpFile, blanks.Path() / "mit Blank" / "tivro.txt");
  // A home with a blank arrives as one word.
  const std::vector<std::vector<std::string>> commandTails = {
      {kHelpFile, "403"},
      {kHelpFile, "/X", "403"},
      {blanks.File("mit Blank/tivro.txt"), "403"},
  };
  for (const auto& tail : commandTails) {
    SCOPED_TRACE(tail.size());
    const auto result = RunBuiltProgram(kHome + "tl", tail);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("F5 - Name des Virenscanners\n====="));
    // The file holds this umlaut as one code page 437 byte; finding it in UTF-8 shows that tl
    // converts what it prints.
    EXPECT_THAT(result.out, HasSubstr("Viren pr\u00fcft"));
    EXPECT_THAT(result.out, HasSubstr("Standardwert: SCAN\n"));
    EXPECT_THAT(result.out, Not(HasSubstr("Optionen")));    // the next entry
    EXPECT_THAT(result.out, Not(HasSubstr("Weiter mit")));  // no terminal to wait at
  }
}

// Printed, the entry is shown as the screen shows it: a title that sets the
// window's title, a write to the clipboard, a cursor report, NUL and every
// other control byte of the file arrive as their glyphs, whatever TERM says.
TEST(Tl, PrintsNoControlByteOfTheFile) {
  ScratchDirectory files;
  std::string controls;
  for (int byte = 0; byte < 0x20; ++byte) {
    // Leaves 31 of the 32 bytes below 0x20, NUL and carriage return among them; a newline would
    // split the line under test.
    if (byte != '\n') controls += static_cast<char>(byte);
  }
  // Byte 0x7F is added by hand because the loop above stops at 0x1F. The entry 392 marks where the
  // one asked for ends.
  files.Write("tivro.txt", std::string("@382 Titel\x1b]0;fremd\x07\r\n") +
                               "Klemmbrett\x1b]52;c;SGFsbG8=\x07 Cursor\x1b[6n\r\n" + controls +
                               "\x7f Ende\r\n@392 Weiter\r\n");
  const std::string tl = kHome + "tl";
  // Arguments for env, which sets up TERM before it starts tl: unset, empty, unknown, and two
  // terminal names.
  const std::vector<std::vector<std::string>> environments = {
      {"-u", "TERM"}, {"TERM="}, {"TERM=gibtsnicht"}, {"TERM=dumb"}, {"TERM=xterm"}};
  // Taken by value, since the command is extended below; the trace reads back() before that, while
  // it is still the TERM setting.
  for (std::vector<std::string> command : environments) {
    SCOPED_TRACE(command.back());
    command.insert(command.end(), {tl, files.File("tivro.txt"), "382"});
    const auto result = RunBuiltProgram("/usr/bin/env", command);
    ASSERT_EQ(result.status, 0) << result.err;
    // Escape and bell appear as their code page 437 glyphs, the left arrow and the bullet. The
    // carriage return before the newline leaves no glyph.
    EXPECT_THAT(result.out, HasSubstr("Klemmbrett\u2190]52;c;SGFsbG8=\u2022 Cursor\u2190[6n\n"));
    for (const char c : result.out) {
      // The cast matters where char is signed: the bytes of UTF-8 glyphs, such as 0xE2, would be
      // negative and fail the comparison.
      EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n')
          << "byte " << static_cast<int>(c);
    }
  }
}

TEST(Tl, FailsClearlyWithoutItsTopicOrFile) {
  struct Case {
    std::vector<std::string> tail;
    int status;
    std::string message;
  };
  // A help file of exactly the largest size is read, one byte more is refused.
  ScratchDirectory files;
  const std::string help = ScratchDirectory::ReadFile(kHelpFile);
  // Pads the real help text with newlines to 1048576 bytes. The text must be shorter than that, or
  // the unsigned subtraction wraps around and the string constructor throws.
  files.Write("passt.txt", help + std::string((std::size_t{1} << 20) - help.size(), '\n'));
  files.Write("zu-lang.txt", help + std::string((std::size_t{1} << 20) + 1 - help.size(), '\n'));
  // Nothing ever writes to this FIFO, and an ordinary blocking open for reading waits for a
  // writer, so tl has to turn it down without waiting or the test hangs.
  ASSERT_EQ(::mkfifo(files.File("fifo.txt").c_str(), 0644), 0);
  // The padded file that fits must get as far as the missing topic, which proves it was read; the
  // longer one fails on its size. Only the missing topic number is a usage error with status 2.
  const std::vector<Case> cases = {
      {{kHelpFile, "/X", "999"}, 1, "Zum Thema \"999\" gibt es"},
      {{kHome + "fehlt.txt", "382"}, 1, "Die Hilfedatei"},
      {{kHome, "382"}, 1, "Die Hilfedatei"},
      {{files.File("fifo.txt"), "382"}, 1, "fehlt oder ist nicht lesbar"},
      {{files.File("zu-lang.txt"), "382"}, 1, "l\u00e4nger als 1048576 Bytes"},
      {{files.File("passt.txt"), "999"}, 1, "Zum Thema \"999\" gibt es"},
      {{kHelpFile}, 2, "Themennummer fehlt"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.message);
    const auto result = RunBuiltProgram(kHome + "tl", test.tail);
    EXPECT_EQ(result.status, test.status);
    EXPECT_THAT(result.err, HasSubstr(test.message));
    // Failures go to standard error alone, so a caller that captures the output never takes a
    // message for help text.
    EXPECT_EQ(result.out, "");
  }
  EXPECT_THAT(RunBuiltProgram(kHome + "tl", {"--help"}).out, HasSubstr("DATEI [OPTION] THEMA"));
}

TEST(StandIns, SayWhichProgramStartedWithWhichTail) {
  for (const char* program : kStandIns) {
    const auto result = RunBuiltProgram(kHome + program, {"abc", "$(x)"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, std::string(program) + " wurde gestartet (Befehlszeile: \"abc $(x)\")\n");
  }
}

}  // namespace
}  // namespace tivro
