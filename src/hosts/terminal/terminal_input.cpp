#include "hosts/terminal/terminal_input.h"

#include <termkey.h>

#include <stdexcept>

#include "hosts/terminal/terminal_keymap.h"
#include "hosts/terminal/terminal_kinds.h"

namespace tivro::terminal {
namespace {

// How many bytes the UTF-8 sequence led by `lead` has; 0 for no valid lead.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool Continues(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// A meta key's byte as the ESC prefix and the byte without its eighth bit.
void AppendMetaAsEscape(std::string& out, char byte) {
  out += '\x1b';
  out += static_cast<char>(byte & 0x7F);
}

std::optional<TerminalEvent> MouseEventOf(TermKey* termkey, const TermKeyKey& key) {
  TermKeyMouseEvent event = TERMKEY_MOUSE_UNKNOWN;
  MouseReport report;
  if (termkey_interpret_mouse(termkey, &key, &event, &report.button, &report.line,
                              &report.column) != TERMKEY_RES_KEY) {
    return std::nullopt;
  }
  switch (event) {
    case TERMKEY_MOUSE_PRESS:
      report.kind = MouseReport::Kind::kPress;
      break;
    case TERMKEY_MOUSE_DRAG:
      report.kind = MouseReport::Kind::kDrag;
      break;
    case TERMKEY_MOUSE_RELEASE:
      report.kind = MouseReport::Kind::kRelease;
      break;
    default:
      return std::nullopt;
  }
  return report;
}

// libtermkey 0.22 keeps a mode report's number in two bytes of the key and
// joins them as signed characters, which spoils modes such as 1016 whose low
// byte is above 127; the bytes are joined here as what they are.
ModeReport ModeReportOf(const TermKeyKey& key) {
  const auto byte = [&](int k) { return static_cast<unsigned char>(key.code.mouse[k]); };
  return ModeReport{byte(1) << 8 | byte(2), byte(3)};
}

std::optional<TerminalEvent> CsiReplyOf(TermKey* termkey, const TermKeyKey& key) {
  long arguments[16];
  std::size_t count = 16;
  CsiReply reply;
  if (termkey_interpret_csi(termkey, &key, arguments, &count, &reply.command) != TERMKEY_RES_KEY) {
    return std::nullopt;
  }
  reply.arguments.assign(arguments, arguments + count);
  return reply;
}

// Some terminal descriptions name "\e[<" as their mouse key; it would take
// the SGR reports for old-style ones. Without it libtermkey reads both forms.
const char* WithoutMouseKey(const char* name, const char* value, void*) {
  return std::string_view(name) == "key_mouse" ? nullptr : value;
}

}  // namespace

TerminalInput::TerminalInput(const std::string& term, bool utf8, bool metaBytes)
    : utf8_(utf8), metaBytes_(metaBytes), numbering_(TraitsOf(KindFromTerm(term)).keys) {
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
  const std::string pushed = WithMetaAsEscape(bytes);
  termkey_push_bytes(termkey_, pushed.data(), pushed.size());
}

// A terminal that sends Alt as the eighth bit (meta) sends bytes that begin
// no UTF-8 sequence; such a byte is the ESC prefix and the byte without it.
std::string TerminalInput::WithMetaAsEscape(std::string_view bytes) {
  std::string in = heldBytes_ + std::string(bytes);
  heldBytes_.clear();
  if (!utf8_ && !metaBytes_) return in;
  if (!utf8_) {
    std::string out;
    for (const char byte : in) {
      if (static_cast<unsigned char>(byte) >= 0x80) {
        AppendMetaAsEscape(out, byte);
      } else {
        out += byte;
      }
    }
    return out;
  }
  std::string out;
  std::size_t pos = 0;
  while (pos < in.size()) {
    const auto lead = static_cast<unsigned char>(in[pos]);
    const std::size_t length = Utf8Length(lead);
    std::size_t valid = 1;
    while (length > 1 && valid < length && pos + valid < in.size() &&
           Continues(static_cast<unsigned char>(in[pos + valid]))) {
      ++valid;
    }
    if (length > 1 && valid < length && pos + valid == in.size()) {
      heldBytes_ = in.substr(pos);  // the rest of it is still on its way
      break;
    }
    if (length == 0 || valid < length) {
      AppendMetaAsEscape(out, in[pos]);
      ++pos;
      continue;
    }
    out.append(in, pos, length);
    pos += length;
  }
  return out;
}

std::optional<TerminalEvent> TerminalInput::Next(bool force) {
  if (force && !heldBytes_.empty()) {
    // No more came: a lone lead byte was a meta key after all.
    std::string meta;
    for (const char byte : heldBytes_) AppendMetaAsEscape(meta, byte);
    heldBytes_.clear();
    termkey_push_bytes(termkey_, meta.data(), meta.size());
  }
  for (;;) {
    TermKeyKey key{};
    TermKeyResult result = termkey_getkey(termkey_, &key);
    if (result == TERMKEY_RES_AGAIN && force) result = termkey_getkey_force(termkey_, &key);
    incomplete_ = result == TERMKEY_RES_AGAIN;
    if (result != TERMKEY_RES_KEY) return std::nullopt;
    switch (key.type) {
      case TERMKEY_TYPE_MOUSE:
        if (auto event = MouseEventOf(termkey_, key)) return event;
        break;
      case TERMKEY_TYPE_MODEREPORT:
        return ModeReportOf(key);
      case TERMKEY_TYPE_UNKNOWN_CSI:
        if (auto event = CsiReplyOf(termkey_, key)) return event;
        break;
      case TERMKEY_TYPE_DCS:
        if (const char* text = nullptr;
            termkey_interpret_string(termkey_, &key, &text) == TERMKEY_RES_KEY && text) {
          return DcsReply{text};
        }
        break;
      default:
        if (const auto pcKey = BiosKeyFor(key, numbering_)) {
          return *pcKey;
        }
        break;
    }
  }
}

int TerminalInput::WaitMilliseconds() const {
  return termkey_get_waittime(termkey_);
}

}  // namespace tivro::terminal
