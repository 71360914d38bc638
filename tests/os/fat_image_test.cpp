/*
 * Checks how a FAT file system is found inside an image and how a file within an image is named.
 * FatStart gets handmade sectors and returns a byte offset; the name functions work on strings
 * alone.
 */
#include "os/fat_image.h"

#include <gtest/gtest.h>

#include <string>

#include "base/runtime_error.h"

namespace tivro::os {
namespace {

// A 512-byte sector with the given bytes set.
std::string Sector(std::initializer_list<std::pair<std::size_t, unsigned char>> bytes) {
  std::string sector(512, '\0');
  for (const auto& [at, value] : bytes) sector[at] = static_cast<char>(value);
  return sector;
}

const auto kFloppy = Sector(
    {{0, 0xEB}, {1, 0x3C}, {2, 0x90}, {12, 0x02}, {13, 1}, {16, 2}, {510, 0x55}, {511, 0xAA}});
// A master boot record: a Linux partition first, then FAT16 from sector 2048.
const auto kHardDisk = Sector({{0x1BE + 4, 0x83},
                               {0x1BE + 8, 0x3F},
                               {0x1CE + 4, 0x06},
                               {0x1CE + 9, 0x08},
                               {510, 0x55},
                               {511, 0xAA}});
// Has the same Linux entry as the disk above but no FAT entry after it, so it must be refused.
const auto kLinuxOnly = Sector({{0x1BE + 4, 0x83}, {0x1BE + 8, 0x3F}, {510, 0x55}, {511, 0xAA}});

TEST(FatImage, FindsTheFileSystemOfAFloppyAndOfTheFirstFatPartition) {
  EXPECT_EQ(FatStart(kFloppy), 0u);
  // The Linux entry is passed over; sector 2048 times 512 bytes gives the offset 1,048,576.
  EXPECT_EQ(FatStart(kHardDisk), 2048u * 512u);
  for (const std::string& foreign : {kLinuxOnly, Sector({}), std::string(100, '\xEB')}) {
    try {
      FatStart(foreign);
      ADD_FAILURE() << "a sector that is no FAT image was taken";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), kBadFileMode);
    }
  }
}

TEST(FatImage, NamesAFileInsideAnImageAsMtoolsDoes) {
  // The name splits at the double colon, backslashes turn into slashes and a missing leading slash
  // is added. With nothing before the colons there is no image.
  const struct {
    const char* name;
    std::optional<ImageFile> file;
  } cases[] = {
      {"dos.img::/TIVRO/TIVRO.DAT", ImageFile{"dos.img", "/TIVRO/TIVRO.DAT"}},
      {"dos.img::TIVRO.DAT", ImageFile{"dos.img", "/TIVRO.DAT"}},
      {"c.img::\\TIVRO\\TIVRO.DAT", ImageFile{"c.img", "/TIVRO/TIVRO.DAT"}},
      {"::/TIVRO.DAT", std::nullopt},
      {"tivro.dat", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ImageFileOf(c.name), c.file) << c.name;
  // The temporary file stays in the same folder, with its base name cut to eight characters:
  // LONGERNAME becomes LONGERNA.
  EXPECT_EQ(ImageTemporaryPath("/TIVRO/TIVRO.DAT"), "/TIVRO/TIVRO.$$$");
  EXPECT_EQ(ImageTemporaryPath("/LONGERNAME.DAT"), "/LONGERNA.$$$");
}

}  // namespace
}  // namespace tivro::os
