/*
 * Checks both halves of a save: the text made from a record, and the way that text takes the place
 * of the file on disk. The first half turns records into bytes and back, using fixed, sample and
 * random values. The second works in scratch directories: it prepares links, locks, faults,
 * permissions or leftover files, saves, and then compares contents, directory entries and
 * attributes. A save must end with the complete new bytes, or with an error number and the old
 * bytes kept. Injected faults and the program-wide settings outlive a call, so the tests that set
 * them also reset them.
 */
#include "settings/settings_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/runtime_error.h"
#include "os/dos_file_io.h"
#include "settings/number_form.h"
#include "settings/settings_reader.h"
#include "support/directory_entries.h"
#include "support/error_of.h"
#include "support/null_host.h"
#include "support/own_device.h"
#include "support/replace_faults.h"
#include "support/run_program.h"
#include "support/sample_data_file.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

namespace fs = std::filesystem;
using testing::Entries;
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
  // A number ends with a blank, and one that is not negative starts with a blank in the place of
  // the sign, as the -32768 below shows.
  EXPECT_EQ(lines[0], " 1 ");
  EXPECT_EQ(lines[1], " 0 ");
  EXPECT_EQ(lines[3], "-32768 ");
  EXPECT_EQ(lines[19], "");  // an empty text is an empty line
  EXPECT_EQ(lines[21], "SCAN");
  EXPECT_EQ(lines[24], "");  // written as held: padding is the reader's business
  // The zero before the decimal point is left out.
  EXPECT_EQ(lines[68], " .1 ");
}

TEST(SettingsWriter, TheSampleIsWhatASaveWrites) {
  // The sample is already in normal form, so the cutting, padding and lower-casing on load change
  // nothing in it.
  EXPECT_EQ(SettingsBytes(Read(SampleBytes())), SampleBytes());
}

TEST(SettingsWriter, ASaveAfterLoadingWritesTheNormalisedForms) {
  const std::string path40 = "C:\\EIN\\SEHR\\LANGER\\PFAD\\FUER\\ARCHIVE";
  // Loading does the cutting, padding, rounding and lower-casing, and saving does the number
  // forms. The path has 36 characters and loses "IVE"; "kurz" gets 75 blanks to reach 79.
  const std::vector<std::string> lines = SplitLines(SettingsBytes(Read(SampleWith(
      {{7, path40}, {16, "TON=AUS"}, {4, "2.6"}, {25, "kurz"}, {1, "1.0"}, {2, "123456789"}}))));
  EXPECT_EQ(lines[6], path40.substr(0, 33));
  EXPECT_EQ(lines[15], "ton=aus");
  EXPECT_EQ(lines[3], " 3 ");
  EXPECT_EQ(lines[24], "kurz" + std::string(75, ' '));
  EXPECT_EQ(lines[0], " 1 ");
  // The float nearest to 123456789 is 123456792, and seven significant digits of it give
  // 1.234568E+8.
  EXPECT_EQ(lines[1], " 1.234568E+8 ");
}

// A record within the limits under which a save and a load give it back.
class RandomRecord {
 public:
  // The seed is passed in so that a failing record can be made again.
  explicit RandomRecord(unsigned seed) : random_(seed) {}

