#include "frame/start.h"

#include <array>
#include <string>

#include "base/cp437.h"
#include "kit/kit_services.h"
#include "kit/mouse.h"
#include "pc/current_machine.h"
#include "screen/form_focus.h"
#include "settings/settings_reader.h"
#include "settings/unsaved_values.h"

namespace tivro {
namespace {

constexpr std::array<std::string_view, 14> kHelpTopics = {
    "382", "392", "397", "399", "403", "408", "414",
    "418", "425", "431", "437", "451", "455", "476",
};

std::string WithoutLeadingBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// The tail as the system passed it, in code page 437. The main program marks
// its start with the single byte 255, no UTF-8 at all; it stays that byte.
std::string CommandLineOf(const std::string& tail) {
  const std::string line = WithoutLeadingBlanks(tail);
  return line == kStartedByMainProgram ? line : SystemTextToCp437(line);
}

}  // namespace

Next StartFrontEnd() {
  pc::Machine& pc = pc::ThePc();
  program = ProgramState{};
  settings = Settings{};
  for (int k = 1; k <= 14; ++k)
    program.helpTopics[k] = kHelpTopics[static_cast<std::size_t>(k - 1)];
  // The machine starts in the 80-column text mode.
  mouseState = MouseState{};
  program.commandLine = CommandLineOf(pc.CommandTail());
  if (VgaPresent() == 0) {
    pc.ClearScreen();
    PrintMessage("\r\n\r\n" + std::string(kNoVgaMessage) + "\r\n");
    program.exitStatus = 1;  // no VGA: the front end could not run
    return Next::kEnd;
  }
  return Next::kLoadSettings;
}

Next LoadSettings() {
  pc::Machine& pc = pc::ThePc();
  const std::string path = DataFilePath();
  if (FileExists(path) == 0) {
    pc.ClearScreen();
    PrintMessage(std::string(kNoDataFileMessage) + "\r\n");
    program.exitStatus = 1;
    return Next::kEnd;
  }
  Settings loaded;
  ReadSettingsFile(path, loaded);
  Settings shown = loaded;
  // After a failed save: the file as it is now, and what the user typed over it.
  if (program.unsaved) PutBackUnsaved(program.asFiled, *program.unsaved, shown);
  program.unsaved.reset();
  program.asFiled = std::move(loaded);
  settings = std::move(shown);
  program.redrawMode = 0;
  pc.SetMode(pc::VideoMode::kGraphics);
  return Next::kDrawSetupScreen;
}

}  // namespace tivro
