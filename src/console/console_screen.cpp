#include "console/console_screen.h"

#include <vterm.h>

#include <algorithm>
#include <string>
#include <utility>

#include "base/cp437.h"
#include "console/cell_of_vterm.h"
#include "console/text_colours.h"

namespace tivro::console {
namespace {

ConsoleScreen& Of(void* user) {
  return *static_cast<ConsoleScreen*>(user);
}

int OnDamage(VTermRect rect, void* user) {
  Of(user).Damaged(rect.start_row, rect.end_row, rect.start_col, rect.end_col);
  return 1;
}

int OnMoveCursor(VTermPos position, VTermPos, int, void* user) {
  Of(user).CursorMoved(position.row, position.col);
  return 1;
}

int OnTermProperty(VTermProp property, VTermValue* value, void* user) {
  if (property == VTERM_PROP_CURSORVISIBLE) Of(user).CursorVisible(value->boolean != 0);
  if (property == VTERM_PROP_MOUSE) Of(user).MouseWanted(value->number != VTERM_PROP_MOUSE_NONE);
  return 1;
}

int OnBell(void* user) {
  Of(user).Rang();
  return 1;
}

void OnOutput(const char* bytes, std::size_t length, void* user) {
  Of(user).Send(std::string_view(bytes, length));
}

constexpr VTermScreenCallbacks kCallbacks = {
    .damage = OnDamage,
    .moverect = nullptr,
    .movecursor = OnMoveCursor,
    .settermprop = OnTermProperty,
    .bell = OnBell,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

VTermModifier ModifiersOf(const TerminalKey& key) {
  int modifiers = VTERM_MOD_NONE;
  if (key.shift) modifiers |= VTERM_MOD_SHIFT;
  if (key.ctrl) modifiers |= VTERM_MOD_CTRL;
  if (key.alt) modifiers |= VTERM_MOD_ALT;
  return static_cast<VTermModifier>(modifiers);
}

VTermKey VTermKeyOf(const TerminalKey& key) {
  using Name = TerminalKey::Name;
  switch (key.name) {
    case Name::kEnter:
      return VTERM_KEY_ENTER;
    case Name::kEscape:
      return VTERM_KEY_ESCAPE;
    case Name::kBackspace:
      return VTERM_KEY_BACKSPACE;
    case Name::kTab:
      return VTERM_KEY_TAB;
    case Name::kUp:
      return VTERM_KEY_UP;
    case Name::kDown:
      return VTERM_KEY_DOWN;
    case Name::kLeft:
      return VTERM_KEY_LEFT;
    case Name::kRight:
      return VTERM_KEY_RIGHT;
    case Name::kHome:
      return VTERM_KEY_HOME;
    case Name::kEnd:
      return VTERM_KEY_END;
    case Name::kPageUp:
      return VTERM_KEY_PAGEUP;
    case Name::kPageDown:
      return VTERM_KEY_PAGEDOWN;
    case Name::kInsert:
      return VTERM_KEY_INS;
    case Name::kDelete:
      return VTERM_KEY_DEL;
    case Name::kFunction:
      return static_cast<VTermKey>(VTERM_KEY_FUNCTION(key.function));
    case Name::kCharacter:
      break;
  }
  return VTERM_KEY_NONE;
}

// The escape sequence that paints one cell of the text screen as the
// program sees it: the attribute's colours by their ANSI numbers, bit 7 a
// bright background.
std::string PenFor(std::uint8_t attribute) {
  const int foreground = AnsiOfTextColour(attribute & 15);
  const int background = AnsiOfTextColour(attribute >> 4);
  return "\x1b[0;38;5;" + std::to_string(foreground) + ";48;5;" + std::to_string(background) + "m";
}

}  // namespace

ConsoleScreen::ConsoleScreen(std::function<void(std::string_view)> toProgram)
    : terminal_(vterm_new(kRows, kColumns)), toProgram_(std::move(toProgram)) {
  vterm_set_utf8(terminal_, 1);
  vterm_output_set_callback(terminal_, OnOutput, this);
  screen_ = vterm_obtain_screen(terminal_);
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

ConsoleScreen::~ConsoleScreen() {
  vterm_free(terminal_);
}

void ConsoleScreen::StartFrom(const pc::Vga& vga) {
  std::string paint;
  int pen = -1;
  const auto& cells = vga.TextScreen();
  for (int row = 0; row < kRows; ++row) {
    paint += "\x1b[" + std::to_string(row + 1) + "H";
    for (int column = 0; column < kColumns; ++column) {
      const pc::TextCell cell = cells[row * kColumns + column];
      if (cell.attribute != pen) paint += PenFor(cell.attribute);
      pen = cell.attribute;
      AppendUtf8(paint, Cp437GlyphCodepoint(cell.character));
    }
  }
  paint += "\x1b[0m\x1b[" + std::to_string(vga.CursorRow()) + ";" +
           std::to_string(vga.CursorColumn()) + "H";
  Write(paint);
}

void ConsoleScreen::Write(std::string_view bytes) {
  vterm_input_write(terminal_, bytes.data(), bytes.size());
}

void ConsoleScreen::Damaged(int startRow, int endRow, int startColumn, int endColumn) {
  firstRow_ = std::min(firstRow_, startRow);
  lastRow_ = std::max(lastRow_, endRow - 1);
  firstColumn_ = std::min(firstColumn_, startColumn);
  lastColumn_ = std::max(lastColumn_, endColumn - 1);
}

pc::TextCell ConsoleScreen::CellAt(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
  return TextCellOf(cell);
}

void ConsoleScreen::ShowOn(pc::Vga& vga) {
  vterm_screen_flush_damage(screen_);
  for (int row = firstRow_; row <= lastRow_; ++row) {
    for (int column = firstColumn_; column <= lastColumn_; ++column) {
      vga.SetTextCell(row, column, CellAt(row, column));
    }
  }
  firstRow_ = kRows;
  lastRow_ = -1;
  firstColumn_ = kColumns;
  lastColumn_ = -1;
  vga.Locate(cursorRow_ + 1, cursorColumn_ + 1);
  vga.ShowTextCursor(cursorVisible_);
}

int ConsoleScreen::TakeBells() {
  return std::exchange(bells_, 0);
}

void ConsoleScreen::Press(const TerminalKey& key) {
  if (key.name == TerminalKey::Name::kCharacter) {
    vterm_keyboard_unichar(terminal_, key.character, ModifiersOf(key));
  } else {
    vterm_keyboard_key(terminal_, VTermKeyOf(key), ModifiersOf(key));
  }
}

void ConsoleScreen::Type(std::string_view utf8) {
  Send(utf8);
}

// libvterm would report the mouse to a program that never asked for it.
void ConsoleScreen::Wheel(bool up, int row, int column) {
  MouseButton(up ? 4 : 5, true, row, column);
}

void ConsoleScreen::MouseMove(int row, int column) {
  if (mouseWanted_) vterm_mouse_move(terminal_, row, column, VTERM_MOD_NONE);
}

void ConsoleScreen::MouseButton(int button, bool down, int row, int column) {
  if (!mouseWanted_) return;
  vterm_mouse_move(terminal_, row, column, VTERM_MOD_NONE);
  vterm_mouse_button(terminal_, button, down, VTERM_MOD_NONE);
}

}  // namespace tivro::console
