/*
 * Checks how the bytes of a data file become the fields of a record. The rule table replaces a few
 * lines of the complete sample, loads the result and compares named fields; other tests look at
 * error numbers, at the trace of where a field came from, at finding the file and at the field
 * table. Reading goes field by field rather than line by line, so a line that holds too much or
 * too little changes what later fields receive.
 */
#include "settings/settings_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/runtime_error.h"
#include "settings/field_table.h"
#include "support/error_of.h"
#include "support/null_host.h"
#include "support/sample_data_file.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

using testing::SampleWith;

// A field's value as the reader stored it: the text, or the number in the
// precision of its field (a real's float, an integer) as a double.
using Value = std::variant<std::string, double>;

// Looks the name up in the field table and visits the typed pointer that In gives into the record.
// An unknown name fails the test but returns an empty text, so null is not followed and the other
// fields of the case are still compared.
Value ValueOf(const Settings& record, std::string_view name) {
  const FieldInfo* field = FindField(name);
  EXPECT_NE(field, nullptr) << name;
  if (field == nullptr) return {};
  return std::visit(
      [](const auto* value) -> Value {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*value)>, std::string>) {
          return *value;
        } else {
          // Widening a float is exact, so expectations must be the float's value: 123456789 is
          // compared as 123456792, and -0.01 has to be written as double{-0.01f}.
          return static_cast<double>(*value);
        }
      },
      field->In(record));
}

Settings Read(std::string_view bytes) {
  Settings record;
  ReadSettings(bytes, record);
  return record;
}

// Gives 0 when the bytes load, which the table of file endings below uses as its mark for success.
int ErrorOf(std::string_view bytes) {
  return testing::ErrorOf([&] { Read(bytes); });
}

TEST(SettingsReader, ReadsTheSampleIntoTheNamedFields) {
  const Settings record = Read(testing::SampleBytes());
  EXPECT_EQ(record.copyPath1(), "A:\\");
  EXPECT_EQ(record.copyPath2(), "B:\\");
  EXPECT_EQ(record.workDir(), "C:\\");
  EXPECT_EQ(record.pathList[1], "C:\\TIVRO\\");
  EXPECT_EQ(record.keptNumber4, 80);
  EXPECT_EQ(record.keptNumber5, 2.5f);
  // Texts stay in the bytes of the file's code page; nothing is converted to UTF-8 on loading.
  EXPECT_EQ(record.afterCopyAction, "Quelldatei nicht l\x94schen");
  EXPECT_EQ(record.pairTextB[2], "PKZIP -a -r -p");
  // Floats of this size are 8 apart, so the .25 survives only if the field is parsed and held as a
  // double.
  EXPECT_EQ(record.keptDouble, 73400320.25);
  EXPECT_EQ(record.pathModeFlag, 1.0f);
  for (const std::string& line : record.pageLines) EXPECT_EQ(line.size(), 79u);
}

struct ReadCase {
  const char* what;
  testing::DataLines lines;                             // replaced lines of the sample
  std::vector<std::pair<const char*, Value>> expected;  // field and the value read
};

// googletest prints a parameter through this function, so a failure names its rule in words. The
// test names carry just the index, because they may not contain blanks or punctuation.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.what;
}

class ReadingRules : public ::testing::TestWithParam<ReadCase> {};

// The replaced lines sit in an otherwise complete sample, so the load has enough input to finish.
// Fields that a case does not list are not checked.
TEST_P(ReadingRules, GiveTheFieldsTheirValues) {
  const Settings record = Read(SampleWith(GetParam().lines));
  for (const auto& [name, value] : GetParam().expected) {
    EXPECT_EQ(ValueOf(record, name), value) << name;
  }
}

