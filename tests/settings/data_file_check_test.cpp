/*
 * Feeds altered copies of the sample data file to the checker and looks for the findings they must
 * cause. The sample has one field per line, 78 in all, so line n holds field n until an alteration
 * shifts them. Findings are matched by parts of their text, and additional ones go unnoticed; the
 * unaltered sample, which must yield none, guards against false alarms.
 */
#include "settings/data_file_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/sample_data_file.h"

namespace tivro {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using testing::SampleBytes;
using testing::SampleWith;

std::string WithLineFeedsOnly(std::string bytes) {
  // Erasing the carriage return leaves `at` on its line feed, so the search can go on from there
  // without a step.
  for (std::size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos;) bytes.erase(at, 1);
  return bytes;
}

TEST(DataFileCheck, TheSampleIsClean) {
  // The leading "::" is needed: inside tivro, plain testing means tivro::testing.
  EXPECT_THAT(CheckDataFile(SampleBytes()), ::testing::IsEmpty());
}

TEST(DataFileCheck, ReportsWhatTheFrontEndWouldDoSilently) {
  const std::string path40(40, 'P');
  const struct {
    std::string bytes;
    std::vector<std::string> expected;  // parts of one finding each
  } cases[] = {
      {SampleWith({{15, "a,b"}}),
       {"line 15: field 15 (helpViewerOption) ends inside the line; \"b\" is read",
        "fields 16 to 78 are read from other lines"}},
      {SampleWith({{1, "1 2"}}), {"line 1: field 1 (keptNumber1) ends inside", "fields 2 to 78"}},
      {SampleWith({{22, "\"SCAN"}, {23, "X\""}}), {"field 22 (scannerName) runs over 2 lines"}},
      {SampleWith({{7, path40}}), {"line 7: field 7 (pathList.1) cut to 33 characters"}},
      {SampleWith({{25, "kurz"}}), {"field 25 (pageLines.1) padded to 79 characters"}},
      {SampleWith({{16, "TON=AUS"}}), {"field 16 (soundSwitch) lower-cased"}},
      {SampleWith({{4, "2.6"}}), {"field 4 (keptNumber4) rounded to 3"}},
      {SampleWith({{1, "123456789"}}),
       {"field 1 (keptNumber1): 123456789 is saved rounded as 1.234568E+8"}},
      {SampleWith({{2, "abc"}}), {"field 2 (keptNumber2) not a number, read as 0"}},
      {SampleBytes() + "mehr\r\nnoch mehr", {"2 line(s) after line 78 are never read"}},
      {SampleBytes() + "\x1a", {"the end-of-file mark after the last field"}},
      {SampleBytes().substr(0, SampleBytes().size() - 2), {"the last line has no line end"}},
      {testing::SampleWithoutLastLine(),
       {"field 78 (keptNumber9) fails: error 62: input past the end of the file (line 78)"}},
      // A line feed alone lets a leading blank into the value; the next load drops it.
      {SampleWith({{20, "\n SCAN"}}),
       {"field 20 (backupProgram): \" SCAN\" is saved, and the next load reads it as \"SCAN\""}},
      {WithLineFeedsOnly(SampleBytes()),
       {"78 line end(s) are a line feed alone",
        "field 1 (keptNumber1) ends inside the line; \"0 "}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> findings = CheckDataFile(c.bytes);
    for (const std::string& part : c.expected) {
      // Parts are looked up separately, so a case with two parts reports each missing one.
      EXPECT_THAT(findings, Contains(HasSubstr(part))) << part;
    }
  }
}

}  // namespace
}  // namespace tivro