  // Walks the field table, so a field added there is filled too. The type behind the pointer picks
  // the Fill overload, and a field of a new type does not compile until it has one.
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
    // Zero is drawn separately because the digits below start with 1 to 9 and could not produce
    // it.
    if (Between(0, 9) == 0) return "0";
    std::string text = Between(0, 1) ? "-" : "";
    const int count = Between(1, digits);
    // A first digit of 0 would not be significant and would make the number shorter than count.
    // Three digits and an exponent of -5 give, for example, "-407E-5".
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + Between(i == 0 ? 1 : 0, 9));
    return text + "E" + std::to_string(Between(-12, 12));
  }

  // The value comes from a short decimal and not from random bits, because a save writes a limited
  // number of digits; 123456792, for one, would not come back the same.
  void Fill(const FieldInfo&, float& value) { value = ParseReal(Decimal(kRealDigits)); }
  void Fill(const FieldInfo&, double& value) { value = ParseDouble(Decimal(kDoubleDigits)); }
  void Fill(const FieldInfo&, std::int16_t& value) {
    value = static_cast<std::int16_t>(Between(-32768, 32767));
  }
  // Draws bytes until the text is long enough, skipping those that loading would treat as an end
  // or drop. The length follows the field's processing: a page line is made full length at once,
  // since a shorter one would come back padded, and a path stays within 33, since a longer one
  // would come back cut.
  void Fill(const FieldInfo& field, std::string& value) {
    const std::size_t length = field.processing == Processing::kPadTo79   ? kPageLineLength
                               : field.processing == Processing::kCutTo33 ? Between(0, 33)
                                                                          : Between(0, 60);
    value.clear();
    while (value.size() < length) {
      const char c = static_cast<char>(Between(0, 255));
      // A field read as a whole line ends at CR or at the end mark 0x1a, so just these two are
      // skipped; commas and quotes may stay. Other texts follow FieldByte.
      if (field.kind == ReadKind::kLine ? (c == '\r' || c == '\x1a') : !FieldByte(c, value)) {
        continue;
      }
      value += c;
    }
    // Loading lower-cases such a field, so a capital left in here would make the comparison fail.
    if (field.processing == Processing::kLowerCase) value = LowerCased(value);
  }
  // Tells whether a byte can follow the text so far in a field written without quotes. A comma
  // would split the field, a leading blank would be dropped and a leading quote would open a
  // quoted text; later in the text, blanks and quotes are kept.
  static bool FieldByte(char c, const std::string& before) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
    // refused as control bytes.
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
    // Comparing the bytes as well shows that a second save does not drift from the first.
    ASSERT_EQ(SettingsBytes(back), bytes) << "record " << i;
  }
}

TEST(SettingsWriter, RefusesNumbersThatAreNotFiniteBeforeTouchingTheFile) {
  ScratchDirectory dir;
  dir.Write("tivro.dat", SampleBytes());
  Settings record = Read(SampleBytes());
  // Infinity has no form in the file. The last number is used, so the lines before it could be
  // made without trouble and the save must still leave the file alone.
  record.keptNumber9 = std::numeric_limits<float>::infinity();
  EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(dir.File("tivro.dat"), record); }), kOverflow);
  EXPECT_EQ(dir.Read("tivro.dat"), SampleBytes());
}

TEST(SettingsFileSave, ReplacesTheFoundEntryAndKeepsItsPermissions) {
  ScratchDirectory dir;
  // The entry is in capitals while the save asks for lower case, and it has two lines more than a
  // save writes, so leftovers of a longer old file would show.
  dir.Write("TIVRO.DAT", SampleBytes() + "Zeile 79\r\nZeile 80\r\n");
  fs::permissions(dir.Path() / "TIVRO.DAT", fs::perms(0640));
  Settings record = Read(SampleBytes());
  record.scannerName = "F-PROT";
  WriteSettingsFile(dir.File("tivro.dat"), record);
  // The second save has to find the entry that the first one put in place, under the same name and
  // with the same permissions.
  WriteSettingsFile(dir.File("tivro.dat"), record);
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"TIVRO.DAT"});
  EXPECT_EQ(dir.Read("TIVRO.DAT"), SettingsBytes(record));
  EXPECT_EQ(fs::status(dir.Path() / "TIVRO.DAT").permissions(), fs::perms(0640));
}

