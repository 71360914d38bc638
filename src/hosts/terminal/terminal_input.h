// What the terminal sends, taken apart: keys as the PC keyboard BIOS would
// store them, mouse reports, pastes, and the answers to our queries. A
// scanner cuts the bytes into whole sequences first; libtermkey decodes only
// the ones of a key's shape, so nothing it cannot take reaches it.
#pragma once

#include <termkey.h>

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hosts/terminal/terminal_keymap.h"
#include "hosts/terminal/terminal_sequences.h"
#include "pc/keyboard_buffer.h"

namespace tivro::terminal {

struct MouseReport {
  enum class Kind { kPress, kDrag, kRelease };
  Kind kind = Kind::kPress;
  int button = 0;  // 1 left, 2 middle, 3 right, 4.. the wheel; 0 for a move without a button
  int column = 0;  // 1-based, in cells, or in pixels where the terminal reports pixels
  int line = 0;
};

// A DEC private mode's state (DECRPM): 1 set, 2 reset, 0 unknown to the terminal.
struct ModeReport {
  int mode = 0;
  int value = 0;
};

// Any other control sequence the terminal answered with (device attributes,
// window sizes): its final byte, with a leading '?', '>', '<' or '=' in bits
// 8..15 and its first intermediate byte in bits 16..23.
struct CsiReply {
  unsigned long command = 0;
  std::vector<long> arguments;  // -1 for one left empty
};

// A device control string the terminal answered with (its name, XTVERSION):
// what lies between ESC P and the string terminator.
struct DcsReply {
  std::string text;
};

// Any other control string (kitty's APC, an OSC colour): its introducer
// (']', '_', '^' or 'X') and its text.
struct StringReply {
  char introducer = 0;
  std::string text;
};

// What a bracketed paste typed: its characters as keys, without controls.
struct PastedKeys {
  std::vector<pc::Key> keys;
};

// A character 0x80 above a letter from a terminal whose Alt sets the eighth
// bit: Alt with the letter, or the character where one is typed (none where
// the screen cannot show it). Which, the screen decides.
struct AltOrCharacter {
  pc::Key alt;
  std::optional<pc::Key> character;
};

using TerminalEvent = std::variant<pc::Key, MouseReport, ModeReport, CsiReply, DcsReply,
                                   StringReply, PastedKeys, AltOrCharacter>;

// An answer to a query, never input of the user's.
bool IsAnswer(const TerminalEvent& event);
// The primary device attributes' answer, which ends every round of queries.
bool IsPrimaryAttributes(const TerminalEvent& event);

class TerminalInput {
 public:
  // `term` names the terminal type whose key sequences are known besides the
  // common ones; `utf8` says the terminal sends UTF-8; `metaBytes` that a
  // byte above 127 that is no character is Alt with the byte below it.
  TerminalInput(const std::string& term, bool utf8, bool metaBytes = false);
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;
  ~TerminalInput();
  // Function keys past F12 as the terminal, once it is known, numbers them.
  void SetNumbering(FunctionKeyNumbering numbering) { numbering_ = numbering; }
  // The terminal, once it is known, cannot send ESC for Alt: a typed
  // character 0x80 above a letter comes as AltOrCharacter (a paste's never).
  void SetEighthBitAlt(bool eighthBitAlt) { eighthBitAlt_ = eighthBitAlt; }

  // Takes every byte, in order, whatever the size.
  void Push(std::string_view bytes);
  // The next event; nothing when the bytes so far hold none. `force` takes a
  // sequence that may still be incomplete (a lone ESC) as what it is now.
  // Keys the PC keyboard has no code for, and malformed sequences, are passed over.
  std::optional<TerminalEvent> Next(bool force = false);
  // Whether bytes wait for more to decide (an ESC that may begin a sequence),
  // and how long to wait before forcing them.
  bool Incomplete() const { return scanner_.Incomplete(); }
  int WaitMilliseconds() const;
  // How many primary device attributes' answers came so far: each ends a
  // round of queries, whose other answers came before it.
  int PrimaryAttributesAnswers() const { return primaryAnswers_; }
  std::size_t SkippedBytes() const { return scanner_.Skipped(); }

 private:
  void Decode(const Sequence& sequence);
  // Hands one whole sequence of a key's shape to libtermkey.
  void DecodeKey(std::string_view bytes, std::deque<TerminalEvent>& into);
  PastedKeys KeysOfPaste(const std::string& text);

  TermKey* termkey_ = nullptr;
  bool utf8_ = true;
  bool eighthBitAlt_ = false;
  FunctionKeyNumbering numbering_;
  SequenceScanner scanner_;
  std::deque<TerminalEvent> decoded_;
  int primaryAnswers_ = 0;
};

}  // namespace tivro::terminal
