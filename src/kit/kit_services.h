// The few services the front end takes from its kits. Truth values are -1 and 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tivro {

// -1 when the display adapter is VGA class, else 0.
std::int16_t VgaPresent();
// The directory of the running executable, with a trailing '/', in code page
// 437 like every text of the front end (SystemPathToCp437).
std::string HomeDirectory();
// A path formed from the home directory, as the system names the file.
std::string SystemPath(std::string_view cp437);
// -1 when a directory search for the name finds an entry, else 0.
std::int16_t FileExists(std::string_view name);
// The entry such a search finds, as it is named on disk: the one to open and,
// on save, to replace.
std::optional<std::string> FoundFile(std::string_view name);
// Discards the keys typed ahead.
void FlushKeyboard();

}  // namespace tivro
