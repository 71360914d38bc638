// The terminal emulator between a program and the text screen: libvterm
// takes the program's output apart and keeps its cells; changed cells go
// to the VGA text screen as characters of code page 437 with attributes.
// Keys are encoded by libvterm too, in the modes the program set.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/terminal_key.h"
#include "pc/vga.h"

struct VTerm;
struct VTermScreen;

namespace tivro::console {

class ConsoleScreen {
 public:
  static constexpr int kRows = pc::Vga::kTextRows;
  static constexpr int kColumns = pc::Vga::kTextColumns;

  // `toProgram` receives what the terminal sends: encoded keys and answers.
  explicit ConsoleScreen(std::function<void(std::string_view)> toProgram);
  ConsoleScreen(const ConsoleScreen&) = delete;
  ConsoleScreen& operator=(const ConsoleScreen&) = delete;
  ~ConsoleScreen();

  // The screen a program finds when it starts: the text screen's cells and
  // the cursor where it stands.
  void StartFrom(const pc::Vga& vga);
  // The program's output.
  void Write(std::string_view bytes);
  // Cells changed since the last call, and the cursor, onto the text screen.
  void ShowOn(pc::Vga& vga);
  // Bells rung since the last call.
  int TakeBells();

  void Press(const TerminalKey& key);
  void Type(std::string_view utf8);
  // A wheel turn over a cell, reported only where the program asked for the mouse.
  void Wheel(bool up, int row, int column);
  // The pointer onto a cell, and a button (1 left, 2 middle, 3 right) pressed
  // or let go there: reported in the program's mouse mode, or not at all.
  void MouseMove(int row, int column);
  void MouseButton(int button, bool down, int row, int column);

  // Callbacks of libvterm.
  void Damaged(int startRow, int endRow, int startColumn, int endColumn);
  void CursorMoved(int row, int column) {
    cursorRow_ = row;
    cursorColumn_ = column;
  }
  void CursorVisible(bool visible) { cursorVisible_ = visible; }
  void MouseWanted(bool wanted) { mouseWanted_ = wanted; }
  void Rang() { ++bells_; }
  void Send(std::string_view bytes) { toProgram_(bytes); }

 private:
  pc::TextCell CellAt(int row, int column) const;

  VTerm* terminal_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::function<void(std::string_view)> toProgram_;
  int firstRow_ = kRows;  // the changed rectangle, empty when first > last
  int lastRow_ = -1;
  int firstColumn_ = kColumns;
  int lastColumn_ = -1;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  bool cursorVisible_ = true;
  bool mouseWanted_ = false;
  int bells_ = 0;
};

}  // namespace tivro::console
