#include "settings/settings_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "base/runtime_error.h"
#include "services/platform/dos_file_io.h"
#include "settings/number_form.h"
#include "settings/settings_reader.h"
#include "support/directory_entries.h"
#include "support/error_of.h"
#include "support/null_host.h"
#include "support/sample_data_file.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

namespace fs = std::filesystem;
using testing::ErrorOf;
using testing::SampleBytes;
using testing::SampleWith;
using testing::ScratchDirectory;
using testing::SplitLines;

Settings Read(std::string_view bytes) {
  Settings record;
  ReadSettings(bytes, record);
  return record;
}

TEST(SettingsWriter, WritesSeventyEightLinesWithCrLfAndNothingAfter) {
  Settings record;
  record.keptNumber1 = 1;
  record.keptNumber4 = -32768;
  record.keptDouble = 0.1;
  record.scannerName = "SCAN";
  const std::string bytes = SettingsBytes(record);
  ASSERT_TRUE(bytes.ends_with("\r\n"));
  const std::vector<std::string> lines = SplitLines(bytes);
  ASSERT_EQ(lines.size(), 78u);
  EXPECT_EQ(lines[0], " 1 ");
  EXPECT_EQ(lines[1], " 0 ");
  EXPECT_EQ(lines[3], "-32768 ");
  EXPECT_EQ(lines[19], "");  // an empty text is an empty line
  EXPECT_EQ(lines[21], "SCAN");
  EXPECT_EQ(lines[24], "");  // written as held: padding is the reader's business
  EXPECT_EQ(lines[68], " .1 ");
}

TEST(SettingsWriter, TheSampleIsWhatASaveWrites) {
  EXPECT_EQ(SettingsBytes(Read(SampleBytes())), SampleBytes());
}

TEST(SettingsWriter, ASaveAfterLoadingWritesTheNormalisedForms) {
  const std::string path40 = "C:\\EIN\\SEHR\\LANGER\\PFAD\\FUER\\ARCHIVE";
  const std::vector<std::string> lines = SplitLines(SettingsBytes(Read(SampleWith(
      {{7, path40}, {16, "TON=AUS"}, {4, "2.6"}, {25, "kurz"}, {1, "1.0"}, {2, "123456789"}}))));
  EXPECT_EQ(lines[6], path40.substr(0, 33));
  EXPECT_EQ(lines[15], "ton=aus");
  EXPECT_EQ(lines[3], " 3 ");
  EXPECT_EQ(lines[24], "kurz" + std::string(75, ' '));
  EXPECT_EQ(lines[0], " 1 ");
  EXPECT_EQ(lines[1], " 1.234568E+8 ");
}

// A record within the limits under which a save and a load give it back.
class RandomRecord {
 public:
  explicit RandomRecord(unsigned seed) : random_(seed) {}

  Settings Make() {
    Settings record;
    for (const FieldInfo& field : Fields()) {
      std::visit([&](auto* value) { Fill(field, *value); }, field.In(record));
    }
    return record;
  }

 private:
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // A decimal with up to `digits` significant digits, as text.
  std::string Decimal(int digits) {
    if (Between(0, 9) == 0) return "0";
    std::string text = Between(0, 1) ? "-" : "";
    const int count = Between(1, digits);
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + Between(i == 0 ? 1 : 0, 9));
    return text + "E" + std::to_string(Between(-12, 12));
  }

  void Fill(const FieldInfo&, float& value) { value = ParseReal(Decimal(kRealDigits)); }
  void Fill(const FieldInfo&, double& value) { value = ParseDouble(Decimal(kDoubleDigits)); }
  void Fill(const FieldInfo&, std::int16_t& value) {
    value = static_cast<std::int16_t>(Between(-32768, 32767));
  }
  void Fill(const FieldInfo& field, std::string& value) {
    const std::size_t length = field.processing == Processing::kPadTo79   ? kPageLineLength
                               : field.processing == Processing::kCutTo33 ? Between(0, 33)
                                                                          : Between(0, 60);
    value.clear();
    while (value.size() < length) {
      const char c = static_cast<char>(Between(0, 255));
      if (field.kind == ReadKind::kLine ? (c == '\r' || c == '\x1a') : !FieldByte(c, value)) {
        continue;
      }
      value += c;
    }
    if (field.processing == Processing::kLowerCase) value = LowerCased(value);
  }
  static bool FieldByte(char c, const std::string& before) {
    if (static_cast<unsigned char>(c) < 0x20 || c == ',') return false;
    return !before.empty() || (c != ' ' && c != '"');
  }

  std::mt19937 random_;
};