// A link is followed to its target, also one that does not exist yet, also
// in another directory, where the clean-up of a killed save's files runs too.
TEST(SettingsFileSave, CreatesAMissingFileAndWritesThroughLinks) {
  const Settings record = Read(SampleBytes());
  ScratchDirectory dir;
  WriteSettingsFile(dir.File("tivro.dat"), record);
  EXPECT_EQ(dir.Read("tivro.dat"), SampleBytes());

  const struct {
    const char* what;
    bool targetExists;
    const char* linkText;
  } cases[] = {
      {"a link", true, "echt/tivro.dat"},
      {"a link that points nowhere yet", false, "echt/tivro.dat"},
      {"a link to a link", true, "zweiter.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory home;
    fs::create_directory(home.Path() / "echt");
    if (c.targetExists) home.Write("echt/tivro.dat", "alt");
    home.Write("echt/.tivro.dat.tivroset-save.a1B2c3", "rest");
    // This second link is made in each round, but just the last case goes through it: tivro.dat to
    // zweiter.dat to echt/tivro.dat.
    fs::create_symlink("echt/tivro.dat", home.Path() / "zweiter.dat");
    fs::create_symlink(c.linkText, home.Path() / "tivro.dat");
    WriteSettingsFile(home.File("tivro.dat"), record);
    // A rename onto the link's own name would leave a regular file here and the target unchanged.
    EXPECT_TRUE(fs::is_symlink(home.Path() / "tivro.dat"));
    EXPECT_EQ(home.Read("echt/tivro.dat"), SampleBytes());
    EXPECT_EQ(Entries(home.Path() / "echt"), std::vector<std::string>{"tivro.dat"});
  }
}

TEST(SettingsFileSave, WriteSettingsSavesTheProgramSettingsIntoTheHome) {
  ScratchDirectory dir;
  dir.Write("Tivro.Dat", "alt");
  testing::NullMachine pc(dir.Slashed());
  // WriteSettings takes neither record nor path: it saves this global into the home of the machine
  // built above.
  settings = Read(SampleBytes());
  WriteSettings();
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"Tivro.Dat"});
  EXPECT_EQ(dir.Read("Tivro.Dat"), SampleBytes());
  // Puts the global back to its defaults, so that later tests do not start with the sample in it.
  settings = Settings{};
}

// A save that fails part-way leaves the old bytes, whichever way it saves: by
// a temporary file, or in place for a file with a second name or in a
// directory that takes no new file, where the old bytes are written back.
TEST(SettingsFileSave, AFailedSaveLeavesTheOldFileAndNothingBesideIt) {
  const std::string old = SampleWith({{22, "ALT"}}) + "Zeile 79\r\n";
  Settings record = Read(old);
  record.scannerName = "NEU";
  enum class Way { kTemporaryFile, kHardLink, kNoNewFiles };
  struct Case {
    std::optional<os::ReplaceFault> fault;
    int error;
  };
  // The first case injects nothing and expects success, which shows that each way of saving works
  // before its failures are tried.
  std::vector<Case> cases{{std::nullopt, 0}};
  for (const auto& c : testing::kReplaceFaults) cases.push_back({c.fault, c.error});
  for (const Way way : {Way::kTemporaryFile, Way::kHardLink, Way::kNoNewFiles}) {
    for (const auto& c : cases) {
      // Saving in place has no rename, so this fault would not fire and the expected error would
      // not come.
      if (way != Way::kTemporaryFile && c.fault && c.fault->step == os::ReplaceStep::kRename)
        continue;
      SCOPED_TRACE(::testing::Message()
                   << "way " << static_cast<int>(way) << ", error " << c.error);
      ScratchDirectory dir;
      dir.Write("tivro.dat", old);
      std::vector<std::string> entries{"tivro.dat"};
      if (way == Way::kHardLink) {
        fs::create_hard_link(dir.Path() / "tivro.dat", dir.Path() / "andere.dat");
        // Put in front because Entries is compared in sorted order.
        entries.insert(entries.begin(), "andere.dat");
      }
      struct stat before {};
      ASSERT_EQ(::stat(dir.File("tivro.dat").c_str(), &before), 0);
      // Both switches are set before the save and cleared right after it. The assertion further
      // down can leave the test early, and a switch still on would then hit saves in other tests.
      os::InjectNewFilesRefused(way == Way::kNoNewFiles);
      os::InjectReplaceFault(c.fault);
      const int error = ErrorOf([&] { WriteSettingsFile(dir.File("tivro.dat"), record); });
      os::InjectReplaceFault(std::nullopt);
      os::InjectNewFilesRefused(false);
      EXPECT_EQ(error, c.error);
      EXPECT_EQ(dir.Read("tivro.dat"), c.error == 0 ? SettingsBytes(record) : old);
      EXPECT_EQ(Entries(dir.Path()), entries);
      struct stat after {};
      ASSERT_EQ(::stat(dir.File("tivro.dat").c_str(), &after), 0);
      // In place the file stays the same file.
      if (way != Way::kTemporaryFile) {
        // The inode number shows that the old file was written into and not replaced by a new one.
        EXPECT_EQ(after.st_ino, before.st_ino);
      }
      if (way == Way::kHardLink) {
        // A replacement by rename would leave this second name with the old bytes.
        EXPECT_EQ(dir.Read("andere.dat"), dir.Read("tivro.dat"));
      }
    }
  }
}

