/*
 * Edits one text setting in place. EditField picks the field by program.editRow; the editor then
 * takes one key at a time, sorts it into a class, applies it to the working copy in
 * program.editText and redraws. The setting itself changes only when the key loop has ended and
 * Store runs. The working state lives in the shared program object, so only one edit can be open
 * at a time.
 */
#include "screen/field_editor.h"

#include <array>
#include <cstdint>

#include "kit/key_wait.h"
#include "kit/mouse.h"
#include "kit/text_output.h"
#include "pc/current_machine.h"
#include "screen/form_focus.h"
#include "screen/setup_screen.h"
#include "settings/default_settings.h"
#include "settings/program_state.h"
#include "settings/shown_fields.h"

namespace tivro {
namespace {

constexpr std::string_view kCursorGlyph = "\xB1";
constexpr int kTextColour = 6;
constexpr int kCursorColour = 15;
const std::string kEscape = "\x1b";
const std::string kBackspace = "\b";
const std::string kEnter = "\r";

// In the order of editRow 1 to 9, from which EditableFieldOf takes the index; the ninth entry is
// form row 10. The accessors return references, so Store writes straight into the settings.
const std::array<EditableField, 9> kEditableFields = {{
    {1, 1, [](Settings& s) -> std::string& { return s.copyPath1(); }, kDefaultCopyPath1},
    {2, 2, [](Settings& s) -> std::string& { return s.copyPath2(); }, kDefaultCopyPath2},
    {3, 3, [](Settings& s) -> std::string& { return s.workDir(); }, kDefaultWorkDir},
    {4, 4, [](Settings& s) -> std::string& { return s.scannerName; }, kDefaultScannerName},
    {5, 5, [](Settings& s) -> std::string& { return s.scannerOptions; }, kDefaultScannerOptions},
    {6, 6, [](Settings& s) -> std::string& { return s.backupProgram; }, std::string_view{}},
    {7, 7, [](Settings& s) -> std::string& { return s.msbackupSetup; }, kDefaultMsbackupSetup},
    {8, 8, [](Settings& s) -> std::string& { return s.deleteBeforePacking; }, std::string_view{}},
    {10, 10, [](Settings& s) -> std::string& { return s.textHeaderName; }, std::nullopt},
}};

// The first n characters; none for a negative n.
std::string Left(const std::string& text, float n) {
  // A negative float has no defined conversion to size_t, so it must be caught first.
  if (n <= 0) return {};
  return text.substr(0, static_cast<std::size_t>(n));
}

// Polls keyboard and mouse until a key comes; the right button counts as ESC.
std::string WaitForEditKey() {
  return WaitForKey([](std::string& key) {
    MouseStatus(leftButton, middleButton, rightButton, program.pointerX, program.pointerY);
    if (rightButton == -1) key = kEscape;
  });
}

// The key must not be empty. An extended key is a zero byte and a scan code: zero and 77 give
// keyCode 0 and extKeyCode 77.
void SetKeyCodes(const std::string& key) {
  program.keyCode = static_cast<std::uint8_t>(key.front());
  program.extKeyCode = 0;
  if (program.keyCode == 0) program.extKeyCode = static_cast<std::uint8_t>(key.back());
}

enum class KeyClass { kAdd, kIgnore, kCancel, kEnterOrBackspace };

// Reads the codes SetKeyCodes left, so that must run first. It may rewrite the key: the right
// arrow (77) becomes a space, the left arrow (75) a backspace.
KeyClass Classify(std::string& key) {
  if (program.extKeyCode == 77 || program.keyCode == 32) {
    key = " ";
    return KeyClass::kAdd;
  }
  if (key == ":") return KeyClass::kAdd;
  if (program.extKeyCode == 75) key = kBackspace;
  // Both lie between * and z, so the range test below would let them in.
  if (key == "," || key == ";") return KeyClass::kIgnore;
  if (key == kEscape) return KeyClass::kCancel;
  if (key == kBackspace || key == kEnter) return KeyClass::kEnterOrBackspace;
  if (key < "*" || key > "z") return KeyClass::kIgnore;  // every extended key, too
  return KeyClass::kAdd;
}

class Editor {
 public:
  explicit Editor(const EditableField& field) : field_(field), row_(FormTextRow(field.formRow)) {}

