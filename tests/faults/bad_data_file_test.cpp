// Damaged and unusual data files, at the level of the loader and the writer:
// each one fails with its error number or loads to a sound record.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "base/runtime_error.h"
#include "fuzz/fuzz_properties.h"
#include "os/dos_file_io.h"
#include "settings/field_table.h"
#include "settings/settings_reader.h"
#include "settings/settings_writer.h"
#include "support/directory_entries.h"
#include "support/error_of.h"
#include "support/sample_data_file.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

namespace fs = std::filesystem;
using testing::Entries;
using testing::ErrorOf;
using testing::JoinLines;
using testing::SampleBytes;
using testing::SampleWith;
using testing::ScratchDirectory;

Settings Read(std::string_view bytes) {
  Settings record;
  ReadSettings(bytes, record);
  return record;
}

int LoadError(std::string_view bytes) {
  Settings record;
  return ErrorOf([&] { ReadSettings(bytes, record); });
}

// The record with one field back at its zero value, to compare all the others.
Settings Without(Settings record, const FieldInfo& field) {
  std::visit([](auto* value) { *value = {}; }, field.In(record));
  return record;
}

TEST(BadDataFile, SeventySevenLinesFailOnTheLastField) {
  EXPECT_EQ(LoadError(testing::SampleWithoutLastLine()), kInputPastEnd);
}