// What a killed save left of its own is cleared away; a temporary file that
// a live save holds, and whatever only looks alike, stays.
TEST(SettingsFileSave, RemovesOnlyTheStaleTemporaryFilesOfItsOwn) {
  ScratchDirectory dir;
  dir.Write("tivro.dat", "alt");
  dir.Write("echt.dat", "fremd");
  const std::vector<std::string> kept{
      ".andere.dat.tivroset-save.a1B2c3",  // another file's
      ".tivro.dat.abcdef",                 // a user's, in the shape of mkstemp's names
      ".tivro.dat.backup",
      ".tivro.dat.tivroset-keep.a1B2c3",  // differs in its letters only
      ".tivro.dat.tivroset-save.a1B2c",
      ".tivro.dat.tivroset-save.a1B2c_",
      ".tivro.dat.tivroset-save.live01",  // held by a save still running
  };
  for (const auto& name : kept) dir.Write(name, "rest");
  dir.Write(".tivro.dat.tivroset-save.a1B2c3", "rest");
  // The directory and the link have names that fit the pattern of leftovers, with six letters or
  // digits at the end, but neither is a regular file, so both must stay.
  fs::create_directory(dir.Path() / ".tivro.dat.tivroset-save.Ordner");
  fs::create_symlink("echt.dat", dir.Path() / ".tivro.dat.tivroset-save.Link01");
  const int live = ::open(dir.File(".tivro.dat.tivroset-save.live01").c_str(), O_RDONLY);
  ASSERT_GE(live, 0);
  // flock belongs to the opened file and not to the process, so this lock holds off the save
  // although both run in the same process. A descriptor opened for reading is enough for it.
  ASSERT_EQ(::flock(live, LOCK_EX), 0);

  WriteSettingsFile(dir.File("tivro.dat"), Read(SampleBytes()));
  ::close(live);
  EXPECT_EQ(dir.Read("tivro.dat"), SampleBytes());
  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), {".tivro.dat.tivroset-save.Link01",
                                   ".tivro.dat.tivroset-save.Ordner", "echt.dat", "tivro.dat"});
  std::sort(expected.begin(), expected.end());
  // Of what was put there, just the name ending in a1B2c3 that belongs to tivro.dat itself is
  // gone.
  EXPECT_EQ(Entries(dir.Path()), expected);
  // Clearing must not reach through the link to its target either.
  EXPECT_EQ(dir.Read("echt.dat"), "fremd");
}

// Another save of the file is waited for; one that holds it too long is
// refused with Permission denied, the file kept.
TEST(SettingsFileSave, WaitsForAnotherSaveOfTheFile) {
  ScratchDirectory dir;
  dir.Write("tivro.dat", "alt");
  const int other = ::open(dir.File("tivro.dat").c_str(), O_RDONLY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  // Closing the descriptor gives up the lock after 200 ms, while the main thread is already
  // waiting inside the save.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::close(other);
  });
  WriteSettingsFile(dir.File("tivro.dat"), Read(SampleBytes()));
  release.join();
  EXPECT_EQ(dir.Read("tivro.dat"), SampleBytes());

  // Here the lock is released after the save returns, so waiting cannot succeed and has to end by
  // itself.
  const int holder = ::open(dir.File("tivro.dat").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  EXPECT_EQ(ErrorOf([&] {
              // The record differs from the file's content, so a write in spite of the lock would
              // be seen below.
              WriteSettingsFile(dir.File("tivro.dat"), Read(SampleWith({{22, "X"}})));
            }),
            kPermissionDenied);
  ::close(holder);
  EXPECT_EQ(dir.Read("tivro.dat"), SampleBytes());
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"tivro.dat"});
}