  void Run() {
    std::string& value = field_.setting(settings);
    program.oldText = value;
    program.editText = value;
    DrawText(kLabelColumn, row_, 7, program.rowLabel[field_.label]);
    program.positionCounter = static_cast<float>(program.editText.size());
    DrawText(kValueColumn, row_, kTextColour, program.editText);
    ShowCaret(static_cast<int>(program.editText.size()));
    if (mousePresent == -1) MouseHide();
    while (!HandleKey()) {
    }
    Store();
  }

 private:
  // One key; true when the edit is over.
  bool HandleKey() {
    std::string& key = program.editKey;
    key = WaitForEditKey();
    SetKeyCodes(key);
    switch (Classify(key)) {
      case KeyClass::kIgnore:
        return false;
      case KeyClass::kCancel:
        program.editText = program.oldText;
        // Blanks go first, since the edited text and its caret may reach further than the old
        // text.
        DrawText(kValueColumn, row_, kTextColour, std::string(34, ' '));
        DrawText(kValueColumn, row_, kTextColour, program.editText);
        return true;
      case KeyClass::kAdd:
        AddCharacter(key);
        break;
      case KeyClass::kEnterOrBackspace:
        break;
    }
    // The added space wipes the caret. With a longer text Enter falls through and the edit goes
    // on.
    if (key == kEnter && program.editText.size() <= kMaximumFieldLength) {
      DrawText(kValueColumn, row_, kTextColour, program.editText + " ");
      return true;
    }
    if (key == kEnter && settings.soundSwitch != "ton=aus") pc::ThePc().Notes().NoteRefusal();
    if (key == kBackspace) DeleteCharacter();
    ShowState();
    return false;
  }

  // At the limit the new character replaces the last one.
  void AddCharacter(const std::string& key) {
    std::string& text = program.editText;
    text += key;
    // Taken before the cut: a 33-character text plus one gives 34, though only 33 characters stay.
    // DeleteCharacter's second step makes up for it.
    program.positionCounter = static_cast<float>(text.size());
    if (program.positionCounter >= kMaximumFieldLength) text = Left(text, 32) + key;
  }

  // Text longer than the limit (from the data file) loses two characters a time.
  void DeleteCharacter() {
    std::string& text = program.editText;
    float& position = program.positionCounter;
    if (text.size() == kMaximumFieldLength) DrawText(kValueColumn, row_, kTextColour, text + " ");
    position -= 1;
    // With 40 characters, still over the limit, the position goes to 39, the text is cut to 38 and
    // the position follows.
    if (position >= kMaximumFieldLength) {
      text = Left(text, position - 1);
      position -= 1;
    }
    // On an empty text the position falls below zero and nothing is cut; AddCharacter sets it
    // afresh from the length.
    if (position >= 0) text = Left(text, position);
  }

  void ShowState() {
    const std::string& text = program.editText;
    if (text.empty()) {
      DrawText(kValueColumn, row_, kCursorColour, std::string(kCursorGlyph) + " ");
      FocusOn(kValueColumn, row_);
      return;
    }
    // The two blanks cover a deleted character and the old caret; the new caret lands on the first
    // blank, so it must be drawn afterwards.
    DrawText(kValueColumn, row_, kTextColour, text + "  ");
    ShowCaret(static_cast<int>(text.size()));
  }

  // The cursor glyph after the first `length` characters; the user is there.
  void ShowCaret(int length) {
    DrawText(kValueColumn + static_cast<float>(length), row_, kCursorColour, kCursorGlyph);
    FocusOn(kValueColumn + length, row_);
  }

  // Runs after a cancel too, so an empty old value is replaced by its fallback as well.
  void Store() {
    std::string& value = field_.setting(settings);
    value = program.editText;
    if (!field_.fallback) {
      DrawText(kValueColumn, row_, kTextColour, value);
      return;
    }
    if (value.empty()) {
      value = *field_.fallback;
      DrawText(kValueColumn, row_, kTextColour, value);
    }
  }

  const EditableField& field_;
  int row_;
};

}  // namespace

const EditableField& EditableFieldOf(int editRow) {
  // Rows outside 1 to 9 throw std::out_of_range; row 0 turns into a huge index.
  return kEditableFields.at(static_cast<std::size_t>(editRow - 1));
}

// While the field is open a paste is typed into it; elsewhere it is refused.
void EditField() {
  // The destructor ends typing even when Run throws.
  struct Typing {
    Typing() { pc::ThePc().Notes().SetTyping(true); }
    ~Typing() { pc::ThePc().Notes().SetTyping(false); }
  } typing;
  Editor(EditableFieldOf(static_cast<int>(program.editRow))).Run();
}

}  // namespace tivro
