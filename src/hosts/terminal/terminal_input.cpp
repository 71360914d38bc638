#include "hosts/terminal/terminal_input.h"

#include <algorithm>
#include <stdexcept>

#include "base/cp437.h"
#include "hosts/terminal/terminal_keymap.h"
#include "hosts/terminal/terminal_kinds.h"

namespace tivro::terminal {
namespace {

// A sequence the terminal began comes whole, but over a slow connection in
// several parts: it may take this long before it counts as cut.
constexpr int kTerminalWaitMs = 1000;
constexpr long kLastCodepoint = 0x10ffff;
constexpr unsigned long kPrivate = static_cast<unsigned long>('?') << 8;

bool Within(long value, long low, long high) {
  return value >= low && value <= high;
}

// A modifier parameter: 1 + Shift 1, Alt 2, Ctrl 4, Meta 8; or left out.
bool ModifierParameter(const std::vector<long>& parameters, std::size_t index) {
  return parameters.size() <= index || parameters[index] == -1 || Within(parameters[index], 1, 16);
}

// The CSI forms libtermkey 0.22 decodes as keys, with the parameters it
// reads in range and present: cursor and function keys ("1;5A", "15;2~"),
// xterm's "27;mod;code~" (27 without its code would be read from nowhere)
// and "code;mod u". Anything else never reaches it.
bool KeyShaped(const Sequence& csi) {
  if (csi.intermediates == "[")
    return csi.final >= 'A' && csi.final <= 'E';  // the console's F1..F5
  if (csi.marker != 0 || !csi.intermediates.empty() || csi.subParameters) return false;
  const auto& p = csi.parameters;
  switch (csi.final) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'F':
    case 'H':
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
    case 'Z':
      if (p.size() > 2 || (!p.empty() && !Within(p[0], -1, 1))) return false;
      return ModifierParameter(p, 1);
    case '~':
      if (p.size() == 3)
        return p[0] == 27 && ModifierParameter(p, 1) && Within(p[2], 1, kLastCodepoint);
      return Within(p.size(), 1, 2) && Within(p[0], 0, 34) && p[0] != 27 && ModifierParameter(p, 1);
    case 'u':
      return Within(p.size(), 1, 2) && Within(p[0], 1, kLastCodepoint) && ModifierParameter(p, 1);
    default:
      return false;
  }
}

// SS3 finals libtermkey knows: cursor keys, F1..F4, the keypad.
bool KnownSs3(const Sequence& ss3) {
  if (ss3.bytes.size() != (ss3.alt ? 4u : 3u)) return false;  // no parameters
  const std::string_view known = "ABCDEFHPQRSZMXjklmnopqrstuvwxy";
  return known.find(ss3.final) != std::string_view::npos;
}

// A button code of a mouse report (SGR and X10 alike): the low bits name the
// button, 32 a move with it, 64 the wheel; 4, 8 and 16 are modifiers.
MouseReport MouseOf(long code, long column, long line, bool released) {
  MouseReport report;
  report.column = static_cast<int>(column);
  report.line = static_cast<int>(line);
  const long low = code & ~0x3cL;
  const bool moved = (code & 0x20) != 0;
  report.kind = moved ? MouseReport::Kind::kDrag : MouseReport::Kind::kPress;
  if (low <= 2) {
    report.button = static_cast<int>(low + 1);
  } else if (low >= 64 && low <= 67) {
    report.button = static_cast<int>(low - 64 + 4);
  } else if (low == 3 && !moved) {
    report.kind = MouseReport::Kind::kRelease;  // X10: a release, which button unsaid
  }
  if (released) report.kind = MouseReport::Kind::kRelease;
  return report;
}

std::optional<MouseReport> SgrMouse(const Sequence& csi) {
  const auto& p = csi.parameters;
  if (csi.marker != '<' || !csi.intermediates.empty() || csi.subParameters || p.size() != 3 ||
      (csi.final != 'M' && csi.final != 'm')) {
    return std::nullopt;
  }
  if (p[0] < 0 || p[1] < 1 || p[2] < 1) return std::nullopt;
  return MouseOf(p[0], p[1], p[2], csi.final == 'm');
}

// ESC [ M and three bytes, each its value plus 32.
std::optional<MouseReport> X10Mouse(const Sequence& report) {
  const std::string_view values = std::string_view(report.bytes).substr(report.bytes.size() - 3);
  const auto value = [&](int i) { return static_cast<unsigned char>(values[i]) - 32L; };
  if (value(0) < 0 || value(1) < 1 || value(2) < 1) return std::nullopt;
  return MouseOf(value(0), value(1), value(2), false);
}

std::optional<ModeReport> ModeReportOf(const Sequence& csi) {
  const auto& p = csi.parameters;
  if (csi.marker != '?' || csi.intermediates != "$" || csi.final != 'y' || p.size() != 2 ||
      csi.subParameters) {
    return std::nullopt;
  }
  if (!Within(p[0], 0, 99999) || !Within(p[1], 0, 4)) return std::nullopt;
  return ModeReport{static_cast<int>(p[0]), static_cast<int>(p[1])};
}

CsiReply ReplyOf(const Sequence& csi) {
  CsiReply reply;
  reply.command = static_cast<unsigned char>(csi.final) |
                  static_cast<unsigned long>(static_cast<unsigned char>(csi.marker)) << 8;
  if (!csi.intermediates.empty()) {
    reply.command |= static_cast<unsigned long>(static_cast<unsigned char>(csi.intermediates[0]))
                     << 16;
  }
  reply.arguments = csi.parameters;
  return reply;
}

// Every field libtermkey set, checked before anything reads it.
bool WhollyKnown(const TermKeyKey& key) {
  switch (key.type) {
    case TERMKEY_TYPE_UNICODE:
      return key.code.codepoint >= 0 && key.code.codepoint <= kLastCodepoint;
    case TERMKEY_TYPE_FUNCTION:
      return key.code.number >= 1 && key.code.number <= 72;
    case TERMKEY_TYPE_KEYSYM:
      return key.code.sym > TERMKEY_SYM_UNKNOWN && key.code.sym < TERMKEY_N_SYMS;
    default:
      return false;
  }
}

// Some terminal descriptions name "\e[<" as their mouse key; it would take
// the SGR reports. Mouse reports are read here, never by libtermkey.
const char* WithoutMouseKey(const char* name, const char* value, void*) {
  return std::string_view(name) == "key_mouse" ? nullptr : value;
}

}  // namespace

