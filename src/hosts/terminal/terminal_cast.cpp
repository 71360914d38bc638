#include "hosts/terminal/terminal_cast.h"

#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

namespace tivro::terminal {
namespace {

// What the terminal host sends first, but the alternate screen: the cursor
// hidden, no wrapping at the margin, the screen cleared.
constexpr std::string_view kStart = "\x1b[?25l\x1b[?7l\x1b[2J";

}  // namespace

TerminalCapabilities TerminalCast::ForCast(TerminalCapabilities capabilities) {
  // asciicast holds UTF-8; a locale's other character set is not the player's.
  capabilities.codeset = "UTF-8";
  capabilities.utf8 = true;
  capabilities.cursorAddressing = true;
  capabilities.protocol = PixelProtocol::kNone;
  if (capabilities.Way() == ShowingWay::kPixels) capabilities.forcedWay = "cells";
  return capabilities;
}

TerminalCast::TerminalCast(TerminalCapabilities capabilities)
    : capabilities_(ForCast(std::move(capabilities))), screen_(capabilities_) {
  nlohmann::ordered_json header;
  header["version"] = 2;
  header["width"] = kSize.columns;
  header["height"] = kSize.rows;
  header["env"]["TERM"] = capabilities_.term.empty() ? "xterm-256color" : capabilities_.term;
  lines_ = header.dump() + '\n';
}

void TerminalCast::Sample(pc::Machine& machine, std::uint64_t milliseconds) {
  std::string bytes = screen_.Update(machine.Video(), kSize, machine.Notes());
  if (!started_) {
    bytes.insert(0, kStart);
    started_ = true;
  }
  if (bytes.empty()) return;
  const nlohmann::json event = {static_cast<double>(milliseconds) / 1000.0, "o", bytes};
  lines_ += event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
}

std::string TerminalCast::Finish(pc::Machine& machine, std::uint64_t milliseconds) {
  Sample(machine, milliseconds);
  return std::move(lines_);
}

}  // namespace tivro::terminal
