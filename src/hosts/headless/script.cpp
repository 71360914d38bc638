/*
 * Turns script text into a flat list of steps, and steps and keys back into script words.
 * ParseScript walks the text line by line and hands each line that holds a step to a Parser, which
 * appends what it makes to the shared list. The first bad line ends the parse with a ScriptError,
 * so the caller gets no partial list. KeyNamed and KeyName share the key table but spell the Alt,
 * ext and code forms separately, so a new form has to be added to both.
 */
#include "hosts/headless/script.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <charconv>

#include "base/cp437.h"
#include "pc/scan_codes.h"

namespace tivro::headless {
namespace {

struct NamedKey {
  std::string_view name;
  pc::Key key;
};

// One wheel step turns it at most this often.
constexpr int kMostWheelTurns = 100;

constexpr pc::Key Extended(int scan) {
  return {0, static_cast<std::uint8_t>(scan)};
}

// Normal keys carry their character, extended ones NUL and the scan code.
constexpr std::array<NamedKey, 27> kNamedKeys{{
    {"F1", Extended(pc::scan::kF1)},
    {"F2", Extended(pc::scan::kF1 + 1)},
    {"F3", Extended(pc::scan::kF1 + 2)},
    {"F4", Extended(pc::scan::kF1 + 3)},
    {"F5", Extended(pc::scan::kF1 + 4)},
    {"F6", Extended(pc::scan::kF1 + 5)},
    {"F7", Extended(pc::scan::kF1 + 6)},
    {"F8", Extended(pc::scan::kF1 + 7)},
    {"F9", Extended(pc::scan::kF1 + 8)},
    {"F10", Extended(pc::scan::kF1 + 9)},
    {"F11", Extended(pc::scan::kF11)},
    {"F12", Extended(pc::scan::kF12)},
    {"Esc", {27, pc::scan::kEsc}},
    {"Enter", {13, pc::scan::kEnter}},
    {"Backspace", {8, pc::scan::kBackspace}},
    {"Tab", {9, pc::scan::kTab}},
    {"Space", {32, pc::scan::kSpace}},
    {"Up", Extended(pc::scan::kUp)},
    {"Down", Extended(pc::scan::kDown)},
    {"Left", Extended(pc::scan::kLeft)},
    {"Right", Extended(pc::scan::kRight)},
    {"Home", Extended(pc::scan::kHome)},
    {"End", Extended(pc::scan::kEnd)},
    {"PgUp", Extended(pc::scan::kPgUp)},
    {"PgDn", Extended(pc::scan::kPgDn)},
    {"Insert", Extended(pc::scan::kInsert)},
    {"Delete", Extended(pc::scan::kDelete)},
}};

// Compares without regard to case. The casts matter: std::tolower is undefined for negative
// values, which bytes above 127 become where char is signed.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Blanks here include '\r'. Text of nothing else gives an empty view, which the callers test for
// before they use it.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The words are views into the text and last only as long as it does. A run of blanks separates
// once, so "10", three blanks and "20" give two words.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while ((pos = text.find_first_not_of(" \t", pos)) != std::string_view::npos) {
    // After the last word find_first_of gives npos; the minimum brings that back to the end of the
    // text.
    const auto end = std::min(text.find_first_of(" \t", pos), text.size());
    words.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

// The whole text must be the number: from_chars stops at the first foreign character, so "12a"
// leaves `end` short of the text and is refused. Empty text, a leading '+' and a value too large
// for int come back as errors before the range is looked at.
std::optional<int> Number(std::string_view text, int minimum, int maximum) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (value < minimum || value > maximum) return std::nullopt;
  return value;
}

// Reads the two numeric forms: "ext 72" gives character 0 with scan code 72, "code 200" gives
// character 200 with scan code 0. A code starts at 1, since character 0 belongs to the ext form.
std::optional<pc::Key> CodedKey(std::string_view name) {
  const auto words = Words(name);
  if (words.size() != 2) return std::nullopt;
  if (SameName(words[0], "ext")) {
    if (const auto scan = Number(words[1], 0, 255))
      return pc::Key{0, static_cast<std::uint8_t>(*scan)};
  } else if (SameName(words[0], "code")) {
    if (const auto code = Number(words[1], 1, 255))
      return pc::Key{static_cast<std::uint8_t>(*code), 0};
  }
  return std::nullopt;
}

// Takes exactly five characters, so "alt+c" gives 'C' - 'A' = 2, the third entry of kLetters. The
// range test keeps that index from 0 to 25.
std::optional<pc::Key> AltLetter(std::string_view name) {
  if (name.size() != 5 || !SameName(name.substr(0, 4), "Alt+")) return std::nullopt;
  const int letter = std::toupper(static_cast<unsigned char>(name[4]));
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  return pc::Key{0, pc::scan::kLetters[letter - 'A']};
}

// Reads a single line; ParseScript builds one for each, so that the steps and errors carry the
// right line number.
class Parser {
 public:
  explicit Parser(int line) : line_(line) {}

