/*
 * Formats a terminal's capabilities as one readable line. CapabilitiesLine fills a single format
 * string, taking its words for colour depth and image protocol from two switch helpers that return
 * views of string literals, so the views stay valid after the call.
 */
#include "hosts/terminal/terminal_trace.h"

#include <fmt/format.h>

#include <string_view>

namespace tivro::terminal {
namespace {

std::string_view ColoursName(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::kTrueColour:
      return "true colour";
    case ColourDepth::k256:
      return "256 colours";
    // Leaves the switch for the shared return at the end, so a value outside the enumeration reads
    // as 16 colours too.
    case ColourDepth::k16:
      break;
    case ColourDepth::k8:
      return "8 colours";
    case ColourDepth::kNone:
      return "no colours";
  }
  return "16 colours";
}

std::string_view ProtocolName(PixelProtocol protocol) {
  switch (protocol) {
    case PixelProtocol::kSixel:
      return "sixel";
    case PixelProtocol::kKitty:
      return "kitty";
    case PixelProtocol::kIterm2:
      return "iTerm2";
    case PixelProtocol::kNone:
      break;
  }
  return "none";
}

}  // namespace

std::string CapabilitiesLine(const TerminalCapabilities& capabilities) {
  const TerminalCapabilities& c = capabilities;
  // Optional parts bring their own punctuation, so an empty version drops its comma as well. The
  // pixelMouse flag counts only where the traits report a mouse.
  return fmt::format(
      "terminal {} ({}{}{}): keys in {}, {}, images by {}, mouse reports in {}, text area {}x{} "
      "pixels; the screen shown as {}{}",
      c.term.empty() ? "(TERM unset)" : c.term, c.traits.name, c.version.empty() ? "" : ", ",
      c.version, c.utf8 ? "UTF-8" : "8 bits", ColoursName(c.colours), ProtocolName(c.protocol),
      !c.traits.mouse ? "none"
      : c.pixelMouse  ? "pixels"
                      : "cells",
      c.pixelWidth, c.pixelHeight, c.Way() == ShowingWay::kPixels ? "an image" : "cells",
      c.forcedWay.empty() ? "" : " (TIVRO_TERMINAL=" + c.forcedWay + ")");
}

}  // namespace tivro::terminal
