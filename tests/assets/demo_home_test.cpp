// The demo home the build lays out beside the programs: its files, the pictures
// built from their PNG sources, the help text, the viewer tl and the stand-ins.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "screen/picture_file.h"
#include "services/cp437.h"
#include "services/platform/png_image.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::RunBuiltProgram;
using testing::ScratchDirectory;

const std::string kHome = TIVRO_HOME_DIR "/";
const std::string kHelpFile = kHome + "tivro.txt";

constexpr const char* kHelpTopics[] = {"382", "392", "397", "399", "403", "408", "414",
                                       "418", "425", "431", "437", "451", "455", "476"};
constexpr const char* kStandIns[] = {"tivro.exe", "vurn.exe", "kelvo.exe"};

struct PictureLimit {
  const char* name;
  int width, height;  // the most it may take without covering a caption
  bool exact;         // the help picture fills its frame
};

constexpr PictureLimit kPictureLimits[] = {
    {"datok", 15, 29, false},  {"datstop", 37, 30, false},  {"datsav", 33, 26, false},
    {"tivro.1", 62, 36, true}, {"tivro.2", 580, 50, false},
};

TEST(DemoHome, HoldsEveryFile) {
  for (const char* name : {"tivro.dat", "datok", "datstop", "datsav", "tivro.1", "tivro.2",
                           "tivro.txt", "tl", "tivro.exe", "vurn.exe", "kelvo.exe"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(kHome + name)) << name;
  }
  for (const char* program : kStandIns) {
    const auto permissions = std::filesystem::status(kHome + program).permissions();
    EXPECT_NE(permissions & std::filesystem::perms::owner_exec, std::filesystem::perms::none)
        << program;
  }
}

TEST(DemoHome, PicturesAreTheirSourcesAndFitTheirPlaces) {
  for (const PictureLimit& limit : kPictureLimits) {
    SCOPED_TRACE(limit.name);
    const Picture picture = LoadPicture(kHome + limit.name);
    const pc::PngImage source =
        pc::ReadPng(std::string(TIVRO_ASSETS_DIR) + "/pictures/" + limit.name + ".png");
    EXPECT_EQ(picture, (Picture{source.width, source.height, source.indices}));
    if (limit.exact) {
      EXPECT_EQ(picture.width, limit.width);
      EXPECT_EQ(picture.height, limit.height);
    } else {
      EXPECT_LE(picture.width, limit.width);
      EXPECT_LE(picture.height, limit.height);
    }
  }
}

TEST(DemoHome, HelpFileIsTheSourceInCodePage437WithEveryTopic) {
  const std::string stored = ScratchDirectory::ReadFile(kHelpFile);
  EXPECT_EQ(Cp437ToUtf8(stored), ScratchDirectory::ReadFile(TIVRO_ASSETS_DIR "/home/tivro.txt"));
  EXPECT_THAT(stored, HasSubstr("Hauptmen\x81"));
  for (const char* topic : kHelpTopics) {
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
    EXPECT_THAT(result.out, HasSubstr("Viren pr\u00fcft"));
    EXPECT_THAT(result.out, HasSubstr("Standardwert: SCAN\n"));
    EXPECT_THAT(result.out, Not(HasSubstr("Optionen")));    // the next entry
    EXPECT_THAT(result.out, Not(HasSubstr("Weiter mit")));  // no terminal to wait at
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
  files.Write("passt.txt", help + std::string((std::size_t{1} << 20) - help.size(), '\n'));
  files.Write("zu-lang.txt", help + std::string((std::size_t{1} << 20) + 1 - help.size(), '\n'));
  ASSERT_EQ(::mkfifo(files.File("fifo.txt").c_str(), 0644), 0);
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