  // Appends the steps of one line that is neither blank nor a comment.
  void Parse(std::string_view text, std::vector<Step>& steps) {
    // Only the one blank after the command is dropped: "type", two blanks and "a" leave a blank
    // and "a" to be typed.
    const auto space = text.find_first_of(" \t");
    // Commands must match exactly in lower case, unlike the names of buttons and wheel directions.
    const std::string_view command = text.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? "" : text.substr(space + 1);
    // Taken before the split into words, because the blanks are part of what is typed.
    if (command == "type") return Type(rest, steps);
    const auto words = Words(rest);
    if (command == "key") return steps.push_back(KeyStep(Trim(rest)));
    if (command == "move") return steps.push_back(MoveStep(StepKind::kMove, words, 0));
    if (command == "click") return steps.push_back(MoveStep(StepKind::kClick, words, 1));
    if (command == "down") return steps.push_back(ButtonStep(StepKind::kDown, words));
    if (command == "up") return steps.push_back(ButtonStep(StepKind::kUp, words));
    if (command == "wait") return steps.push_back(WaitStep(words));
    if (command == "shot") return steps.push_back(ShotStep(Trim(rest)));
    if (command == "wheel") return steps.push_back(WheelStep(words));
    Fail(fmt::format("unknown step '{}'", command));
  }

 private:
  // Never returns. Button ends on it without a value, and others read their optional right after
  // the check that calls it.
  [[noreturn]] void Fail(const std::string& reason) const { throw ScriptError(line_, reason); }

  Step Make(StepKind kind) const {
    Step step;
    step.kind = kind;
    step.line = line_;
    return step;
  }

  void Type(std::string_view text, std::vector<Step>& steps) const {
    // Drops '\r' from the end. When there is nothing else, find_last_not_of gives npos, npos + 1
    // wraps to 0 and the text becomes empty.
    text = text.substr(0, text.find_last_not_of('\r') + 1);
    if (text.empty()) Fail("type needs a text");
    // Converting the whole text first makes a character of several UTF-8 bytes one key, and
    // refuses a bad line before any of its steps is added.
    const auto cp437 = Utf8ToCp437(text);
    if (!cp437) Fail("text is not UTF-8 or has a character outside code page 437");
    for (const char character : *cp437) {
      Step step = Make(StepKind::kKey);
      step.key = {static_cast<std::uint8_t>(character), 0};
      step.typed = true;
      steps.push_back(step);
    }
  }

  Step KeyStep(std::string_view name) const {
    if (name.empty()) Fail("key needs a name");
    Step step = Make(StepKind::kKey);
    const auto key = KeyNamed(name);
    if (!key) Fail(fmt::format("unknown key '{}'", name));
    step.key = *key;
    return step;
  }

  pc::MouseButtonBit Button(std::string_view name) const {
    if (SameName(name, "left")) return pc::kLeftButton;
    if (SameName(name, "right")) return pc::kRightButton;
    if (SameName(name, "middle")) return pc::kMiddleButton;
    Fail(fmt::format("unknown button '{}'", name));
  }

  // The limit itself is excluded: with 640, "639" passes and "640" is refused.
  int Coordinate(std::string_view text, int limit) const {
    const auto value = Number(text, 0, limit - 1);
    if (!value) Fail(fmt::format("'{}' is not a position from 0 to {}", text, limit - 1));
    return *value;
  }

  void Expect(const std::vector<std::string_view>& words, std::size_t count,
              std::string_view form) const {
    if (words.size() != count) Fail(fmt::format("expected {}", form));
  }

  // move X Y, or click BUTTON X Y when the position follows a button.
  Step MoveStep(StepKind kind, const std::vector<std::string_view>& words,
                std::size_t first) const {
    // `first` is the index of X: "click left 10 20" has first = 1, needs 1 + 2 = 3 words and finds
    // its position in words[1] and words[2]. The count has to be checked before the lines below
    // index the words.
    Expect(words, first + 2, first == 0 ? "move X Y" : "click BUTTON X Y");
    Step step = Make(kind);
    if (first > 0) step.button = Button(words[0]);
    step.x = Coordinate(words[first], 640);
    step.y = Coordinate(words[first + 1], 480);
    return step;
  }

  Step ButtonStep(StepKind kind, const std::vector<std::string_view>& words) const {
    Expect(words, 1, kind == StepKind::kDown ? "down BUTTON" : "up BUTTON");
    Step step = Make(kind);
    step.button = Button(words[0]);
    return step;
  }

  Step WaitStep(const std::vector<std::string_view>& words) const {
    Expect(words, 1, "wait MS");
    // The ceiling still fits an int, and with no negative values the cast below changes nothing.
    const auto milliseconds = Number(words[0], 0, 1 << 30);
    if (!milliseconds) Fail(fmt::format("'{}' is not a number of milliseconds", words[0]));
    Step step = Make(StepKind::kWait);
    step.milliseconds = static_cast<std::uint32_t>(*milliseconds);
    return step;
  }

