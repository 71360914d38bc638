#include "hosts/terminal/terminal_capabilities.h"

#include <chafa.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <string_view>

#include "hosts/terminal/terminal_bounds.h"
#include "hosts/terminal/terminal_charset.h"
#include "hosts/terminal/terminal_description.h"
#include "hosts/terminal/terminal_modes.h"
#include "hosts/terminal/terminal_session.h"

namespace tivro::terminal {
namespace {

constexpr int kSixelAttribute = 4;  // in the primary device attributes
constexpr unsigned long kPrivate = static_cast<unsigned long>('?') << 8;
constexpr unsigned long kSecondary = static_cast<unsigned long>('>') << 8;
// Terminals of the VT220 class and later (62 and up) list their attributes
// after the class; older ones list options, where 4 means something else.
constexpr long kFirstClassWithAttributes = 62;
constexpr std::string_view kVersionReply = ">|";  // XTVERSION's answer begins so

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

std::vector<std::string> EnvironmentList(const EnvironmentLookup& lookup) {
  std::vector<std::string> list;
  for (const char* name : {"TERM", "COLORTERM", "TERM_PROGRAM", "TERM_PROGRAM_VERSION",
                           "LC_TERMINAL", "KITTY_WINDOW_ID", "KONSOLE_VERSION", "VTE_VERSION",
                           "WT_SESSION", "MLTERM", "TMUX", "STY", "WEZTERM_EXECUTABLE"}) {
    if (const char* value = lookup(name)) list.push_back(std::string(name) + "=" + value);
  }
  return list;
}

// Colours as the terminal type has them; direct colours only where the
// terminal says so (COLORTERM, or its description's RGB extension). Plain
// TERM=xterm gets 16: its entry names 8, but every terminal that says it is
// xterm (xterm itself, VTE, Konsole, PuTTY, ...) shows the bright ones.
ColourDepth DepthFor(const TerminalDescription& description, const char* colorterm,
                     const std::string& term) {
  const std::string said = colorterm ? Lowered(colorterm) : "";
  if (said == "truecolor" || said == "24bit" || description.directColour) {
    return ColourDepth::kTrueColour;
  }
  if (description.colours >= 256) return ColourDepth::k256;
  if (description.colours >= 16 || (term == "xterm" && description.colours == 8))
    return ColourDepth::k16;
  return ColourDepth::k8;
}

}  // namespace

// The first of the locale variables that is set names the locale; none at
// all is the C locale.
std::string LocaleCodesetFrom(const EnvironmentLookup& lookup) {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = lookup(name);
    if (value != nullptr && *value != '\0') return CodesetOfLocale(value);
  }
  return CodesetOfLocale("C");
}

ShowingWay TerminalCapabilities::Way() const {
  if (forcedWay == "cells") return ShowingWay::kCells;
  // Pixels only where the terminal shows images: else a blank screen.
  if (forcedWay == "pixels")
    return protocol != PixelProtocol::kNone ? ShowingWay::kPixels : ShowingWay::kCells;
  if (forcedWay == "text") return ShowingWay::kText;  // for a screen reader, asked for only
  const bool sized = pixelWidth > 0 && pixelHeight > 0;
  return protocol != PixelProtocol::kNone && sized ? ShowingWay::kPixels : ShowingWay::kCells;
}

bool TerminalCapabilities::AsksModes() const {
  if (features.queries) return *features.queries;
  return traits.modeQueries ||
         (kind == TerminalKind::kUnknown && deviceClass >= kFirstClassWithAttributes);
}

bool TerminalCapabilities::TurnOnMetaEscape() const {
  constexpr int kReset = 2;
  switch (traits.meta) {
    case MetaEscape::kTurnOn:
      return true;
    case MetaEscape::kAsk:
      return !metaEscapeState || *metaEscapeState == kReset;
    case MetaEscape::kLeave:
    case MetaEscape::kEighthBit:
      break;
  }
  return false;
}

void TerminalCapabilities::Identify(TerminalKind identified) {
  kind = features.kind.value_or(identified);
  traits = features.AppliedTo(TraitsOf(kind));
}

