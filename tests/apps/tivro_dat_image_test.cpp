// tivro-dat on a data file inside a FAT disk image (IMAGE::DOSPATH), with the
// images made by Debian's dosfstools and filled by mtools, as a user of an
// emulator's disk images has them.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/environment_variable.h"
#include "support/run_program.h"
#include "support/sample_data_file.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Result = testing::ProgramResult;

// Asks the shell, whose "command -v" exits with 0 only when it finds the program on PATH.
bool Installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// The result is the raw value of std::system, not a plain exit status: 0 means the command ran and
// succeeded, and any other value is only good for telling that it did not.
int Shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}

Result TivroDat(const std::vector<std::string>& arguments) {
  return testing::RunBuiltProgram("tivro-dat", arguments);
}

// A floppy (the file system from the first sector on) or a hard disk with a
// master boot record whose second entry is the FAT partition, 1 MiB in.
enum class Layout { kFloppy, kHardDisk };

// One image layout to run the suite on; the name labels the parameter in messages and ends the
// test's name.
struct ImageCase {
  const char* name;
  Layout layout;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ImageCase; without it a failure would print the parameter as raw bytes.
void PrintTo(const ImageCase& image, std::ostream* out) {
  *out << image.name;
}

// Each test gets a new image that holds the sample as TIVRO/TIVRO.DAT. The mtools commands are
// told where the partition starts, while tivro-dat is given the bare image path and has to find
// the file system itself in both layouts.
class TivroDatImage : public ::testing::TestWithParam<ImageCase> {
 protected:
  void SetUp() override {
    // Skipping returns from SetUp and keeps the test body from running, so a machine without these
    // tools reports a skip and not a failure.
    for (const char* program : {"mkfs.fat", "mcopy", "mmd"}) {
      if (!Installed(program)) {
        GTEST_SKIP() << program << " is missing (Debian packages dosfstools and mtools)";
      }
    }
    data.Write("tivro.dat", testing::SampleBytes());
    if (GetParam().layout == Layout::kFloppy) {
      // -C creates the image file, here with 1440 blocks of 1 KiB, the size of a 3.5-inch floppy.
      ASSERT_EQ(Shell("mkfs.fat -C -n SUITE " + Image() + " 1440"), 0);
      mtoolsImage = Image();
    } else {
      MakeHardDisk();
      // The suffix is mtools' notation for a byte offset: 2048 sectors of 512 bytes are 1048576.
      mtoolsImage = Image() + "@@1048576";
    }
    // The directory has to exist before the file can be copied into it. MTOOLS_SKIP_CHECK turns
    // off mtools' own plausibility checks on the file system.
    ASSERT_EQ(Shell("MTOOLS_SKIP_CHECK=1 mmd -i " + mtoolsImage + " ::/TIVRO"), 0);
    ASSERT_EQ(Shell("MTOOLS_SKIP_CHECK=1 mcopy -i " + mtoolsImage + " " + data.File("tivro.dat") +
                    " ::/TIVRO/TIVRO.DAT"),
              0);
  }

  void MakeHardDisk() {
    std::string mbr(512, '\0');
    // Byte 4 is the partition type, bytes 8 to 11 the first sector and bytes 12 to 15 the sector
    // count, both little-endian: 00 08 gives 0x0800 = 2048 sectors, or 1 MiB, and 00 28 gives
    // 0x2800 = 10240 sectors, or 5 MiB.
    const unsigned char entry[16] = {0, 0, 0, 0, 0x06, 0, 0, 0, 0x00, 0x08, 0, 0, 0x00, 0x28, 0, 0};
    // The table starts at 0x1BE with 16 bytes an entry, so the second lies at 0x1CE; the first
    // stays zero, which marks it as unused.
    mbr.replace(0x1BE + 16, 16, reinterpret_cast<const char*>(entry), 16);  // the second entry
    // The signature 55 AA in the last two bytes marks the sector as a boot record.
    mbr[510] = '\x55';
    mbr[511] = '\xAA';
    data.Write("disk.img", mbr);
    // 6 MiB hold the 1 MiB before the partition and its 5 MiB. The file only grows, so the boot
    // record written above stays.
    std::filesystem::resize_file(Image(), 6u << 20);
    // The offset counts sectors and the size counts 1 KiB blocks: 5120 of them match the 10240
    // sectors in the partition entry.
    ASSERT_EQ(Shell("mkfs.fat --offset 2048 " + Image() + " 5120"), 0);
  }

  std::string Image() const { return data.File("disk.img"); }
  std::string DataFile() const { return Image() + "::/TIVRO/TIVRO.DAT"; }
  std::string ImageBytes() const { return data.Read("disk.img"); }
  std::string Listing() const {
    const testing::ScratchDirectory listing;
    Shell("MTOOLS_SKIP_CHECK=1 mdir -b -i " + mtoolsImage + " ::/TIVRO > " + listing.File("out"));
    return listing.Read("out");
  }