TEST(BadDataFile, LinesBehindTheSeventyEighthAreIgnoredAndTheSaveDropsThem) {
  ScratchDirectory dir;
  dir.Write("tivro.dat", testing::SampleGrownTo(10'000));
  Settings record;
  ReadSettingsFile(dir.File("tivro.dat"), record);
  EXPECT_EQ(record, Read(SampleBytes()));
  WriteSettingsFile(dir.File("tivro.dat"), record);
  EXPECT_EQ(dir.Read("tivro.dat"), SampleBytes());
}

// A megabyte on one line stays within that line: the fields behind it come
// from their own lines, and the value is bounded by its processing or by
// the line itself.
TEST(BadDataFile, AMegabyteLineStaysInItsField) {
  const std::string megabyte(std::size_t{1} << 20, 'x');
  const std::string digits(std::size_t{1} << 20, '7');
  const struct {
    int line;
    std::string text;
    std::string value;  // its written form when it loads
    int error;
  } cases[] = {
      {26, megabyte, megabyte.substr(0, kPageLineLength), 0},  // line read, made 79 long
      {70, megabyte, megabyte, 0},                             // line read, kept whole
      {10, megabyte, megabyte.substr(0, kPathListLimit), 0},   // field read, cut to 33
      {22, megabyte, megabyte, 0},                             // field read, kept whole
      {1, megabyte, " 0 ", 0},                                 // no number: 0
      {1, digits, "", kOverflow},                              // beyond a real's range
  };
  const Settings sample = Read(SampleBytes());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Settings record;
    ASSERT_EQ(ErrorOf([&] { ReadSettings(SampleWith({{c.line, c.text}}), record); }), c.error);
    if (c.error != 0) continue;
    const FieldInfo& field = Fields()[c.line - 1];
    EXPECT_EQ(WrittenText(field, record), c.value);
    EXPECT_EQ(Without(record, field), Without(sample, field));
  }
}

// Random bytes, as a whole file and as 78 lines of garbage, and the sample
// with a few bytes changed, inserted or removed: a run-time error or a record
// that survives a save and a reload. Whole garbage never loads; the changed
// samples are whole files that mostly do, so that the save is checked too.
TEST(BadDataFile, BinaryGarbageFailsWithAnErrorNumberOrLoads) {
  std::mt19937 random(1994);
  std::uniform_int_distribution<int> byte(0, 255);
  // Lines without CR, quotes and end-of-file marks keep to their line or split at commas.
  const auto garbage = [&](std::size_t length, std::string_view left) {
    std::string bytes;
    while (bytes.size() < length) {
      const char c = static_cast<char>(byte(random));
      if (left.find(c) == std::string_view::npos) bytes += c;
    }
    return bytes;
  };
  const auto changed = [&](std::string bytes) {
    for (int k = 0, count = 1 + static_cast<int>(random() % 8); k < count; ++k) {
      const std::size_t at = random() % bytes.size();
      const char c = static_cast<char>(byte(random));
      switch (random() % 3) {
        case 0:
          bytes[at] = c;
          break;
        case 1:
          bytes.insert(at, 1, c);
          break;
        default:
          bytes.erase(at, 1);
      }
    }
    return bytes;
  };
  int loadedLined = 0;
  int loadedChanged = 0;
  for (int round = 0; round < 200; ++round) {
    const std::string whole = garbage(random() % 4096, "");
    std::vector<std::string> lines;
    for (int line = 0; line < kFieldCount; ++line)
      lines.push_back(garbage(random() % 40, "\r\"\x1a"));
    const std::string lined = JoinLines(lines);
    const std::string sample = changed(SampleBytes());
    EXPECT_EQ(fuzz::CheckSettingsLoader(whole), "") << "whole garbage, round " << round;
    EXPECT_EQ(fuzz::CheckSettingsLoader(lined), "") << "lined garbage, round " << round;
    EXPECT_EQ(fuzz::CheckSettingsLoader(sample), "") << "changed sample, round " << round;
    loadedLined += LoadError(lined) == 0;
    loadedChanged += LoadError(sample) == 0;
  }
  EXPECT_GT(loadedLined, 100);
  EXPECT_GT(loadedChanged, 100);
}

// Only CR ends a line: CR alone is a full line end, and a line feed is
// dropped from numbers and fields and kept by nothing but a line read.
TEST(BadDataFile, LineEndsWithoutCarriageReturnRunTogether) {
  EXPECT_EQ(Read(testing::SampleEndingEveryLineWith("\r")), Read(SampleBytes()));

  // LF alone: the numbers still part at their blanks, but each field read runs
  // on to the next comma, the first far into the page lines; the 7th one takes
  // the rest of the file, so the file ends before the 14th field.
  Settings record;
  LoadTrace trace;
  const std::string lfOnly = testing::SampleEndingEveryLineWith("\n");
  EXPECT_EQ(ErrorOf([&] { ReadSettings(lfOnly, record, &trace); }), kInputPastEnd);
  ASSERT_EQ(trace.fields.size(), 14u);
  EXPECT_EQ(record.keptNumber4, 80);
  EXPECT_EQ(record.keptNumber5, 2.5f);
  EXPECT_TRUE(trace.fields[6].raw.starts_with("C:\\TIVRO\\C:\\TIVRO\\ARCHIV\\C:\\TEMP\\A:\\"));
  EXPECT_TRUE(trace.fields[6].raw.ends_with("Laufwerke oder Verzeichnisse"));
  EXPECT_EQ(record.pathList[1], "C:\\TIVRO\\C:\\TIVRO\\ARCHIV\\C:\\TEMP\\");
  EXPECT_EQ(trace.fields[12].end, lfOnly.size());
}

// A write that breaks off after any number of bytes leaves the old file as it
// was, no temporary file beside it, and raises the error of its cause.
TEST(BadDataFile, ASaveFailingAtAnyByteKeepsTheOldFile) {
  const std::string old = SampleBytes();
  const Settings changed = Read(SampleWith({{22, "NEU"}, {70, "Kopf"}}));
  const std::size_t size = SettingsBytes(changed).size();
  const struct {
    int errnoValue;
    int error;
  } causes[] = {{ENOSPC, kDiskFull}, {EIO, kDeviceIoError}};
  ScratchDirectory dir;
  dir.Write("tivro.dat", old);
  for (std::size_t at = 0; at < size; ++at) {
    const auto& cause = causes[at % std::size(causes)];
    os::InjectReplaceFault(os::ReplaceFault{os::ReplaceStep::kWrite, at, cause.errnoValue});
    const int error = ErrorOf([&] { WriteSettingsFile(dir.File("tivro.dat"), changed); });
    os::InjectReplaceFault(std::nullopt);
    ASSERT_EQ(error, cause.error) << at;
    ASSERT_EQ(dir.Read("tivro.dat"), old) << at;
    ASSERT_EQ(Entries(dir.Path()), std::vector<std::string>{"tivro.dat"}) << at;
  }
  // A fault that lets every byte through changes nothing.
  os::InjectReplaceFault(os::ReplaceFault{os::ReplaceStep::kWrite, size, ENOSPC});
  WriteSettingsFile(dir.File("tivro.dat"), changed);
  os::InjectReplaceFault(std::nullopt);
  EXPECT_EQ(dir.Read("tivro.dat"), SettingsBytes(changed));
}

// The largest numbers round up when written with their digits; the save must
// still give a number the next load can hold.
TEST(BadDataFile, NumbersAtTheEdgeOfTheirRangeSurviveASave) {
  const struct {
    int line;
    const char* text;
  } cases[] = {{69, "1.7976931348623157E+308"},
               {69, "-1.7976931348623157D308"},
               {69, "2.2250738585072014E-308"},
               {69, "4.9E-324"},
               {1, "3.4028235E+38"},
               {1, "-3.40282347E+38"},
               {1, "1.1754944E-38"},
               {1, "1.4E-45"}};
  for (const auto& c : cases) {
    const std::string bytes = SampleWith({{c.line, c.text}});
    ASSERT_EQ(LoadError(bytes), 0) << c.text;
    EXPECT_EQ(LoadError(SettingsBytes(Read(bytes))), 0) << c.text;
    EXPECT_EQ(fuzz::CheckSettingsLoader(bytes), "") << c.text;
  }
}

}  // namespace
}  // namespace tivro
