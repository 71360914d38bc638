// What the terminal can show: images (and by which protocol), how many
// colours, whether it reports mouse positions in pixels, and its pixel size;
// which terminal it is and what that kind needs. Detected from the
// environment (libchafa knows the terminals by their variables) and from
// the terminal's answers to a few queries.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hosts/terminal/cell_painter.h"
#include "hosts/terminal/cell_symbols.h"
#include "hosts/terminal/terminal_charset.h"
#include "hosts/terminal/terminal_features.h"
#include "hosts/terminal/terminal_input.h"
#include "hosts/terminal/terminal_kinds.h"
#include "hosts/terminal/terminal_session.h"

namespace tivro::terminal {

enum class ShowingWay { kCells, kPixels, kText };
enum class PixelProtocol { kNone, kSixel, kKitty, kIterm2 };

struct TerminalCapabilities {
  std::string term;               // TERM
  std::string codeset = "UTF-8";  // of the locale: what the terminal shows and sends
  bool utf8 = true;
  ColourDepth colours = ColourDepth::k16;
  bool noColour = false;  // NO_COLOR: the user wants text without colours where it can go so
  bool cursorAddressing = false;  // the terminal type can place the cursor
  // Which terminal it is, and what that kind needs, with the user's word on it.
  TerminalKind kind = TerminalKind::kUnknown;
  TerminalTraits traits;
  TerminalFeatures features;   // TIVRO_TERMINAL_FEATURES
  std::string version;         // its name and version, as it answered XTVERSION
  long deviceClass = 0;        // the first primary device attribute; 0 without an answer
  LineDrawingSet lineDrawing;  // of the terminal type, for lines outside UTF-8
  PixelProtocol protocol = PixelProtocol::kNone;
  bool pixelMouse = false;             // SGR pixel mode (1016) is known to the terminal
  std::optional<int> metaEscapeState;  // mode 1036 as the terminal reported it
  int pixelWidth = 0;                  // of the text area; 0 when unknown
  int pixelHeight = 0;
  int cellWidth = 0;  // terminal pixels a cell, from the size at the start; 0 when unknown
  int cellHeight = 0;
  std::string forcedWay;  // TIVRO_TERMINAL: "cells", "pixels", "text" or empty
  std::string ignored;    // a note on what of TIVRO_TERMINAL(_FEATURES) is ignored

  ShowingWay Way() const;
  // Outside UTF-8 the blocks cannot be sent: the quadrants and half blocks
  // are drawn with the terminal's lines (charset_cells), the sextants too fine for them.
  SymbolSet Symbols() const {
    return utf8 || traits.symbols != SymbolSet::kSextants ? traits.symbols : SymbolSet::kQuadrants;
  }
  // Whether DECRQM and the size query are understood: the table says so, or
  // an unknown terminal says it is of the VT220 class or later, whose
  // sequences have intermediate bytes.
  bool AsksModes() const;
  // Whether Alt is to be made to send ESC before the key (mode 1036): the
  // kind needs it, or the terminal said the mode is off, or did not answer.
  // Only a mode that is off can be turned on: one that is on, or unknown to
  // the terminal (kitty, which sends ESC anyway), is left alone.
  bool TurnOnMetaEscape() const;
  // The terminal is of this kind, unless the user said which it is.
  void Identify(TerminalKind identified);
  // Takes in the size the terminal has at the start, after the answers: the
  // pseudo-terminal's pixels where it tells them, the cells' size, and pixel
  // reports only where they can be read.
  void TakeSize(const TerminalSize& size);
  // A size the terminal states, within belief: pixels past it unknown (or
  // as many as the cells' size makes), cells past it as many as believed.
  TerminalSize Believed(TerminalSize stated) const;
};

// The codeset of the locale the variables name.
std::string LocaleCodesetFrom(const EnvironmentLookup& lookup);

// What the variables say; the pixel size is left to the queries.
TerminalCapabilities CapabilitiesFromEnvironment(const EnvironmentLookup& lookup);

// The queries are asked in two rounds, each ending with the primary device
// attributes, which every terminal answers, last: first which terminal it
// is, in forms every parser passes over (a private marker, digits, a final
// byte); then, where the answers say it understands them, the modes' states
// and the text area's size.
std::string IdentityQueries();
std::string CapabilityQueries(const TerminalCapabilities& capabilities);  // empty: none
// Takes in one event that came after the queries; true once the last answer is in.
bool TakeAnswer(TerminalCapabilities& capabilities, const TerminalEvent& event);

// Sends the queries and waits for the answers, at most `timeoutMs` a round.
// Events that were no answer (keys typed meanwhile) are handed back in order.
struct QueriesAsked {
  std::vector<TerminalEvent> others;
  int rounds = 0;  // each ended by the primary device attributes
};
QueriesAsked QueryTerminal(TerminalCapabilities& capabilities, TerminalSession& session,
                           TerminalInput& input, int timeoutMs);

}  // namespace tivro::terminal
