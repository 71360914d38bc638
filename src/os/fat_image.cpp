/*
 * Reads and replaces one file inside a disk image by running mtools commands as child processes.
 * Both directions first read the image's first 512 bytes to find where the FAT file system starts,
 * and put that offset into the image argument. A read takes what mcopy prints; a write goes
 * through a scratch file on the host, then a temporary name inside the image, then a move onto the
 * target. A command that fails becomes a run-time error under the number its caller passed.
 */
#include "os/fat_image.h"

#include <fmt/format.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/runtime_error.h"
#include "os/child_process.h"
#include "os/file_descriptor.h"
#include "os/stream_files.h"
#include "os/unique_names.h"

namespace tivro::os {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSector = 512;
// Four entries of 16 bytes from 446 end at 510, where the two signature bytes start, so one
// 512-byte sector holds them all.
constexpr std::size_t kPartitionTable = 0x1BE;
constexpr std::size_t kPartitionEntry = 16;

unsigned Byte(std::string_view bytes, std::size_t at) {
  // A plain char may be signed; without the cast a byte such as 0xEB would turn negative and spoil
  // the comparisons and shifts. The index is not checked, so callers pass a full sector.
  return static_cast<unsigned char>(bytes[at]);
}
std::uint32_t Little32(std::string_view bytes, std::size_t at) {
  // The lowest byte comes first: 3F 00 00 00 gives 63.
  return Byte(bytes, at) | Byte(bytes, at + 1) << 8 | Byte(bytes, at + 2) << 16 |
         static_cast<std::uint32_t>(Byte(bytes, at + 3)) << 24;
}

// A boot sector whose BIOS parameter block describes a FAT file system.
bool IsFatBootSector(std::string_view sector) {
  const unsigned jump = Byte(sector, 0);
  if (jump != 0xEB && jump != 0xE9) return false;
  const unsigned bytesPerSector = Byte(sector, 11) | Byte(sector, 12) << 8;
  const unsigned sectorsPerCluster = Byte(sector, 13);
  const unsigned fats = Byte(sector, 16);
  // A power of two shares no bit with its predecessor: 8 & 7 is 0, while 6 & 5 is 4. Zero would
  // pass that test too, so it is excluded first.
  const bool powerOfTwo =
      sectorsPerCluster != 0 && (sectorsPerCluster & (sectorsPerCluster - 1)) == 0;
  return (bytesPerSector == 512 || bytesPerSector == 1024 || bytesPerSector == 2048 ||
          bytesPerSector == 4096) &&
         powerOfTwo && (fats == 1 || fats == 2);
}

bool IsFatPartitionType(unsigned type) {
  constexpr std::array<unsigned, 6> kFatTypes = {0x01, 0x04, 0x06, 0x0B, 0x0C, 0x0E};
  for (const unsigned fat : kFatTypes) {
    if (type == fat) return true;
  }
  return false;
}

std::string FirstSectorOf(const std::string& image) {
  std::error_code error;
  if (!fs::exists(image, error)) RaiseError(kPathNotFound, "no disk image " + image);
  if (!fs::is_regular_file(image, error)) {
    RaiseError(kPathFileAccessError, image + " is no disk image file");
  }
  std::ifstream in(image, std::ios::binary);
  std::string sector(kSector, '\0');
  in.read(sector.data(), static_cast<std::streamsize>(sector.size()));
  // A short read sets the fail bit, so a file of 511 bytes stops here and callers get exactly 512.
  if (!in) RaiseError(kBadFileMode, image + " is too short for a disk image");
  return sector;
}

// mtools' name for the image with its file system's start.
std::string MtoolsImage(const ImageFile& file) {
  const std::uint64_t start = FatStart(FirstSectorOf(file.image));
  // A partition that starts at sector 63 gives "disk.img@@32256"; offset 0 needs no suffix.
  return start == 0 ? file.image : fmt::format("{}@@{}", file.image, start);
}

const std::vector<std::string> kMtoolsEnvironment = {
    // Images made by other tools may have a geometry mtools doubts.
    "MTOOLS_SKIP_CHECK=1",
};

// Runs an mtools command on the image; its complaint, if it fails, is the
// error's detail under `number`.
CapturedRun Mtools(const std::vector<std::string>& arguments, int number,
                   std::size_t outputLimit = 0) {
  CapturedRun run = RunCapturing(arguments, kMtoolsEnvironment, outputLimit);
  // A run whose output was cut at the limit is handed back even with a non-zero exit code; the
  // caller has to look at outputCut itself.
  if (run.exitCode != 0 && !run.outputCut) {
    std::string why = run.errors;
    while (!why.empty() && (why.back() == '\n' || why.back() == '\r')) why.pop_back();
    // The final line ends are gone by now, so only inner ones become ';' and the detail stays on
    // one line: "a\nb\n" reads "a;b".
    for (char& c : why) {
      if (c == '\n') c = ';';
    }
    RaiseError(number, why.empty() ? arguments[0] + " failed" : why);
  }
  return run;
}

// A private directory for the copy that mtools takes from; removed with it.
class ScratchCopy {
 public:
  explicit ScratchCopy(std::string_view bytes) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = fmt::format("{}/{}", tmp != nullptr && *tmp != '\0' ? tmp : "/tmp",
                                      UniqueNamePattern("tivro-image."));
    // mkdtemp writes the name it chose into the pattern, so the directory's name is taken only
    // after the call.
    if (::mkdtemp(pattern.data()) == nullptr) RaiseErrno(errno, "a temporary directory");
    directory_ = pattern;
    path_ = directory_ + "/data";
    std::ofstream out(path_, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings a failed write to light before mcopy reads the copy.
    if (!out.flush()) RaiseError(kDeviceIoError, "a temporary copy");
  }
  // A second owner would remove the directory while the first still uses it.
  ScratchCopy(const ScratchCopy&) = delete;
  ScratchCopy& operator=(const ScratchCopy&) = delete;
  ~ScratchCopy() {
    // With an error code a failed removal is ignored instead of thrown from a destructor.
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string directory_;
  std::string path_;
};

}  // namespace

std::optional<ImageFile> ImageFileOf(const std::string& name) {
  const std::size_t mark = name.find("::");
  if (mark == std::string::npos || mark == 0) return std::nullopt;
  std::error_code error;
  if (fs::exists(name, error)) return std::nullopt;
  // "dos.img::DIR\X.DAT" becomes "dos.img" and "/DIR/X.DAT"; with nothing after the mark the path
  // is "/".
  std::string dosPath = name.substr(mark + 2);
  for (char& c : dosPath) {
    if (c == '\\') c = '/';
  }
  if (!dosPath.starts_with('/')) dosPath.insert(0, "/");
  return ImageFile{name.substr(0, mark), dosPath};
}

std::uint64_t FatStart(std::string_view firstSector) {
  if (firstSector.size() < kSector) RaiseError(kBadFileMode, "no boot sector");
  // Tested before the 55 AA signature, because a FAT boot sector commonly ends in the same two
  // bytes and would otherwise be read as a partition table.
  if (IsFatBootSector(firstSector)) return 0;
  const bool bootRecord = Byte(firstSector, 510) == 0x55 && Byte(firstSector, 511) == 0xAA;
  if (bootRecord) {
    for (std::size_t entry = 0; entry < 4; ++entry) {
      const std::size_t at = kPartitionTable + entry * kPartitionEntry;
      const std::uint32_t first = Little32(firstSector, at + 8);
      // A first sector of 0 would point back at the boot record itself, so such an entry is passed
      // over.
      if (IsFatPartitionType(Byte(firstSector, at + 4)) && first != 0) {
        // Widened before the multiplication: sector 8388608 gives 4294967296, which 32 bits cannot
        // hold.
        return std::uint64_t{first} * kSector;
      }
    }
  }
  RaiseError(kBadFileMode, "not a FAT disk image (no FAT boot sector, no FAT partition)");
}

std::string ImageTemporaryPath(const std::string& dosPath) {
  const std::size_t slash = dosPath.rfind('/');
  const std::string name = dosPath.substr(slash + 1);
  // Without a dot find returns npos and the minimum is 8, so "/A/LONGFILENAME" gives
  // "/A/LONGFILE.$$$". A name that begins with a dot leaves an empty stem, hence the fixed one
  // below.
  const std::string stem = name.substr(0, std::min<std::size_t>(name.find('.'), 8));
  return dosPath.substr(0, slash + 1) + (stem.empty() ? "TIVRO" : stem) + ".$$$";
}

std::string ReadImageFile(const ImageFile& file, std::size_t limit) {
  const std::string image = MtoolsImage(file);
  // One byte more than the limit is let through to tell a full file from an oversized one: with a
  // limit of 100, 100 bytes pass and 101 are refused.
  CapturedRun run =
      Mtools({"mcopy", "-n", "-i", image, "::" + file.dosPath, "-"}, kFileNotFound, limit + 1);
  if (run.outputCut || run.output.size() > limit) throw InputTooLarge(limit);
  // A member of a local is not moved by a plain return, so the move is spelled out to spare a
  // copy.
  return std::move(run.output);
}

void WriteImageFile(const ImageFile& file, std::string_view bytes) {
  // The image is examined and the scratch copy made before the try block, so a failure in either
  // starts no clean-up inside the image.
  const std::string image = MtoolsImage(file);
  const std::string temporary = ImageTemporaryPath(file.dosPath);
  const ScratchCopy copy(bytes);
  try {
    Mtools({"mcopy", "-o", "-i", image, copy.Path(), "::" + temporary}, kDeviceIoError);
    // The old file is touched only here, once all the new bytes are in the image; "-D o" lets the
    // move overwrite it without a question.
    Mtools({"mmove", "-D", "o", "-i", image, "::" + temporary, "::" + file.dosPath},
           kDeviceIoError);
  } catch (const RunTimeError&) {
    // What a failed step left inside the image goes; the old file is as it was.
    RunCapturing({"mdel", "-i", image, "::" + temporary}, kMtoolsEnvironment, 0);
    // The first failure is what the caller sees: mdel's exit code is not looked at, so a temporary
    // that was never created does not replace it.
    throw;
  }
}

}  // namespace tivro::os