  testing::ScratchDirectory data;
  // What mtools takes after -i: the image path, with the partition's offset added for the hard
  // disk.
  std::string mtoolsImage;
};

TEST_P(TivroDatImage, SetsAndGetsAFieldInsideTheImage) {
  // Only the first "=" parts name from value, so soundSwitch gets "TON=AUS", which reads back
  // lower-cased.
  const Result set = TivroDat({"set", DataFile(), "scannerName=F-PROT", "soundSwitch=TON=AUS"});
  ASSERT_EQ(set.status, 0) << set.err;
  const Result get = TivroDat({"get", DataFile(), "scannerName"});
  EXPECT_EQ(get.out, "F-PROT\n") << get.err;
  EXPECT_EQ(TivroDat({"get", DataFile(), "soundSwitch"}).out, "ton=aus\n");
  EXPECT_EQ(TivroDat({"check", DataFile()}).status, 0);
  // The change went through a copy renamed over the file: none is left.
  EXPECT_THAT(Listing(), Not(HasSubstr("$$$")));
  // A copy out of the image is the file the front end would load.
  ASSERT_EQ(TivroDat({"copy", DataFile(), data.File("out.dat")}).status, 0);
  EXPECT_EQ(TivroDat({"get", data.File("out.dat"), "scannerName"}).out, "F-PROT\n");
}

// The four cases fail at different depths: a value that is no number, a missing file, a missing
// directory and a missing image. One comparison at the end covers them all, since a write by any
// of them would remain in the bytes.
TEST_P(TivroDatImage, WhatFailsLeavesTheImageAsItWas) {
  const std::string before = ImageBytes();
  const struct {
    std::vector<std::string> arguments;
    const char* said;
  } cases[] = {
      {{"set", DataFile(), "keptNumber1=zwei"}, "refused"},
      {{"set", Image() + "::/TIVRO/NOPE.DAT", "scannerName=X"}, "not found"},
      {{"set", Image() + "::/NOPE/TIVRO.DAT", "scannerName=X"}, "not found"},
      {{"set", data.File("missing.img") + "::/TIVRO/TIVRO.DAT", "scannerName=X"}, "no disk image"},
  };
  for (const auto& c : cases) {
    const Result result = TivroDat(c.arguments);
    EXPECT_NE(result.status, 0) << c.arguments[1];
    EXPECT_THAT(result.err, HasSubstr(c.said)) << c.arguments[1];
  }
  EXPECT_EQ(ImageBytes(), before);
}

TEST_P(TivroDatImage, AWriteCutShortInsideTheImageLeavesTheOldFile) {
  // An mcopy that copies half of what it is given into the image and fails,
  // as a full disk or a killed copy would leave it.
  std::filesystem::create_directory(data.File("bin"));
  // The script cuts each argument that is a plain file outside the image to its first 1000 bytes.
  // It calls the real mcopy by its full path, as the bare name would find the script again, and
  // exits with 1 even when that copy succeeded.
  data.Write(
      "bin/mcopy",
      "#!/usr/bin/env python3\n"
      "import os, subprocess, sys\n"
      "args = sys.argv[1:]\n"
      "for i, a in enumerate(args):\n"
      "    if os.path.isfile(a) and '::' not in a and not a.endswith('.img') and '@@' not in a:\n"
      "        half = a + '.half'\n"
      "        open(half, 'wb').write(open(a, 'rb').read()[:1000])\n"
      "        args[i] = half\n"
      "real = '/usr/bin/mcopy'\n"
      "code = subprocess.call([real] + args)\n"
      "sys.exit(1 if code == 0 and any(a.endswith('.half') for a in args) else code)\n");
  std::filesystem::permissions(data.File("bin/mcopy"), std::filesystem::perms::owner_all);
  // The script's directory goes in front so that it is found before the real mcopy; the rest of
  // PATH must stay, for python3 and the other mtools.
  const testing::EnvironmentVariable path("PATH", data.File("bin") + ":" + std::getenv("PATH"));
  const Result set = TivroDat({"set", DataFile(), "scannerName=HALB"});
  EXPECT_NE(set.status, 0);
  const Result get = TivroDat({"get", DataFile(), "scannerName"});
  EXPECT_EQ(get.out, "SCAN\n") << get.err;
  EXPECT_THAT(Listing(), Not(HasSubstr("$$$")));
}

TEST_P(TivroDatImage, AnImageLockedByAnotherChangeFailsAndStaysAsItWas) {
  const std::string before = ImageBytes();
  // flock belongs to the open file description, so the lock held here also stands against a
  // program that opens the image for itself. A read-only descriptor is enough for an exclusive
  // lock.
  const int held = ::open(Image().c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const auto start = std::chrono::steady_clock::now();
  const Result set = TivroDat({"set", DataFile(), "scannerName=X"});
  const auto waited = std::chrono::steady_clock::now() - start;
  ::close(held);
  EXPECT_EQ(set.status, 1);
  EXPECT_THAT(set.err, HasSubstr("permission denied"));
  // The bound allows some waiting for the lock but fails a set that waits much longer before
  // giving up.
  EXPECT_LT(waited, std::chrono::seconds(20));
  EXPECT_EQ(ImageBytes(), before);
}

// The last argument names the tests after the case, ending in /Floppy and /HardDisk in place of a
// bare index.
INSTANTIATE_TEST_SUITE_P(Images, TivroDatImage,
                         ::testing::Values(ImageCase{"Floppy", Layout::kFloppy},
                                           ImageCase{"HardDisk", Layout::kHardDisk}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tivro
