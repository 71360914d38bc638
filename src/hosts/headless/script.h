// The input script of a headless run: one step a line, applied one at a time
// whenever the front end waits for input.
//
//   # comment            key NAME | key C     type TEXT
//   move X Y             down BUTTON          up BUTTON
//   click BUTTON X Y     wait MS              shot FILE
//   wheel up|down [N]    (N turns, 1 when not given)
//
// NAME: F1..F12, Esc, Enter, Backspace, Tab, Space, Left, Right, Up, Down, Home,
// End, PgUp, PgDn, Insert, Delete, Alt+A..Alt+Z, "ext N" (NUL and scan code N),
// "code N" (character N). BUTTON: left, right, middle.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keyboard_buffer.h"
#include "pc/mouse_driver.h"

namespace tivro::headless {

enum class StepKind { kKey, kMove, kDown, kUp, kClick, kWait, kShot, kWheel };

struct Step {
  StepKind kind = StepKind::kKey;
  int line = 0;  // where it stands in the script
  pc::Key key;
  int x = 0;
  int y = 0;
  pc::MouseButtonBit button = pc::kLeftButton;
  std::uint32_t milliseconds = 0;
  std::string file;
  bool wheelUp = false;
  int turns = 0;       // of the wheel
  bool typed = false;  // a key of a `type` line
};

// A line the script cannot hold; what() names the line and the reason.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& reason);
  int Line() const { return line_; }

 private:
  int line_;
};

// The key a name stands for, as the BIOS would store it.
std::optional<pc::Key> KeyNamed(std::string_view name);
// The name a script gives the key: KeyNamed(KeyName(key)) is the key.
std::string KeyName(pc::Key key);
// The step as a script line that makes it again (`type` once for each key
// of its line), for the event log.
std::string StepText(const Step& step);

// A `type` line becomes one key step per character.
std::vector<Step> ParseScript(std::string_view text);

}  // namespace tivro::headless
