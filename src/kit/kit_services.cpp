/*
 * Thin functions that pass requests on to the current machine, the DOS file search or the code
 * page conversion. Yes-or-no answers become -1 or 0, and FileExists is FoundFile without the name.
 */
#include "kit/kit_services.h"

#include "base/cp437.h"
#include "os/dos_files.h"
#include "pc/current_machine.h"

namespace tivro {

std::int16_t VgaPresent() {
  return pc::ThePc().VgaPresent() ? -1 : 0;
}

std::string HomeDirectory() {
  return SystemPathToCp437(pc::ThePc().HomeDirectory());
}

std::string SystemPath(std::string_view cp437) {
  return Cp437ToSystemText(cp437);
}

std::int16_t FileExists(std::string_view name) {
  return FoundFile(name) ? -1 : 0;
}

std::optional<std::string> FoundFile(std::string_view name) {
  return os::FindFirst(name);
}

void FlushKeyboard() {
  pc::ThePc().FlushKeyboard();
}

}  // namespace tivro