TEST(SettingsWriter, LoadSaveLoadGivesTheSameRecord) {
  RandomRecord records(20240611);
  for (int i = 0; i < 300; ++i) {
    const Settings record = records.Make();
    const std::string bytes = SettingsBytes(record);
    const Settings back = Read(bytes);
    ASSERT_EQ(back, record) << "record " << i;
    ASSERT_EQ(SettingsBytes(back), bytes) << "record " << i;
  }
}

TEST(SettingsWriter, RefusesNumbersThatAreNotFiniteBeforeTouchingTheFile) {
  ScratchDirectory dir;
  dir.Write("tivro.dat", SampleBytes());
  Settings record = Read(SampleBytes());
  record.keptNumber9 = std::numeric_limits<float>::infinity();
  EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(dir.File("tivro.dat"), record); }), kOverflow);
  EXPECT_EQ(dir.Read("tivro.dat"), SampleBytes());
}

TEST(SettingsFileSave, ReplacesTheFoundEntryAndKeepsItsPermissions) {
  ScratchDirectory dir;
  dir.Write("TIVRO.DAT", SampleBytes() + "Zeile 79\r\nZeile 80\r\n");
  fs::permissions(dir.Path() / "TIVRO.DAT", fs::perms(0640));
  Settings record = Read(SampleBytes());
  record.scannerName = "F-PROT";
  WriteSettingsFile(dir.File("tivro.dat"), record);
  WriteSettingsFile(dir.File("tivro.dat"), record);
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"TIVRO.DAT"});
  EXPECT_EQ(dir.Read("TIVRO.DAT"), SettingsBytes(record));
  EXPECT_EQ(fs::status(dir.Path() / "TIVRO.DAT").permissions(), fs::perms(0640));
}

TEST(SettingsFileSave, CreatesAMissingFileAndWritesThroughALink) {
  ScratchDirectory dir;
  const Settings record = Read(SampleBytes());
  WriteSettingsFile(dir.File("tivro.dat"), record);
  EXPECT_EQ(dir.Read("tivro.dat"), SampleBytes());

  dir.Write("echt.dat", "alt");
  fs::create_symlink(dir.Path() / "echt.dat", dir.Path() / "link.dat");
  WriteSettingsFile(dir.File("link.dat"), record);
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.dat"));
  EXPECT_EQ(dir.Read("echt.dat"), SampleBytes());
}

TEST(SettingsFileSave, WriteSettingsSavesTheProgramSettingsIntoTheHome) {
  ScratchDirectory dir;
  dir.Write("Tivro.Dat", "alt");
  testing::NullMachine pc;
  pc.machine.SetHomeDirectory(dir.Slashed());
  settings = Read(SampleBytes());
  WriteSettings();
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"Tivro.Dat"});
  EXPECT_EQ(dir.Read("Tivro.Dat"), SampleBytes());
  settings = Settings{};
}