// The access control list and the extended attributes stay with the file.
// The list is set by setfacl; the test skips where the file system has neither.
TEST(SettingsFileSave, KeepsTheAccessControlListAndExtendedAttributes) {
  ScratchDirectory dir;
  dir.Write("tivro.dat", "alt");
  const std::string file = dir.File("tivro.dat");
  fs::permissions(file, fs::perms(0640));
  // The length 4 covers "wert" without its closing NUL.
  if (::setxattr(file.c_str(), "user.tivro", "wert", 4, 0) != 0)
    GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
  // The user is given as a number, so no account with that number has to exist.
  const auto acl = testing::RunBuiltProgram("/usr/bin/setfacl", {"-m", "u:65534:rw", file});
  if (acl.status != 0) GTEST_SKIP() << "no access control lists here: " << acl.err;
  // Reads an attribute as raw bytes, and gives an empty text when it is missing or cannot be read.
  const auto Attribute = [&](const char* name) {
    std::string value(256, '\0');
    const ssize_t size = ::getxattr(file.c_str(), name, value.data(), value.size());
    value.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
    return value;
  };
  const std::string list = Attribute("system.posix_acl_access");
  // An empty list here would compare equal to a list lost in the save, and the test would prove
  // nothing.
  ASSERT_FALSE(list.empty());
  // Taken after setfacl, which widens the list's mask: the mask shows as the group bits, so 0640
  // has become 0660.
  const auto mode = fs::status(file).permissions();

  WriteSettingsFile(file, Read(SampleBytes()));
  EXPECT_EQ(dir.Read("tivro.dat"), SampleBytes());
  EXPECT_EQ(Attribute("user.tivro"), "wert");
  EXPECT_EQ(Attribute("system.posix_acl_access"), list);
  EXPECT_EQ(fs::status(file).permissions(), mode);
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"tivro.dat"});
}

// A read-only file is refused for everyone, root included: the write bits
// decide, not what the process may do. Whatever is no regular file is refused
// by the loader and the writer alike, without waiting for a FIFO's writer.
TEST(SettingsFileSave, NeverReplacesAReadOnlyFileOrWhatIsNoFile) {
  ScratchDirectory dir;
  dir.Write("tivro.dat", SampleBytes());
  fs::permissions(dir.Path() / "tivro.dat", fs::perms(0444));
  fs::create_directory(dir.Path() / "ordner.dat");
  ASSERT_EQ(::mkfifo(dir.File("fifo.dat").c_str(), 0644), 0);
  const testing::OwnPseudoTerminal device;
  fs::create_symlink(device.DevicePath(), dir.Path() / "device.dat");
  // Differs from the file's content, so that a write that should have been refused would show.
  const Settings record = Read(SampleWith({{22, "NEU"}}));
  EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(dir.File("tivro.dat"), record); }), kPermissionDenied);
  for (const char* name : {"ordner.dat", "fifo.dat", "device.dat"}) {
    SCOPED_TRACE(name);
    Settings loaded;
    EXPECT_EQ(ErrorOf([&] { ReadSettingsFile(dir.File(name), loaded); }), kPathFileAccessError);
    EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(dir.File(name), record); }), kPathFileAccessError);
  }
  // The directory is missing here, not just the file, so the save has nowhere to create one.
  EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(dir.File("weg/tivro.dat"), record); }), kFileNotFound);
  EXPECT_EQ(dir.Read("tivro.dat"), SampleBytes());
  EXPECT_TRUE(fs::is_directory(dir.Path() / "ordner.dat"));
  EXPECT_EQ(Entries(dir.Path()),
            (std::vector<std::string>{"device.dat", "fifo.dat", "ordner.dat", "tivro.dat"}));
}

// The loader reads a bounded start of any file: a sparse file of 1.5 GB
// gives no more than the bound.
TEST(SettingsFileLoad, ReadsNoMoreThanItsBoundOfAHugeFile) {
  ScratchDirectory dir;
  dir.Write("tivro.dat", SampleBytes());
  // 3 times 2^29 is 1,610,612,736 bytes. The part beyond the sample reads as zeros.
  fs::resize_file(dir.Path() / "tivro.dat", std::uintmax_t{3} << 29);
  EXPECT_EQ(os::ReadFileStart(dir.File("tivro.dat"), kDataFileReadLimit).size(),
            kDataFileReadLimit);
  Settings record;
  ReadSettingsFile(dir.File("tivro.dat"), record);
  EXPECT_EQ(SettingsBytes(record), SampleBytes());
}

}  // namespace
}  // namespace tivro
