// What must hold for any text given as a runner script: it is read as steps
// or refused with a ScriptError naming a line of it, nothing else is thrown,
// and each step, written back as the event log writes it, reads as the same
// step again (a control character of a `type` line as the key it is).
#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "hosts/headless/script.h"

namespace tivro::fuzz {

inline std::string CheckScript(std::string_view text) {
  using namespace headless;
  std::vector<Step> steps;
  try {
    steps = ParseScript(text);
  } catch (const ScriptError& error) {
    if (error.Line() < 1) return "a refusal names no line";
    return {};
  } catch (const std::exception& error) {
    return std::string("not a script error: ") + error.what();
  }
  const auto fields = [](const Step& s) {
    return std::tuple(s.kind, s.key.character, s.key.scan, s.x, s.y, s.button, s.milliseconds,
                      s.file, s.wheelUp, s.turns);
  };
  for (const Step& step : steps) {
    const std::string written = StepText(step);
    try {
      const auto again = ParseScript(written);
      if (again.size() != 1 || fields(again[0]) != fields(step))
        return "written as '" + written + "' it reads as another step";
    } catch (const std::exception& error) {
      return "written as '" + written + "' it is refused: " + error.what();
    }
  }
  return {};
}

}  // namespace tivro::fuzz