// At 37 characters this is 4 longer than a path entry holds; the cut to 33 drops "ER\X".
const std::string k40 = "C:\\ARCHIV\\SEHR\\LANGER\\PFAD\\BIS\\HIER\\X";
const std::string k100(100, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingRules,
    ::testing::Values(
        ReadCase{"comma splits a field line and shifts every later field",
                 {{15, "a,b"}},
                 {{"helpViewerOption", "a"},
                  {"soundSwitch", "b"},
                  {"dosSwitch", "ton=an"},
                  {"msbackupSetup", "dos=auto"},
                  {"pathModeText", "1 "},
                  {"keptNumber9", 0.0}}},
        ReadCase{"two numbers on a line are two fields",
                 {{1, "5 6"}},
                 {{"keptNumber1", 5.0}, {"keptNumber2", 6.0}, {"keptNumber3", 0.0}}},
        ReadCase{"comma in a number line",
                 {{1, "1,5"}},
                 {{"keptNumber1", 1.0}, {"keptNumber2", 5.0}, {"keptNumber3", 0.0}}},
        ReadCase{"quoted field keeps its comma",
                 {{22, "  \"SCAN, schnell\"  "}},
                 {{"scannerName", "SCAN, schnell"}, {"scannerOptions", "/SUB /A"}}},
        ReadCase{"quoted field runs over the line end",
                 {{22, "\"SCAN"}, {23, "FAST\""}},
                 {{"scannerName", "SCAN\r\nFAST"}, {"scannerOptions", ""}}},
        ReadCase{"field loses leading blanks and tabs, keeps trailing blanks",
                 {{22, "   SC\tAN  "}, {70, "  Kopf"}},
                 {{"scannerName", "SCAN  "}, {"textHeaderName", "  Kopf"}}},
        ReadCase{"line read keeps commas and quotes",
                 {{49, "\"a\", b"}},
                 {{"pairTextA.1", "\"a\", b"}, {"pairTextB.1", "ARJ A -R -JM"}}},
        ReadCase{"path list entries are cut to 33",
                 {{7, k40}, {10, k40}},
                 {{"pathList.1", k40.substr(0, 33)}, {"copyPath1", k40.substr(0, 33)}}},
        ReadCase{"page lines are made 79 long",
                 {{25, ""}, {26, k100}},
                 {{"pageLines.1", std::string(79, ' ')}, {"pageLines.2", k100.substr(0, 79)}}},
        ReadCase{"switches are lower-cased, with the code page capitals",
                 {{16, "TON=AUS"}, {17, "DOS=AUTO \x8E\x99\x9A\x90\xA5\x8F\x80\xE1"}},
                 {{"soundSwitch", "ton=aus"},
                  {"dosSwitch", "dos=auto \x84\x94\x81\x82\xA4\x86\x87\xE1"}}},
        ReadCase{"other texts keep their case", {{22, "Scan"}}, {{"scannerName", "Scan"}}},
        ReadCase{"keptNumber4 is rounded", {{4, "2.6"}}, {{"keptNumber4", 3.0}}},
        ReadCase{"a number line without a number gives 0",
                 {{1, "abc"}, {2, ""}, {3, "12abc"}, {5, "0x10"}},
                 {{"keptNumber1", 0.0},
                  {"keptNumber2", 0.0},
                  {"keptNumber3", 12.0},
                  {"keptNumber5", 0.0}}},
        ReadCase{"a real keeps a float's precision, the double field a double's",
                 {{1, "123456789"}, {69, "0.123456789012345678"}},
                 {{"keptNumber1", 123456792.0}, {"keptDouble", 0.123456789012345678}}},
        ReadCase{"exponents with D and blanks around a number",
                 {{1, "   2.5D3   "}, {2, "\t-1E-2"}},
                 {{"keptNumber1", 2500.0}, {"keptNumber2", double{-0.01f}}}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(SettingsReader, FailsWithInputPastEndWhenFieldsAreMissing) {
  // 77 fields are present here and the reader wants 78, so what is appended decides. Three blanks
  // are no field and give an error, while "5" counts as one even without a line end. In the last
  // case, 40000 does not fit the 16-bit keptNumber4, whose top is 32767.
  const std::string seventySeven = testing::SampleWithoutLastLine();
  const struct {
    std::string bytes;
    int error;
  } cases[] = {
      {seventySeven, kInputPastEnd},
      {seventySeven + "\x1a", kInputPastEnd},
      {seventySeven + "   ", kInputPastEnd},
      {"", kInputPastEnd},
      {SampleWith({{30, "\x1a rest"}}), kInputPastEnd},  // the mark at a field's start
      {SampleWith({{22, "\"SCAN"}}), kInputPastEnd},     // an open quote takes the rest
      {seventySeven + "5\x1a", 0},                       // the mark ends the last field
      {seventySeven + "5", 0},                           // no line end after the last
      {testing::SampleBytes() + "Zeile 79\r\nZeile 80\r\n", 0},
      {SampleWith({{4, "40000"}}), kOverflow},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf(c.bytes), c.error) << c.bytes.substr(c.bytes.size() - 20);
}

TEST(SettingsReader, AnEndOfFileMarkInsideAFieldEndsIt) {
  // The literal is split after the mark because "\x1a8" would be read as a single hex escape. The
  // field ends at the mark, giving 7 and not 78.
  const Settings record = Read(testing::SampleWithoutLastLine() +
                               "7\x1a"
                               "8\r\n");
  EXPECT_EQ(record.keptNumber9, 7.0f);
}

TEST(SettingsReader, TracesTheLineEachFieldCameFrom) {
  Settings record;
  LoadTrace trace;
  ReadSettings(SampleWith({{15, "a,b"}, {7, k40}}), record, &trace);
  ASSERT_EQ(trace.fields.size(), 78u);
  EXPECT_TRUE(trace.fields[13].ownLine);
  EXPECT_EQ(trace.fields[6].change, "cut to 33 characters");
  // The trace keeps the text as it stood in the file, before the cut that the record received.
  EXPECT_EQ(trace.fields[6].raw, k40);
  EXPECT_FALSE(trace.fields[14].ownLine);  // helpViewerOption leaves "b" behind
  EXPECT_EQ(trace.fields[15].line, 15);    // soundSwitch comes from line 15
  EXPECT_EQ(trace.fields[16].line, 16);
  EXPECT_EQ(trace.fields[16].raw, "ton=an");
}

TEST(SettingsFile, FindsTheEntryWhateverItsCaseAndReportsWhatIsNotAFile) {
  testing::ScratchDirectory dir;
  dir.Write("TIVRO.DAT", testing::SampleBytes());
  Settings record;
  // The directory holds TIVRO.DAT, so a plain open of the lower-case name would miss it on a
  // case-sensitive file system.
  ReadSettingsFile(dir.File("tivro.dat"), record);
  EXPECT_EQ(record.scannerName, "SCAN");

  const struct {
    std::string path;
    int error;
  } failures[] = {{dir.File("fehlt.dat"), kFileNotFound},
                  {dir.File("ordner.dat"), kPathFileAccessError},
                  {dir.File("gibtsnicht/tivro.dat"), kFileNotFound}};
  // The table holds just paths, so the directory can be made after it, but it has to exist before
  // the loop: a missing entry would give kFileNotFound instead.
  std::filesystem::create_directory(dir.Path() / "ordner.dat");
  for (const auto& failure : failures) {
    try {
      ReadSettingsFile(failure.path, record);
      // Reached when the load succeeds; without it a missing error would go unnoticed.
      ADD_FAILURE() << failure.path;
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), failure.error) << failure.path;
    }
  }
}

TEST(SettingsFile, TheDataFileLivesInTheHomeDirectory) {
  // DataFilePath takes no argument, so the home reaches it through state that building this
  // machine sets up.
  testing::NullMachine pc("/opt/tivro");
  EXPECT_EQ(DataFilePath(), "/opt/tivro/tivro.dat");
}

TEST(FieldTable, NamesEveryLineOnceAndKnowsTheAliases) {
  // Comparing addresses also catches duplicates: of two entries with the same name, the lookup
  // could return just one.
  for (const FieldInfo& field : Fields()) EXPECT_EQ(FindField(field.Name()), &field);
  EXPECT_EQ(FindField("copyPath1")->line, 10);
  EXPECT_EQ(FindField("copyPath2")->line, 11);
  EXPECT_EQ(FindField("workDir")->line, 13);
  EXPECT_EQ(FindField("pairTextB.10")->line, 68);
  // An index past the end and a list name without an index both give null rather than a nearby
  // entry.
  EXPECT_EQ(FindField("pathList.8"), nullptr);
  EXPECT_EQ(FindField("pathList"), nullptr);
}

TEST(Settings, ListsCountFromOne) {
  Settings record;
  // The alias returns a reference into the list, so an assignment through it shows up in
  // pathList[7].
  record.workDir() = "D:\\";
  EXPECT_EQ(record.pathList[7], "D:\\");
  EXPECT_EQ(testing::ErrorOf([&] { (void)record.pathList[0]; }), kSubscriptOutOfRange);
  // 24 page lines exist, so 25 is the first index past the end, as 0 is the one before the start.
  EXPECT_EQ(testing::ErrorOf([&] { (void)record.pageLines[25]; }), kSubscriptOutOfRange);
}

}  // namespace
}  // namespace tivro