// A save that fails part-way must leave the old file exactly as it was.
TEST(SettingsFileSave, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
  const std::string old = SampleWith({{22, "ALT"}});
  Settings record = Read(old);
  record.scannerName = "NEU";
  const struct {
    pc::ReplaceFault fault;
    int error;
  } cases[] = {
      {{pc::ReplaceStep::kWrite, 0, ENOSPC}, kDiskFull},
      {{pc::ReplaceStep::kWrite, 100, ENOSPC}, kDiskFull},
      {{pc::ReplaceStep::kWrite, 1000, EIO}, kDeviceIoError},
      {{pc::ReplaceStep::kSync, 0, EIO}, kDeviceIoError},
      {{pc::ReplaceStep::kRename, 0, EACCES}, kPermissionDenied},
  };
  for (const auto& c : cases) {
    ScratchDirectory dir;
    dir.Write("tivro.dat", old);
    pc::InjectReplaceFault(c.fault);
    const int error = ErrorOf([&] { WriteSettingsFile(dir.File("tivro.dat"), record); });
    pc::InjectReplaceFault(std::nullopt);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(dir.Read("tivro.dat"), old);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"tivro.dat"});
  }
}

// A file with a second name is rewritten in place, so that both names see
// the save; a failure on the way writes the old bytes back.
TEST(SettingsFileSave, AHardLinkedFileIsRewrittenInPlaceAndRestoredOnFailure) {
  const std::string old = SampleWith({{22, "ALT"}}) + "Zeile 79\r\n";
  Settings record = Read(old);
  record.scannerName = "NEU";
  const struct {
    std::optional<pc::ReplaceFault> fault;
    int error;
  } cases[] = {
      {std::nullopt, 0},
      {pc::ReplaceFault{pc::ReplaceStep::kWrite, 0, ENOSPC}, kDiskFull},
      {pc::ReplaceFault{pc::ReplaceStep::kWrite, 100, ENOSPC}, kDiskFull},
      {pc::ReplaceFault{pc::ReplaceStep::kWrite, 1000, EIO}, kDeviceIoError},
      {pc::ReplaceFault{pc::ReplaceStep::kSync, 0, EIO}, kDeviceIoError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    ScratchDirectory dir;
    dir.Write("tivro.dat", old);
    fs::create_hard_link(dir.Path() / "tivro.dat", dir.Path() / "andere.dat");
    pc::InjectReplaceFault(c.fault);
    const int error = ErrorOf([&] { WriteSettingsFile(dir.File("tivro.dat"), record); });
    pc::InjectReplaceFault(std::nullopt);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(dir.Read("andere.dat"), c.error == 0 ? SettingsBytes(record) : old);
    EXPECT_EQ(fs::hard_link_count(dir.Path() / "tivro.dat"), 2u);
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"andere.dat", "tivro.dat"}));
  }
}

// What a killed save left of its own is cleared away; what only looks alike stays.
TEST(SettingsFileSave, RemovesATemporaryFileAKilledSaveLeftBehind) {
  ScratchDirectory dir;
  dir.Write("tivro.dat", "alt");
  for (const char* name : {".tivro.dat.a1B2c3", ".tivro.dat.a1B2c", ".andere.dat.a1B2c3"})
    dir.Write(name, "rest");
  fs::create_directory(dir.Path() / ".tivro.dat.Ordner");
  WriteSettingsFile(dir.File("tivro.dat"), Read(SampleBytes()));
  EXPECT_EQ(dir.Read("tivro.dat"), SampleBytes());
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{".andere.dat.a1B2c3", ".tivro.dat.Ordner",
                                                    ".tivro.dat.a1B2c", "tivro.dat"}));
}

TEST(SettingsFileSave, NeverReplacesAReadOnlyFileOrWhatIsNoFile) {
  // Runs as root in CI too: the write bits decide, not what the process may do.
  ScratchDirectory dir;
  dir.Write("tivro.dat", SampleBytes());
  fs::permissions(dir.Path() / "tivro.dat", fs::perms(0444));
  fs::create_directory(dir.Path() / "ordner.dat");
  const Settings record = Read(SampleWith({{22, "NEU"}}));
  EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(dir.File("tivro.dat"), record); }), kPermissionDenied);
  EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(dir.File("ordner.dat"), record); }),
            kPathFileAccessError);
  EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(dir.File("weg/tivro.dat"), record); }), kFileNotFound);
  EXPECT_EQ(dir.Read("tivro.dat"), SampleBytes());
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"ordner.dat", "tivro.dat"}));
}

}  // namespace
}  // namespace tivro
