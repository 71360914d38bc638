// Placeholder, replaced by the real file services.
#include "services/platform/dos_files.h"
namespace tivro::pc {
std::string ExecutableDirectory() { return "./"; }
std::optional<std::string> FindFirst(std::string_view) { return {}; }
bool DosNameMatches(std::string_view, std::string_view) { return false; }
}  // namespace tivro::pc
