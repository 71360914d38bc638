// What the terminal can show: images (and by which protocol), how many
// colours, whether it reports mouse positions in pixels, and its pixel size.
// Detected from the environment (libchafa knows the terminals by their
// variables) and from the terminal's answers to a few queries.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hosts/terminal/cell_painter.h"
#include "hosts/terminal/cell_symbols.h"
#include "hosts/terminal/terminal_input.h"

namespace tivro::terminal {

class TerminalSession;

enum class ShowingWay { kCells, kPixels, kText };
enum class PixelProtocol { kNone, kSixel, kKitty, kIterm2 };

struct TerminalCapabilities {
  std::string term;               // TERM
  std::string codeset = "UTF-8";  // of the locale: what the terminal shows and sends
  bool utf8 = true;
  ColourDepth colours = ColourDepth::k16;
  bool cursorAddressing = false;  // the terminal type can place the cursor
  SymbolSet symbols = SymbolSet::kQuadrants;
  PixelProtocol protocol = PixelProtocol::kNone;
  // GNU screen holds a lone ESC back until the next key while any mouse
  // reports are on: there the Esc key matters more than the mouse.
  bool mouse = true;
  bool pixelMouse = false;  // SGR pixel mode (1016) is known to the terminal
  // Alt is to be made to send ESC before the key (mode 1036): the terminal
  // said the mode is off, or did not answer.
  bool turnOnMetaEscape = true;
  int pixelWidth = 0;  // of the text area; 0 when unknown
  int pixelHeight = 0;
  std::string forcedWay;  // TIVRO_TERMINAL: "cells", "pixels", "text" or empty
  std::string ignored;    // a note on a TIVRO_TERMINAL that is none of these

  ShowingWay Way() const;
};

using EnvironmentLookup = std::function<const char*(const char*)>;

// The codeset of the locale the variables name.
std::string LocaleCodesetFrom(const EnvironmentLookup& lookup);

// What the variables say; the pixel size is left to the queries.
TerminalCapabilities CapabilitiesFromEnvironment(const EnvironmentLookup& lookup);

// The queries sent to the terminal; its answers end with the one to the last
// (primary device attributes), which every terminal gives.
std::string CapabilityQueries();
// Takes in one event that came after the queries; true once the last answer is in.
bool TakeAnswer(TerminalCapabilities& capabilities, const TerminalEvent& event);

// Sends the queries and waits for the answers, at most `timeoutMs`. Events
// that were no answer (keys typed meanwhile) are handed back in order.
std::vector<TerminalEvent> QueryTerminal(TerminalCapabilities& capabilities,
                                         TerminalSession& session, TerminalInput& input,
                                         int timeoutMs);

}  // namespace tivro::terminal
