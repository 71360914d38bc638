// tivro-dat end to end: the built program on files in a scratch directory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/sample_data_file.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

using ::testing::HasSubstr;
using testing::SampleBytes;
using testing::SampleWith;

using Result = testing::ProgramResult;

// Tests change the sample through the program and then look at it either with a second run or by
// reading the bytes straight from the directory.
class TivroDat : public ::testing::Test {
 protected:
  void SetUp() override { data.Write("tivro.dat", SampleBytes()); }

  // Arguments go in as a list with no shell script around them, so quotes, backslashes and control
  // characters in the tests need no shell quoting.
  static Result Run(const std::vector<std::string>& arguments) {
    return testing::RunBuiltProgram("tivro-dat", arguments);
  }
  std::string File() const { return data.File("tivro.dat"); }

  testing::ScratchDirectory data;
};

TEST_F(TivroDat, ShowsEveryFieldAsATableAndAsJson) {
  const Result table = Run({"show", File()});
  EXPECT_EQ(table.status, 0);
  EXPECT_THAT(table.out, HasSubstr("  10  pathList.4           field   \"A:\\\"\n"));
  EXPECT_THAT(table.out,
              HasSubstr("  19  afterCopyAction      field   \"Quelldatei nicht löschen\"\n"));
  EXPECT_THAT(table.out, HasSubstr("  78  keptNumber9          number  0\n"));

  const Result json = Run({"show", "--json", File()});
  ASSERT_EQ(json.status, 0);
  const nlohmann::json shown = nlohmann::json::parse(json.out);
  EXPECT_EQ(shown["formatVersion"], 1);
  const nlohmann::json& fields = shown["fields"];
  ASSERT_EQ(fields.size(), 78u);
  EXPECT_EQ(fields[18]["name"], "afterCopyAction");
  EXPECT_EQ(fields[18]["value"], "Quelldatei nicht löschen");
  EXPECT_EQ(fields[3]["value"], 80);
  // This number needs double precision: above 67108864 neighbouring 32-bit floats lie 8 apart, so
  // the quarter would be lost. In a double it is exact, which makes the plain comparison sound.
  EXPECT_EQ(fields[68]["value"], 73400320.25);
  EXPECT_EQ(fields[24]["kind"], "line");
  EXPECT_EQ(fields[24]["line"], 25);
}

// An alias and the indexed name lead to the same stored value, as copyPath1 and pathList.4 do
// here.
TEST_F(TivroDat, GetsOneValueByNameOrAlias) {
  const struct {
    const char* name;
    const char* value;
  } cases[] = {{"copyPath1", "A:\\"},
               {"pathList.4", "A:\\"},
               {"workDir", "C:\\"},
               {"keptNumber5", "2.5"},
               {"soundSwitch", "ton=an"},
               {"pairTextA.2", "ZIP"},
               {"afterCopyAction", "Quelldatei nicht löschen"}};
  for (const auto& c : cases) {
    const Result result = Run({"get", File(), c.name});
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_EQ(result.out, std::string(c.value) + "\n") << c.name;
  }
}

TEST_F(TivroDat, SetStoresValuesAsTheNextLoadGivesThemBack) {
  data.Write("tivro.dat", "");
  std::filesystem::remove(File());
  // Only the upper-case name exists now, while File() still gives the lower-case one, so set has
  // to find the file regardless of case and write back under the name it found. The test needs a
  // file system that tells the two names apart.
  data.Write("TIVRO.DAT", SampleBytes());
  // Only the first equals sign separates name and value, so soundSwitch receives "TON=AUS".
  const Result set =
      Run({"set", File(), "scannerName=F-PROT", "copyPath2=D:\\SICHER\\",
           "afterCopyAction=Quelldatei löschen", "soundSwitch=TON=AUS", "keptNumber4=2.6",
           "keptNumber1=1.23456789", "pageLines.1=kurz", "textHeaderName=  Kopf, mit \"Zeichen\"",
           "pathList.1=" + std::string(33, 'P')});
  ASSERT_EQ(set.status, 0) << set.err;
  // These are the values after a load, not the ones typed: 2.6 is rounded to 3, 1.23456789 keeps
  // seven digits, the switch is lower-cased, and "kurz" is filled up with 75 blanks to 79. The
  // path of 33 characters is the longest that set takes.
  const struct {
    const char* name;
    std::string value;
  } expected[] = {{"scannerName", "F-PROT"},
                  {"pathList.5", "D:\\SICHER\\"},
                  {"afterCopyAction", "Quelldatei löschen"},
                  {"soundSwitch", "ton=aus"},
                  {"keptNumber4", "3"},
                  {"keptNumber1", "1.234568"},
                  {"pageLines.1", "kurz" + std::string(75, ' ')},
                  {"textHeaderName", "  Kopf, mit \"Zeichen\""},
                  {"pathList.1", std::string(33, 'P')}};
  for (const auto& e : expected) EXPECT_EQ(Run({"get", File(), e.name}).out, e.value + "\n");
  EXPECT_EQ(Run({"check", File()}).status, 0);
  EXPECT_FALSE(std::filesystem::exists(File()));  // the upper-case file was replaced
}