bool IsAnswer(const TerminalEvent& event) {
  return std::holds_alternative<ModeReport>(event) || std::holds_alternative<CsiReply>(event) ||
         std::holds_alternative<DcsReply>(event) || std::holds_alternative<StringReply>(event);
}

bool IsPrimaryAttributes(const TerminalEvent& event) {
  const auto* reply = std::get_if<CsiReply>(&event);
  return reply != nullptr && reply->command == (kPrivate | 'c');
}

TerminalInput::TerminalInput(const std::string& term, bool utf8, bool metaBytes)
    : utf8_(utf8), numbering_(TraitsOf(KindFromTerm(term)).keys), scanner_(utf8, metaBytes) {
  const int flags = TERMKEY_FLAG_NOTERMIOS | TERMKEY_FLAG_CONVERTKP | TERMKEY_FLAG_NOSTART |
                    (utf8 ? TERMKEY_FLAG_UTF8 : TERMKEY_FLAG_RAW);
  termkey_ = termkey_new_abstract(term.empty() ? "xterm" : term.c_str(), flags);
  if (!termkey_) throw std::runtime_error("cannot set up the terminal's key decoder");
  termkey_hook_terminfo_getstr(termkey_, WithoutMouseKey, nullptr);
  termkey_start(termkey_);
  // DEL is Backspace on nearly every terminal; 0x08 is taken as Backspace too.
  termkey_set_canonflags(termkey_, termkey_get_canonflags(termkey_) | TERMKEY_CANON_DELBS);
}

TerminalInput::~TerminalInput() {
  termkey_destroy(termkey_);
}

void TerminalInput::Push(std::string_view bytes) {
  scanner_.Push(bytes);
}

std::optional<TerminalEvent> TerminalInput::Next(bool force) {
  Sequence sequence;
  while (decoded_.empty() && scanner_.Next(sequence, force)) Decode(sequence);
  if (decoded_.empty()) return std::nullopt;
  TerminalEvent event = std::move(decoded_.front());
  decoded_.pop_front();
  return event;
}

