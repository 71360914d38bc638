// What a headless front-end run left in its event log and on its text screen,
// in the forms the frame's tests compare, and where the reviewed screens lie.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.h"
#include "support/front_end_run.h"

namespace tivro::testing {

// One field of every event of a kind, in the order logged.
template <typename T>
std::vector<T> Logged(const FrontEndRun& run, std::string_view kind, const char* field) {
  std::vector<T> values;
  for (const auto& event : run.Events(kind)) values.push_back(event[field].get<T>());
  return values;
}

inline std::vector<std::string> Printed(const FrontEndRun& run) {
  return Logged<std::string>(run, "print", "text");
}
inline std::vector<int> Errors(const FrontEndRun& run) {
  return Logged<int>(run, "error", "number");
}
inline std::vector<std::string> Modes(const FrontEndRun& run) {
  return Logged<std::string>(run, "mode", "mode");
}
inline std::vector<std::string> HandOvers(const FrontEndRun& run) {
  return Logged<std::string>(run, "handover", "cmd");
}

// Row r (1-based) of the text screen, without its trailing blanks.
inline std::string TextRow(pc::Machine& machine, int row) {
  std::string text;
  for (int column = 0; column < pc::Vga::kTextColumns; ++column) {
    text += static_cast<char>(
        machine.Video().TextScreen()[(row - 1) * pc::Vga::kTextColumns + column].character);
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The reviewed image of a front-end screen.
inline std::string ExpectedScreen(std::string_view name) {
  return std::string(TIVRO_TEST_DIR) + "/screen/expected/" + std::string(name) + ".png";
}

}  // namespace tivro::testing
