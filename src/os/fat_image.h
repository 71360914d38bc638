// A data file inside a FAT disk image (a floppy, an unpartitioned image, or
// the first FAT partition of an MBR-partitioned hard disk), named as mtools
// names it: IMAGE::DOSPATH, for example dos.img::/TIVRO/TIVRO.DAT. It is read
// and written through Debian's mtools, so that the file system inside stays
// mtools' concern; a change goes to a copy beside the file in the image and is
// then renamed over it, so that a failure leaves the old file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tivro::os {

struct ImageFile {
  std::string image;    // the disk image on the host
  std::string dosPath;  // absolute inside it, with '/' between the names
  bool operator==(const ImageFile&) const = default;
};

// The image and the path inside it, where `name` has "::" after a non-empty
// image name and no file of that very name exists; else nothing.
std::optional<ImageFile> ImageFileOf(const std::string& name);

// Where the FAT file system starts in an image whose first sector is
// `firstSector` (512 bytes or more): 0 when that sector is a FAT boot sector,
// the first FAT partition's byte offset when it is a master boot record. An
// image that is neither is Bad file mode (54).
std::uint64_t FatStart(std::string_view firstSector);

// The file's bytes, at most `limit` (past it: InputTooLarge). A missing file
// is File not found (53); a missing or foreign image says why.
std::string ReadImageFile(const ImageFile& file, std::size_t limit);

// Gives the file in the image these bytes (a missing file is created). A
// caller that reads before it writes holds a SaveLock on the image around
// both, so that no other change of the image comes between.
void WriteImageFile(const ImageFile& file, std::string_view bytes);

// The temporary name in the image that a write goes through: the file's stem
// and ".$$$", beside it.
std::string ImageTemporaryPath(const std::string& dosPath);

}  // namespace tivro::os