void TerminalCapabilities::TakeSize(const TerminalSize& size) {
  if (size.pixelWidth > 0 && size.pixelHeight > 0) {
    pixelWidth = size.pixelWidth;
    pixelHeight = size.pixelHeight;
  }
  if (!PlausibleTextArea(size.columns, size.rows, pixelWidth, pixelHeight)) {
    pixelWidth = 0;
    pixelHeight = 0;
  } else {
    cellWidth = pixelWidth / size.columns;
    cellHeight = pixelHeight / size.rows;
  }
  // libtermkey keeps a report's line in 10 bits: taller screens get cell reports.
  constexpr int kLargestReportedLine = 1023;
  pixelMouse = pixelMouse && cellWidth > 0 && cellHeight > 0 && pixelHeight <= kLargestReportedLine;
}

TerminalSize TerminalCapabilities::Believed(TerminalSize stated) const {
  const bool told =
      PlausibleTextArea(stated.columns, stated.rows, stated.pixelWidth, stated.pixelHeight);
  stated.columns = static_cast<int>(std::min<long>(stated.columns, kMostTerminalCells));
  stated.rows = static_cast<int>(std::min<long>(stated.rows, kMostTerminalCells));
  if (!told) {
    stated.pixelWidth = cellWidth * stated.columns;
    stated.pixelHeight = cellHeight * stated.rows;
  }
  if (!PlausibleTextArea(stated.columns, stated.rows, stated.pixelWidth, stated.pixelHeight)) {
    stated.pixelWidth = 0;
    stated.pixelHeight = 0;
  }
  return stated;
}

TerminalCapabilities CapabilitiesFromEnvironment(const EnvironmentLookup& lookup) {
  TerminalCapabilities capabilities;
  const char* term = lookup("TERM");
  capabilities.term = term ? term : "";
  capabilities.codeset = LocaleCodesetFrom(lookup);
  capabilities.utf8 = TerminalCharset(capabilities.codeset).Utf8();
  if (const char* forced = lookup("TIVRO_TERMINAL"); forced != nullptr && *forced != '\0') {
    const std::string_view way = forced;
    if (way == "cells" || way == "pixels" || way == "text") {
      capabilities.forcedWay = way;
    } else {
      capabilities.ignored = fmt::format("TIVRO_TERMINAL={} ignored: cells, pixels or text", way);
    }
  }
  capabilities.features = ParseTerminalFeatures(lookup("TIVRO_TERMINAL_FEATURES"));
  if (!capabilities.features.ignored.empty()) {
    if (!capabilities.ignored.empty()) capabilities.ignored += "; ";
    capabilities.ignored += fmt::format("TIVRO_TERMINAL_FEATURES: {} ignored (see tivroset(1))",
                                        capabilities.features.ignored);
  }
  capabilities.Identify(KindFromEnvironment(lookup));

  const std::vector<std::string> list = EnvironmentList(lookup);
  std::vector<gchar*> envp;
  for (const auto& entry : list) envp.push_back(const_cast<gchar*>(entry.c_str()));
  envp.push_back(nullptr);
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), envp.data());
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
    capabilities.protocol = PixelProtocol::kKitty;
  } else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) {
    capabilities.protocol = PixelProtocol::kIterm2;
  } else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
    capabilities.protocol = PixelProtocol::kSixel;
  }
  chafa_term_info_unref(info);
  const TerminalDescription description = DescriptionOf(capabilities.term);
  capabilities.cursorAddressing = description.cursorAddressing;
  capabilities.colours = DepthFor(description, lookup("COLORTERM"), capabilities.term);
  const char* noColour = lookup("NO_COLOR");
  capabilities.noColour = noColour != nullptr && *noColour != '\0';
  // Outside UTF-8 the blocks cannot be sent: the terminal's lines stand for
  // the edges the quadrants and half blocks draw.
  capabilities.lineDrawing = description.lineDrawing;
  return capabilities;
}

// Its secondary device attributes, its name and version (XTVERSION), and the
// primary device attributes.
std::string IdentityQueries() {
  return "\x1b[>c\x1b[>0q\x1b[c";
}

