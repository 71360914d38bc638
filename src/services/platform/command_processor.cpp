// Placeholder, replaced by the real command processor.
#include "services/platform/command_processor.h"
namespace tivro::pc {
CommandLine ParseCommandLine(std::string_view) { return {}; }
std::optional<std::string> FindProgram(const std::string&, const std::string&) { return {}; }
int RunAndWait(const std::string&, const CommandLine&) { return 0; }
void RunInPlace(const std::string&, const CommandLine&) {}
int ExecuteCommand(Machine&, const CommandLine&, RunMode) { return 0; }
}  // namespace tivro::pc
