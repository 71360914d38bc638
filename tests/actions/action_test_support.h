// Helpers of the action tests: the state a pass starts from, data files that
// differ from the defaults, and the event log read as the short milestones it
// records in order.
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "settings/default_settings.h"
#include "settings/program_state.h"
#include "settings/settings.h"
#include "support/front_end_run.h"
#include "support/sample_data_file.h"

namespace tivro::testing {

// The state an event-loop pass starts from without a run: fresh program and
// settings, with the three toggles each able to switch.
inline void ToggleableState() {
  program = ProgramState{};
  settings = Settings{};
  settings.afterCopyAction = kKeepSourceFile;
  settings.pathModeText = kWithPathStructure;
  settings.passwordModeText = kPackWithoutPassword;
}

// Every line the defaults set, holding something else, row F2 with 30
// characters. The sample holds the defaults themselves in these lines.
inline const DataLines& NotDefaults() {
  static const DataLines lines = {
      {10, "C:\\ARCHIV\\SICHERUNG\\WOCHE\\TAG1"},
      {11, "D:\\KOPIE\\"},
      {13, "E:\\ARBEIT\\"},
      {18, "WOCHE.SET"},
      {19, "Quelldatei l\x94schen"},
      {20, "MSBACKUP"},
      {22, "VSAFE"},
      {23, "/ALLE /NOMEM"},
      {24, "*.BAK"},
      {70, "KOPF.TXT"},
      {72, "Archiv mit Codewort sichern"},
      {73, "ari1"},
      {74, "ai1"},
      {76, " 0 "},
      {77, "Archivieren ohne Pfadstruktur"},
  };
  return lines;
}

// Every logged event but the mouse polls, as "kind" plus its main value:
// "mode graphics", "mouse 0", "run tl ...", "tone 100", "exit 0".
inline std::vector<std::string> Milestones(const FrontEndRun& run) {
  std::vector<std::string> milestones;
  std::istringstream lines(run.Log());
  for (std::string line; std::getline(lines, line);) {
    const auto event = nlohmann::json::parse(line);
    const std::string kind = event.value("ev", "");
    if (kind == "mode") milestones.push_back("mode " + event.value("mode", ""));
    if (kind == "mouse" && event.value("fn", 0) != 3) {
      milestones.push_back("mouse " + std::to_string(event.value("fn", 0)));
    }
    if (kind == "run" || kind == "handover")
      milestones.push_back(kind + " " + event.value("cmd", ""));
    if (kind == "tone") milestones.push_back("tone " + std::to_string(event.value("hz", 0)));
    if (kind == "exit") milestones.push_back("exit " + std::to_string(event.value("code", 0)));
    if (kind == "end") milestones.push_back("end " + event.value("reason", ""));
  }
  return milestones;
}

}  // namespace tivro::testing
