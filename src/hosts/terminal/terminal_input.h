// What the terminal sends, taken apart by libtermkey: keys as the PC keyboard
// BIOS would store them, SGR mouse reports, and the answers to our queries.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hosts/terminal/terminal_keymap.h"
#include "pc/keyboard_buffer.h"

namespace tivro::terminal {

struct MouseReport {
  enum class Kind { kPress, kDrag, kRelease };
  Kind kind = Kind::kPress;
  int button = 0;  // 1 left, 2 middle, 3 right; 0 for a move without a button
  int column = 0;  // 1-based, in cells, or in pixels where the terminal reports pixels
  int line = 0;
};

// A DEC private mode's state (DECRPM): 1 set, 2 reset, 0 unknown to the terminal.
struct ModeReport {
  int mode = 0;
  int value = 0;
};

// Any other control sequence the terminal answered with (device attributes,
// window sizes): its final byte, with a leading '?' or '>' in bits 8..15.
struct CsiReply {
  unsigned long command = 0;
  std::vector<long> arguments;
};

// A device control string the terminal answered with (its name, XTVERSION):
// what lies between ESC P and the string terminator.
struct DcsReply {
  std::string text;
};

using TerminalEvent = std::variant<pc::Key, MouseReport, ModeReport, CsiReply, DcsReply>;

class TerminalInput {
 public:
  // `term` names the terminal type whose key sequences are known besides the
  // common ones; `utf8` says the terminal sends UTF-8; `metaBytes` that a
  // byte above 127 is Alt with the byte below it (as in ASCII).
  TerminalInput(const std::string& term, bool utf8, bool metaBytes = false);
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;
  ~TerminalInput();
  // Function keys past F12 as the terminal, once it is known, numbers them.
  void SetNumbering(FunctionKeyNumbering numbering) { numbering_ = numbering; }

  void Push(std::string_view bytes);
  // The next event; nothing when the bytes so far hold none. `force` takes a
  // sequence that may still be incomplete (a lone ESC) as what it is now.
  // Keys the PC keyboard has no code for are passed over.
  std::optional<TerminalEvent> Next(bool force = false);
  // Whether bytes wait for more to decide (an ESC that may begin a sequence),
  // and how long to wait before forcing them.
  bool Incomplete() const { return incomplete_ || !heldBytes_.empty(); }
  int WaitMilliseconds() const;

 private:
  std::string WithMetaAsEscape(std::string_view bytes);

  TermKey* termkey_ = nullptr;
  bool utf8_ = true;
  bool metaBytes_ = false;
  FunctionKeyNumbering numbering_;
  bool incomplete_ = false;
  std::string heldBytes_;  // the start of a UTF-8 sequence that came cut
};

}  // namespace tivro::terminal
