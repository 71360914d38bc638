// tivro-dat set --dry-run and --json: what a set would store, told before any
// byte is written, by the same rules as a real set, in any locale; and --from
// for a data file that is not there yet.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/environment_variable.h"
#include "support/run_program.h"
#include "support/sample_data_file.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

using Result = testing::ProgramResult;

Result TivroDat(const std::vector<std::string>& arguments) {
  return testing::RunBuiltProgram("tivro-dat", arguments);
}

class TivroDatSetReport : public ::testing::Test {
 protected:
  void SetUp() override { data.Write("tivro.dat", testing::SampleBytes()); }
  std::string File() const { return data.File("tivro.dat"); }
  testing::ScratchDirectory data;
};

// Each case runs on the same untouched sample, so "before" is the sample's value every time; a dry
// run that wrote would upset the later cases as well as the last comparison.
TEST_F(TivroDatSetReport, ADryRunTellsTheStoredValuesAndWritesNothing) {
  const struct {
    const char* assignment;
    // Held as JSON so that the type counts too: a report of the text "80" would not equal the
    // number 80.
    nlohmann::json before;
    nlohmann::json after;
    bool changed;
  } cases[] = {
      {"scannerName=F-PROT", "SCAN", "F-PROT", true},
      {"soundSwitch=TON=AN", "ton=an", "ton=an", false},  // stored lower-cased
      {"keptNumber4=80.4", 80, 80, false},                // stored as a whole number
      {"keptNumber1=7", 1, 7, true},
      {"afterCopyAction=Quelldatei löschen", "Quelldatei nicht löschen", "Quelldatei löschen",
       true},
  };
  // LC_ALL overrides the other locale settings. Under "C" the ö in "löschen" lies outside ASCII,
  // yet the report must give the same text as under UTF-8.
  for (const char* locale : {"C.UTF-8", "C"}) {
    const testing::EnvironmentVariable all("LC_ALL", locale);
    for (const auto& c : cases) {
      const Result result = TivroDat({"set", "--dry-run", "--json", File(), c.assignment});
      ASSERT_EQ(result.status, 0) << c.assignment << ": " << result.err;
      const nlohmann::json report = nlohmann::json::parse(result.out);
      EXPECT_EQ(report["changed"], c.changed) << c.assignment << " in " << locale;
      EXPECT_EQ(report["written"], false);
      EXPECT_EQ(report["created"], false);
      // Fatal, because the lines below index the first field and need it to exist.
      ASSERT_EQ(report["fields"].size(), 1u);
      EXPECT_EQ(report["fields"][0]["before"], c.before) << c.assignment;
      EXPECT_EQ(report["fields"][0]["after"], c.after) << c.assignment << " in " << locale;
    }
  }
  EXPECT_EQ(data.Read("tivro.dat"), testing::SampleBytes());
}

// The steps build on each other: the first set stores F-PROT, and the later dry runs compare with
// that value and leave it in place.
TEST_F(TivroDatSetReport, ARealSetReportsWhatItWroteAndAgainNoChange) {
  const Result first = TivroDat({"set", "--json", File(), "scannerName=F-PROT"});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(nlohmann::json::parse(first.out)["written"], true);
  EXPECT_EQ(TivroDat({"get", File(), "scannerName"}).out, "F-PROT\n");
  const Result again = TivroDat({"set", "--dry-run", "--json", File(), "scannerName=F-PROT"});
  EXPECT_EQ(nlohmann::json::parse(again.out)["changed"], false);
  // Without --json a dry run says it in a line a field.
  const Result words = TivroDat({"set", "-n", File(), "scannerName=X", "keptNumber1=1"});
  // The sample holds 1 in keptNumber1, so assigning 1 shows as unchanged, while scannerName still
  // starts from F-PROT.
  EXPECT_EQ(words.out, "scannerName: \"F-PROT\" -> \"X\"\nkeptNumber1: 1 (unchanged)\n");
}

TEST_F(TivroDatSetReport, FromStartsAMissingFileAndARefusalWritesNothing) {
  const std::string missing = data.File("new/tivro.dat");
  // Only the file is missing, not its directory, so --from is tried without any need to create
  // directories.
  std::filesystem::create_directory(data.File("new"));
  // The report describes what a real set would do: "created" is true although no file appears, and
  // "changed" is true because 4 differs from the 1 in the file named by --from.
  const Result dry = TivroDat({"set", "-n", "--json", "--from", File(), missing, "keptNumber1=4"});
  ASSERT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(nlohmann::json::parse(dry.out)["created"], true);
  EXPECT_EQ(nlohmann::json::parse(dry.out)["changed"], true);
  EXPECT_FALSE(std::filesystem::exists(missing));

  // A value that is no number ends with status 2 and an empty standard output, even with --json,
  // so a caller must look at the status before parsing.
  const Result refused = TivroDat({"set", "--json", "--from", File(), missing, "keptNumber1=x"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_FALSE(std::filesystem::exists(missing));

  // The same arguments as the dry run, now for real; the checks above made sure the file was still
  // absent, so this call is the one that creates it.
  const Result made = TivroDat({"set", "--from", File(), missing, "keptNumber1=4"});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(TivroDat({"get", missing, "keptNumber1"}).out, "4\n");
  // Without --from a missing file is an error, as before.
  EXPECT_EQ(TivroDat({"set", data.File("none.dat"), "keptNumber1=4"}).status, 1);
}

}  // namespace
}  // namespace tivro