TEST_F(TivroDat, SetRefusesWhatWouldNotComeBackAndLeavesTheFile) {
  // Several cases sit just past a limit: 34 characters where 33 fit, 80 where 79 fit. 1E39 exceeds
  // the largest 32-bit float, about 3.4E38, and 40000 the largest 16-bit integer, 32767. The
  // literal with \x1a is split because the b after it would otherwise be read as another hex
  // digit.
  const struct {
    std::string assignment;
    const char* reason;
  } cases[] = {
      {"scannerName=SCAN,X", "comma"},
      {"scannerName=SC\tAN", "control character"},
      {"scannerName= SCAN", "leading blank"},
      {"scannerName=\"SCAN", "double quote"},
      {"pathList.1=" + std::string(34, 'P'), "33 characters"},
      {"pageLines.2=" + std::string(80, 'x'), "79 characters"},
      {"keptText1=a\rb", "line break"},
      {"keptText1=a\x1a"
       "b",
       "end-of-file mark"},
      {"keptNumber1=abc", "not a number"},
      {"keptNumber1=0x10", "not a number"},
      {"keptNumber1=1E39", "out of range"},
      {"keptNumber4=40000", "out of range"},
      {"scannerName=€", "code page 437"},
  };
  for (const auto& c : cases) {
    // A valid assignment goes ahead of the bad one in each run. The file must still equal the
    // sample afterwards, so set takes all its assignments or none.
    const Result result = Run({"set", File(), "scannerName=NEU", c.assignment});
    EXPECT_EQ(result.status, 2) << c.assignment;
    EXPECT_THAT(result.err, HasSubstr(c.reason)) << c.assignment;
    EXPECT_EQ(data.Read("tivro.dat"), SampleBytes()) << c.assignment;
  }
}

TEST_F(TivroDat, CopyWritesWhatASaveWould) {
  // Three things a save would not keep: the 40-character path is cut to 33, "1.0" returns to the
  // sample's way of writing it, and the 79th line is dropped. Only the path still differs from the
  // sample.
  data.Write("roh.dat", SampleWith({{7, std::string(40, 'P')}, {1, "1.0"}}) + "Zeile 79\r\n");
  const Result copy = Run({"copy", data.File("roh.dat"), data.File("neu.dat")});
  ASSERT_EQ(copy.status, 0) << copy.err;
  EXPECT_EQ(data.Read("neu.dat"), SampleWith({{7, std::string(33, 'P')}}));
}

TEST_F(TivroDat, CheckReportsWhatTheFrontEndWouldDoSilently) {
  const Result clean = Run({"check", File()});
  EXPECT_EQ(clean.status, 0);
  EXPECT_THAT(clean.out, HasSubstr("clean"));

  // An unquoted comma ends a text, so loading would take "a" and silently lose the rest of the
  // line.
  data.Write("komma.dat", SampleWith({{15, "a,b"}}));
  const Result comma = Run({"check", data.File("komma.dat")});
  EXPECT_EQ(comma.status, 1);
  EXPECT_THAT(comma.out, HasSubstr("line 15: field 15 (helpViewerOption) ends inside the line"));

  // 200 bytes hold far fewer than the 78 lines a load reads, so it runs into the end of the file.
  data.Write("kurz.dat", SampleBytes().substr(0, 200));
  const Result shortFile = Run({"check", data.File("kurz.dat")});
  EXPECT_EQ(shortFile.status, 1);
  EXPECT_THAT(shortFile.out, HasSubstr("error 62"));
}

// Failures and their exit statuses are one table, with the other tools', in
// shell_conventions_test.cpp.
TEST_F(TivroDat, HelpAndVersionExitZero) {
  const Result help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, HasSubstr("check"));
  const Result version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_THAT(version.out, HasSubstr(TIVROSET_VERSION));
}

}  // namespace
}  // namespace tivro