// Whether SGR pixel mode is known, whether Alt already sends ESC, the text
// area's size in pixels (also where the terminal shows images: a plain CSI
// that no parser shows), and the primary device attributes.
std::string CapabilityQueries(const TerminalCapabilities& capabilities) {
  std::string queries;
  if (capabilities.AsksModes()) {
    queries += fmt::format("\x1b[?{}$p", mode::kSgrPixelReports);
    if (capabilities.traits.meta == MetaEscape::kAsk) {
      queries += fmt::format("\x1b[?{}$p", mode::kMetaSendsEscape);
    }
  }
  if (capabilities.AsksModes() || capabilities.protocol != PixelProtocol::kNone) {
    queries += "\x1b[14t";
  }
  return queries.empty() ? queries : queries + "\x1b[c";
}

bool TakeAnswer(TerminalCapabilities& capabilities, const TerminalEvent& event) {
  if (const auto* mode = std::get_if<ModeReport>(&event)) {
    const bool known = mode->value == 1 || mode->value == 2;
    if (mode->mode == mode::kSgrPixelReports) capabilities.pixelMouse = known;
    if (mode->mode == mode::kMetaSendsEscape) capabilities.metaEscapeState = mode->value;
    return false;
  }
  if (const auto* string = std::get_if<DcsReply>(&event)) {
    const std::string_view text = string->text;
    if (text.substr(0, kVersionReply.size()) != kVersionReply) return false;
    capabilities.version = text.substr(kVersionReply.size());
    const TerminalKind kind = KindFromVersion(capabilities.version);
    if (kind != TerminalKind::kUnknown) capabilities.Identify(kind);
    return false;
  }
  const auto* reply = std::get_if<CsiReply>(&event);
  if (reply == nullptr) return false;
  const auto& arguments = reply->arguments;
  if (reply->command == 't' && arguments.size() >= 3 && arguments[0] == 4) {
    // A size past belief is no size: the screen goes in cells.
    if (!PlausiblePixels(arguments[2], arguments[1])) return false;
    if (capabilities.pixelHeight == 0) capabilities.pixelHeight = static_cast<int>(arguments[1]);
    if (capabilities.pixelWidth == 0) capabilities.pixelWidth = static_cast<int>(arguments[2]);
    return false;
  }
  if (reply->command == (kSecondary | 'c')) {
    // The name, where it came, says more than the number.
    const TerminalKind kind = KindFromSecondaryAttributes(arguments);
    if (kind != TerminalKind::kUnknown &&
        KindFromVersion(capabilities.version) == TerminalKind::kUnknown) {
      capabilities.Identify(kind);
    }
    return false;
  }
  if (reply->command != (kPrivate | 'c')) return false;
  capabilities.deviceClass = arguments.empty() ? 0 : arguments[0];
  const bool sixel =
      !arguments.empty() && arguments[0] >= kFirstClassWithAttributes &&
      std::find(arguments.begin() + 1, arguments.end(), kSixelAttribute) != arguments.end();
  if (sixel && capabilities.protocol == PixelProtocol::kNone) {
    capabilities.protocol = PixelProtocol::kSixel;
  }
  return true;
}

namespace {

// One round: the queries, then their answers until the last; false when
// the wait ended first.
bool Ask(const std::string& queries, TerminalCapabilities& capabilities, TerminalSession& session,
         TerminalInput& input, int timeoutMs, std::vector<TerminalEvent>& others) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  session.Write(queries);
  for (;;) {
    while (const auto event = input.Next()) {
      if (TakeAnswer(capabilities, *event)) return true;
      const bool answer = std::holds_alternative<ModeReport>(*event) ||
                          std::holds_alternative<CsiReply>(*event) ||
                          std::holds_alternative<DcsReply>(*event);
      if (!answer) others.push_back(*event);
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    std::string bytes;
    if (!session.Read(bytes, static_cast<int>(left.count()))) return false;
    input.Push(bytes);
  }
}

}  // namespace

QueriesAsked QueryTerminal(TerminalCapabilities& capabilities, TerminalSession& session,
                           TerminalInput& input, int timeoutMs) {
  QueriesAsked asked;
  asked.rounds = 1;
  // A terminal that did not answer the first round is asked nothing more.
  if (!Ask(IdentityQueries(), capabilities, session, input, timeoutMs, asked.others)) return asked;
  const std::string queries = CapabilityQueries(capabilities);
  if (queries.empty()) return asked;
  ++asked.rounds;
  Ask(queries, capabilities, session, input, timeoutMs, asked.others);
  return asked;
}

}  // namespace tivro::terminal