void TerminalInput::Decode(const Sequence& sequence) {
  switch (sequence.kind) {
    case Sequence::Kind::kCharacter:
      if (eighthBitAlt_ && utf8_) {
        std::size_t at = 0;
        const auto codepoint = DecodeUtf8(sequence.bytes, at);
        if (const auto alt = codepoint ? EighthBitAltKeyFor(*codepoint) : std::nullopt) {
          std::deque<TerminalEvent> typed;
          DecodeKey(sequence.bytes, typed);
          const auto* key = typed.empty() ? nullptr : std::get_if<pc::Key>(&typed.front());
          decoded_.push_back(AltOrCharacter{*alt, key ? std::optional(*key) : std::nullopt});
          return;
        }
      }
      DecodeKey(sequence.bytes, decoded_);
      return;
    case Sequence::Kind::kEscape:
      DecodeKey(sequence.bytes, decoded_);
      return;
    case Sequence::Kind::kSs3:
      if (KnownSs3(sequence)) DecodeKey(sequence.bytes, decoded_);
      return;
    case Sequence::Kind::kX10Mouse:
      if (auto report = X10Mouse(sequence)) decoded_.push_back(*report);
      return;
    case Sequence::Kind::kCsi:
      // An ESC just before a report (`alt`) is both: the Esc key, then the
      // report (no terminal sends Alt with a click so).
      if (auto report = SgrMouse(sequence)) {
        if (sequence.alt) DecodeKey("\x1b", decoded_);
        decoded_.push_back(*report);
      } else if (auto mode = ModeReportOf(sequence)) {
        decoded_.push_back(*mode);
      } else if (KeyShaped(sequence)) {
        DecodeKey(sequence.bytes, decoded_);
      } else {
        decoded_.push_back(ReplyOf(sequence));
        if (IsPrimaryAttributes(decoded_.back())) ++primaryAnswers_;
      }
      return;
    case Sequence::Kind::kString:
      if (sequence.marker == 'P') {
        decoded_.push_back(DcsReply{sequence.body});
      } else {
        decoded_.push_back(StringReply{sequence.marker, sequence.body});
      }
      return;
    case Sequence::Kind::kPaste:
      decoded_.push_back(KeysOfPaste(sequence.body));
      return;
  }
}

// The buffer is empty before each sequence and emptied after it, so that
// none ever fills it (256 bytes) and no key spans two sequences.
void TerminalInput::DecodeKey(std::string_view bytes, std::deque<TerminalEvent>& into) {
  termkey_push_bytes(termkey_, bytes.data(), bytes.size());
  for (;;) {
    TermKeyKey key{};
    TermKeyResult result = termkey_getkey(termkey_, &key);
    // The sequence is whole: what libtermkey still waits for is not coming.
    if (result == TERMKEY_RES_AGAIN) result = termkey_getkey_force(termkey_, &key);
    if (result != TERMKEY_RES_KEY) break;
    if (!WhollyKnown(key)) continue;
    if (const auto pcKey = BiosKeyFor(key, numbering_)) into.push_back(*pcKey);
  }
  // Anything libtermkey left is dropped with its sequence.
  TermKeyKey rest{};
  while (termkey_getkey_force(termkey_, &rest) == TERMKEY_RES_KEY) {
  }
}

// A paste types its characters only: its line ends, tabs and any escape
// sequence in it act as no key.
PastedKeys TerminalInput::KeysOfPaste(const std::string& text) {
  SequenceScanner characters(utf8_, false);
  characters.Push(text);
  PastedKeys pasted;
  std::deque<TerminalEvent> keys;
  Sequence piece;
  while (characters.Next(piece, true)) {
    if (piece.kind == Sequence::Kind::kCharacter) DecodeKey(piece.bytes, keys);
  }
  for (const auto& event : keys) {
    const auto* key = std::get_if<pc::Key>(&event);
    if (key != nullptr && key->character >= 0x20) pasted.keys.push_back(*key);
  }
  return pasted;
}

int TerminalInput::WaitMilliseconds() const {
  return scanner_.WaitsForTheTerminal() ? kTerminalWaitMs : termkey_get_waittime(termkey_);
}

}  // namespace tivro::terminal