  Step WheelStep(const std::vector<std::string_view>& words) const {
    if (words.empty() || words.size() > 2) Fail("expected wheel up|down [N]");
    Step step = Make(StepKind::kWheel);
    if (SameName(words[0], "up")) {
      step.wheelUp = true;
    } else if (!SameName(words[0], "down")) {
      Fail(fmt::format("unknown wheel direction '{}'", words[0]));
    }
    // One turn when no count is given. `turns` can be empty only after a second word was read, so
    // the message may use words[1].
    const auto turns = words.size() == 2 ? Number(words[1], 1, kMostWheelTurns) : 1;
    if (!turns)
      Fail(fmt::format("'{}' is not a number of turns from 1 to {}", words[1], kMostWheelTurns));
    step.turns = *turns;
    return step;
  }

  Step ShotStep(std::string_view file) const {
    if (file.empty()) Fail("shot needs a file name");
    Step step = Make(StepKind::kShot);
    // The name is the trimmed rest of the line, so it may hold blanks. It is copied because the
    // view points into the script text.
    step.file = std::string(file);
    return step;
  }

  int line_;
};

}  // namespace

ScriptError::ScriptError(int line, const std::string& reason)
    : std::runtime_error(fmt::format("line {}: {}", line, reason)), line_(line) {}

// Tries the table, then Alt letters, then ext and code, and last a single character. Case counts
// only in that last form: "esc" and "Esc" are one key, "a" and "A" are two.
std::optional<pc::Key> KeyNamed(std::string_view name) {
  for (const auto& named : kNamedKeys) {
    if (SameName(name, named.name)) return named.key;
  }
  if (const auto key = AltLetter(name)) return key;
  if (const auto key = CodedKey(name)) return key;
  const auto character = Utf8ToCp437(name);
  // One character is counted after the conversion, so a letter of two UTF-8 bytes passes. NUL is
  // refused, as it would leave character and scan code both 0.
  if (character && character->size() == 1 && (*character)[0] != '\0') {
    return pc::Key{static_cast<std::uint8_t>((*character)[0]), 0};
  }
  return std::nullopt;
}

// A table name needs both fields to match: character 13 with Enter's scan code is "Enter", but 13
// with scan code 0 becomes "code 13".
std::string KeyName(pc::Key key) {
  for (const auto& named : kNamedKeys) {
    if (named.key.character == key.character && named.key.scan == key.scan)
      return std::string(named.name);
  }
  if (key.Extended()) {
    // The reverse of AltLetter: a scan code found at index 2 gives "Alt+C", one found nowhere is
    // written as "ext N".
    for (std::size_t letter = 0; letter < pc::scan::kLetters.size(); ++letter) {
      if (pc::scan::kLetters[letter] == key.scan)
        return fmt::format("Alt+{}", static_cast<char>('A' + letter));
    }
    return fmt::format("ext {}", key.scan);
  }
  // A blank, a control character or one with a scan code has no name of its own.
  if (key.scan != 0 || key.character <= ' ' || key.character == 127)
    return fmt::format("code {}", key.character);
  return Cp437ToUtf8(std::string(1, static_cast<char>(key.character)));
}

namespace {

std::string_view ButtonName(pc::MouseButtonBit button) {
  switch (button) {
    case pc::kLeftButton:
      return "left";
    case pc::kRightButton:
      return "right";
    case pc::kMiddleButton:
      return "middle";
  }
  return "left";
}

}  // namespace

std::string StepText(const Step& step) {
  switch (step.kind) {
    case StepKind::kKey:
      // A typed control character cannot be shown as text, so character 7 becomes "key code 7",
      // which reads back as the same key. A typed blank gives "type" and two blanks, the separator
      // and the blank itself.
      if (step.typed && step.key.character >= ' ' && step.key.character != 127)
        return "type " + Cp437ToUtf8(std::string(1, static_cast<char>(step.key.character)));
      return "key " + KeyName(step.key);
    case StepKind::kMove:
      return fmt::format("move {} {}", step.x, step.y);
    case StepKind::kDown:
      return fmt::format("down {}", ButtonName(step.button));
    case StepKind::kUp:
      return fmt::format("up {}", ButtonName(step.button));
    case StepKind::kClick:
      return fmt::format("click {} {} {}", ButtonName(step.button), step.x, step.y);
    case StepKind::kWait:
      return fmt::format("wait {}", step.milliseconds);
    case StepKind::kShot:
      return "shot " + step.file;
    case StepKind::kWheel:
      // The count is written even when the script left it out: "wheel up" comes back as "wheel up
      // 1".
      return fmt::format("wheel {} {}", step.wheelUp ? "up" : "down", step.turns);
  }
  return {};
}

std::vector<Step> ParseScript(std::string_view text) {
  std::vector<Step> steps;
  int line = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    // A last line without a newline runs to the end of the text.
    const auto end = std::min(text.find('\n', start), text.size());
    // Counted before blank lines and comments are skipped, so the numbers match the script as an
    // editor shows it.
    ++line;
    const auto content = text.substr(start, end - start);
    const auto trimmed = Trim(content);
    if (!trimmed.empty() && trimmed.front() != '#') {
      // Passes the line from its first non-blank on but with its end untouched, because trailing
      // blanks belong to a `type` line.
      Parser(line).Parse(content.substr(content.find(trimmed.front())), steps);
    }
    start = end + 1;
  }
  return steps;
}

}  // namespace tivro::headless
