// Reading the data file into a Settings record: the 78 fields in line order,
// each by its reading kind and with its processing on loading.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "settings/field_table.h"
#include "settings/settings.h"

namespace tivro {

inline constexpr std::string_view kDataFileName = "tivro.dat";

// What the reader did with one field, for diagnostics.
struct FieldTrace {
  int field = 0;          // 1..78
  std::string raw;        // the text as its reading kind took it, before processing
  std::string change;     // what the processing or the conversion changed; empty if nothing
  std::size_t begin = 0;  // offset where the read began
  std::size_t end = 0;    // offset where the next read begins
  int line = 0;           // the file line the read began on (lines end with CR)
  bool ownLine = false;   // began at a line start and took exactly that one line
};

struct LoadTrace {
  std::vector<FieldTrace> fields;  // the fields read, also those before a failure
};

// Reads the 78 fields from the bytes into the record, field by field. Too few
// fields raise Input past end (62); a number out of range raises Overflow (6).
void ReadSettings(std::string_view bytes, Settings& record, LoadTrace* trace = nullptr);

// Reads one field from text that should hold exactly that field and its line
// end; false when the read took less or more than the whole text.
bool ReadSingleField(std::string_view text, const FieldInfo& field, Settings& record);

// The on-disk entry a data-file path stands for: a name without wildcards is
// looked up case-insensitively, so that "TIVRO.DAT" is found; otherwise, or
// when nothing is found, the path itself.
std::string ResolveDataFile(const std::string& path);

// A data file is a few kilobytes, a field at most a megabyte or so; the
// loader reads no more than this of a file, whatever follows its lines, and
// tivro-dat takes no longer file. One bound for every program, the larger of
// the two they had: every file that one of them loaded still loads in both.
inline constexpr std::size_t kDataFileReadLimit = std::size_t{2} << 20;

// Reads the data file at the path (resolved as above), at most its first
// kDataFileReadLimit bytes. Failures raise run-time errors: File not found (53)
// when it is missing, 75 for a directory, a FIFO or a device.
void ReadSettingsFile(const std::string& path, Settings& record, LoadTrace* trace = nullptr);

// HomeDirectory followed by "tivro.dat", as the system names the file.
std::string DataFilePath();

// The lower-casing of the switches: A-Z and the code page 437 capitals.
std::string LowerCased(std::string_view cp437);

}  // namespace tivro
