/*
 * Runs a state machine over the terminal's input, one byte at a time, and queues each piece as it
 * becomes whole. Push feeds Take, which hands the byte to the handler of the current state; the
 * piece under way grows in current_ until Emit queues it or Skip drops it and counts its bytes.
 * Both end in Restart, so the next piece begins from the ground state. Next hands out queued
 * pieces in order, and only when none is left and the caller forces it does Force settle what is
 * unfinished.
 */
#include "hosts/terminal/terminal_sequences.h"

#include <utility>

namespace tivro::terminal {
namespace {

constexpr unsigned char kEsc = 0x1b;
constexpr unsigned char kBel = 0x07;
constexpr unsigned char kCan = 0x18;
constexpr unsigned char kSub = 0x1a;
constexpr std::string_view kPasteEnd = "\x1b[201~";

// The paste and X10 states do not ask this, so there both bytes count as data.
bool Cancels(unsigned char byte) {
  return byte == kCan || byte == kSub;
}
bool ParameterByte(unsigned char byte) {
  return byte >= 0x30 && byte <= 0x3f;
}
bool IntermediateByte(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x2f;
}
// 0x7f is in none of the three classes, so a DEL inside a CSI aborts it and is then read as a
// character.
bool FinalByte(unsigned char byte) {
  return byte >= 0x40 && byte <= 0x7e;
}
bool StringIntroducer(unsigned char byte) {
  return byte == 'P' || byte == ']' || byte == '_' || byte == '^' || byte == 'X';
}

// How many continuation bytes a UTF-8 lead byte wants; 0 for no lead.
std::size_t ContinuationsAfter(unsigned char lead) {
  // 0xc0 and 0xc1 are left out because they could only begin overlong forms of ASCII, and 0xf5 and
  // above because they would pass U+10FFFF.
  if (lead >= 0xc2 && lead <= 0xdf) return 1;
  if (lead >= 0xe0 && lead <= 0xef) return 2;
  if (lead >= 0xf0 && lead <= 0xf4) return 3;
  return 0;
}

// The second byte's range excludes overlong forms, surrogates and code
// points past U+10FFFF.
bool Continues(const std::string& sofar, unsigned char byte) {
  if (sofar.size() == 1) {
    const auto lead = static_cast<unsigned char>(sofar[0]);
    if (lead == 0xe0) return byte >= 0xa0 && byte <= 0xbf;
    if (lead == 0xed) return byte >= 0x80 && byte <= 0x9f;
    if (lead == 0xf0) return byte >= 0x90 && byte <= 0xbf;
    if (lead == 0xf4) return byte >= 0x80 && byte <= 0x8f;
  }
  return byte >= 0x80 && byte <= 0xbf;
}

}  // namespace

void SequenceScanner::Push(std::string_view bytes) {
  for (const char byte : bytes) Take(static_cast<unsigned char>(byte));
}

bool SequenceScanner::Next(Sequence& into, bool force) {
  // Force may queue two pieces, or none if it skips what was begun; a second one stays in ready_
  // for the next call.
  if (ready_.empty() && force && Incomplete()) Force();
  if (ready_.empty()) return false;
  into = std::move(ready_.front());
  ready_.pop_front();
  return true;
}

bool SequenceScanner::WaitsForTheTerminal() const {
  // The length of ESC [ or ESC O, with one more ESC for Alt. Up to that length the bytes may still
  // be a typed Alt key, and Force reads them as one.
  const std::size_t introducer = current_.alt ? 3 : 2;
  switch (state_) {
    case State::kCsi:
    case State::kSs3:
      return current_.bytes.size() > introducer;
    case State::kString:
    case State::kStringEscape:
      return !current_.body.empty();
    case State::kX10:
    case State::kConsoleKey:
    case State::kPaste:
      return true;
    case State::kGround:
    case State::kEscape:
      return false;
  }
  return false;
}

void SequenceScanner::Take(unsigned char byte) {
  switch (state_) {
    case State::kGround:
      TakeGround(byte);
      break;
    case State::kEscape:
      TakeEscape(byte);
      break;
    case State::kCsi:
      TakeCsi(byte);
      break;
    case State::kSs3:
      TakeSs3(byte);
      break;
    case State::kX10:
      // The three bytes after ESC [ M may have any value, so they are counted and not classified:
      // 3 + 3 makes 6, or 7 with the extra ESC.
      current_.bytes += static_cast<char>(byte);
      if (current_.bytes.size() == (current_.alt ? 7u : 6u)) Emit(Sequence::Kind::kX10Mouse);
      break;
    case State::kConsoleKey:
      if (!FinalByte(byte)) {
        Abort(byte);
        break;
      }
      current_.bytes += static_cast<char>(byte);
      current_.final = static_cast<char>(byte);
      // The first '[' was taken as a final byte in FinishCsi; it is kept here as an intermediate
      // so that ESC [ [ A differs from ESC [ A.
      current_.intermediates = "[";
      Emit(Sequence::Kind::kCsi);
      break;
    case State::kString:
      TakeString(byte);
      break;
    case State::kStringEscape:
      TakeStringEscape(byte);
      break;
    case State::kPaste:
      TakePaste(byte);
      break;
  }
}

void SequenceScanner::Restart() {
  current_ = Sequence{};
  malformed_ = false;
  parameterStarted_ = false;
  state_ = State::kGround;
}

void SequenceScanner::Emit(Sequence::Kind kind) {
  current_.kind = kind;
  ready_.push_back(std::move(current_));
  // current_ has been moved from, so it must be set anew before another byte is added.
  Restart();
}

void SequenceScanner::Skip() {
  skipped_ += current_.bytes.size() + current_.body.size();
  Restart();
}

void SequenceScanner::Abort(unsigned char byte) {
  // Skip comes first because it returns to the ground state, where Take can read the byte as the
  // start of something new.
  Skip();
  if (Cancels(byte)) {
    ++skipped_;
    return;
  }
  Take(byte);
}

void SequenceScanner::TakeGround(unsigned char byte) {
  if (utf8Needed_ > 0) {
    if (Continues(pending_, byte)) {
      pending_ += static_cast<char>(byte);
      if (--utf8Needed_ == 0) FinishCharacter();
      return;
    }
    // The character was cut: its bytes are stray, and this one is read anew.
    const std::string cut = std::exchange(pending_, {});
    utf8Needed_ = 0;
    // With E2 82 and then 'A', the bytes E2 and 82 go through here as strays, and 'A' is read
    // below as a character of its own.
    for (const char stray : cut) TakeHighByte(static_cast<unsigned char>(stray), true);
  }
  if (byte == kEsc) {
    current_.bytes = "\x1b";
    state_ = State::kEscape;
    return;
  }
  if (byte < 0x80) {
    current_.bytes = std::string(1, static_cast<char>(byte));
    Emit(Sequence::Kind::kCharacter);
    return;
  }
  TakeHighByte(byte, false);
}

void SequenceScanner::TakeHighByte(unsigned char byte, bool stray) {
  stray = stray || (utf8_ && ContinuationsAfter(byte) == 0);
  if (utf8_ && !stray) {
    pending_ = std::string(1, static_cast<char>(byte));
    utf8Needed_ = ContinuationsAfter(byte);
    return;
  }
  if (metaBytes_) {
    // Clearing the eighth bit gives the key: 0xe1 becomes ESC and 0x61, Alt with 'a'.
    current_.bytes = {static_cast<char>(kEsc), static_cast<char>(byte & 0x7f)};
    Emit(Sequence::Kind::kEscape);
    return;
  }
  // In UTF-8 a stray byte, elsewhere a C1 control: neither types anything.
  if (utf8_ || byte < 0xa0) {
    ++skipped_;
    return;
  }
  current_.bytes = std::string(1, static_cast<char>(byte));
  Emit(Sequence::Kind::kCharacter);
}

void SequenceScanner::FinishCharacter() {
  // C1 controls (U+0080..U+009F) type nothing.
  if (pending_.size() == 2 && static_cast<unsigned char>(pending_[0]) == 0xc2 &&
      static_cast<unsigned char>(pending_[1]) < 0xa0) {
    skipped_ += 2;
    pending_.clear();
    return;
  }
  current_.bytes = std::exchange(pending_, {});
  Emit(Sequence::Kind::kCharacter);
}

void SequenceScanner::TakeEscape(unsigned char byte) {
  // Tested before the lone Esc is split off below, so that ESC ESC [ A stays one sequence with alt
  // set.
  if (byte == '[' || byte == 'O') {
    current_.bytes += static_cast<char>(byte);
    state_ = byte == '[' ? State::kCsi : State::kSs3;
    return;
  }
  if (Cancels(byte)) {
    Abort(byte);
    return;
  }
  if (current_.alt) {
    // ESC ESC and no sequence: the first is the Esc key on its own.
    Sequence lone;
    lone.kind = Sequence::Kind::kEscape;
    lone.bytes = "\x1b";
    // Queued directly and not through Emit, which would reset the state while the second ESC is
    // still being read. Of three ESC in a row, the first goes out here and the other two wait as a
    // new ESC ESC.
    ready_.push_back(std::move(lone));
    current_.alt = false;
    current_.bytes = "\x1b";
  }
  if (byte == kEsc) {
    current_.alt = true;
    current_.bytes = "\x1b\x1b";
    return;
  }
  if (StringIntroducer(byte)) {
    current_.bytes += static_cast<char>(byte);
    current_.marker = static_cast<char>(byte);
    state_ = State::kString;
    return;
  }
  if (byte < 0x80) {
    current_.bytes += static_cast<char>(byte);
    Emit(Sequence::Kind::kEscape);
    return;
  }
  // ESC before a character of the locale: the Esc key, then the character.
  Emit(Sequence::Kind::kEscape);
  Take(byte);
}

void SequenceScanner::TakeCsi(unsigned char byte) {
  if (FinalByte(byte)) {
    current_.bytes += static_cast<char>(byte);
    current_.final = static_cast<char>(byte);
    FinishCsi();
    return;
  }
  if (!ParameterByte(byte) && !IntermediateByte(byte)) {
    Abort(byte);
    return;
  }
  if (current_.bytes.size() >= kLongestSequence) {
    malformed_ = true;  // skipped whole once it ends
    // The state stays kCsi, so the rest up to the final byte is swallowed and not taken for typed
    // characters.
    ++skipped_;
    return;
  }
  current_.bytes += static_cast<char>(byte);
  if (IntermediateByte(byte)) {
    current_.intermediates += static_cast<char>(byte);
    return;
  }
  if (!current_.intermediates.empty()) {
    malformed_ = true;  // parameters come before intermediates
    return;
  }
  // Of the parameter bytes only '<', '=', '>' and '?' reach this far; digits, ':' and ';' lie
  // below them.
  if (byte >= '<') {
    // A private marker only before the first parameter.
    if (parameterStarted_ || current_.marker != 0) malformed_ = true;
    current_.marker = static_cast<char>(byte);
    return;
  }
  auto& parameters = current_.parameters;
  if (!parameterStarted_) {
    parameterStarted_ = true;
    // The first parameter exists only once a digit or separator comes: ESC [ A has none, while ESC
    // [ ; 5 H gives -1 and 5.
    parameters.push_back(-1);
  }
  if (byte == ';' || byte == ':') {
    // Both separators begin a new entry in the same flat list; 4:3 gives 4 and 3, and only this
    // flag tells it from 4;3.
    current_.subParameters = current_.subParameters || byte == ':';
    if (parameters.size() >= kMostParameters) {
      malformed_ = true;
      return;
    }
    parameters.push_back(-1);
    return;
  }
  long& value = parameters.back();
  const long digit = byte - '0';
  if (value < 0) value = 0;
  // Tested before multiplying, so the value cannot overflow even a 32-bit long. 99999999 followed
  // by 9 just fits as 999999999; 100000000 followed by any digit is malformed.
  if (value > (kLargestParameter - digit) / 10) {
    malformed_ = true;
    return;
  }
  value = value * 10 + digit;
}

void SequenceScanner::FinishCsi() {
  if (malformed_) {
    Skip();
    return;
  }
  const bool plain = current_.marker == 0 && current_.intermediates.empty();
  if (plain && current_.final == '~' && current_.parameters == std::vector<long>{200}) {
    // Drops the introducer, so the paste is emitted with its text in body and nothing in bytes.
    current_ = Sequence{};
    // The count still stands at the full length of the end marker after an earlier paste, and
    // would index past it if it were not reset.
    pasteEndMatched_ = 0;
    state_ = State::kPaste;
    return;
  }
  if (plain && current_.final == '[' && current_.parameters.empty()) {
    state_ = State::kConsoleKey;  // the Linux console's F1..F5: ESC [ [ A..E
    return;
  }
  if (plain && current_.final == 'M' && current_.parameters.empty()) {
    state_ = State::kX10;  // three bytes of button, column and line follow
    return;
  }
  Emit(Sequence::Kind::kCsi);
}

void SequenceScanner::TakeSs3(unsigned char byte) {
  if (FinalByte(byte)) {
    current_.bytes += static_cast<char>(byte);
    current_.final = static_cast<char>(byte);
    if (malformed_) {
      Skip();
      return;
    }
    Emit(Sequence::Kind::kSs3);
    return;
  }
  // Intermediates are not accepted here, unlike in a CSI: such a byte ends the sequence at once
  // and is read anew.
  if (!ParameterByte(byte) || current_.bytes.size() >= kLongestSequence) {
    Abort(byte);
    return;
  }
  // Parameters before an SS3 final are kept as bytes only: no key has them.
  current_.bytes += static_cast<char>(byte);
}

void SequenceScanner::TakeString(unsigned char byte) {
  if (byte == kEsc) {
    // The ESC is kept out of the body until the next byte tells whether it begins ST or another
    // sequence.
    state_ = State::kStringEscape;
    return;
  }
  if (byte == kBel) {
    if (malformed_) {
      Skip();
      return;
    }
    Emit(Sequence::Kind::kString);
    return;
  }
  if (Cancels(byte)) {
    Abort(byte);
    return;
  }
  if (current_.body.size() >= kLongestString) {
    malformed_ = true;  // a body cut short could be misread: the whole is skipped
    ++skipped_;
    return;
  }
  current_.body += static_cast<char>(byte);
}

void SequenceScanner::TakeStringEscape(unsigned char byte) {
  if (byte == '\\') {
    if (malformed_) {
      Skip();
      return;
    }
    Emit(Sequence::Kind::kString);
    return;
  }
  // Any other sequence ends the string unfinished; the ESC begins it.
  Skip();
  // Set after Skip, which clears current_. If an arrow key's ESC [ A cuts a string short, the
  // string is lost but the key still arrives whole.
  current_.bytes = "\x1b";
  state_ = State::kEscape;
  TakeEscape(byte);
}

void SequenceScanner::TakePaste(unsigned char byte) {
  std::string& body = current_.body;
  const auto add = [&](char c) {
    // Past the limit bytes are only counted, but the search for the end marker goes on, so the
    // paste still ends where it should.
    if (body.size() < kLongestPaste) {
      body += c;
    } else {
      ++skipped_;
    }
  };
  if (byte == static_cast<unsigned char>(kPasteEnd[pasteEndMatched_])) {
    if (++pasteEndMatched_ == kPasteEnd.size()) Emit(Sequence::Kind::kPaste);
    return;
  }
  // Bytes that matched the marker so far were held back from the body; they turn out to be text
  // and are added now.
  for (std::size_t i = 0; i < pasteEndMatched_; ++i) add(kPasteEnd[i]);
  // ESC occurs only at the start of the marker, so a failed match can begin again only at this
  // very byte. In ESC [ 2 ESC [ 201~ the first three bytes become text and the second ESC starts
  // the match that succeeds.
  pasteEndMatched_ = byte == kEsc ? 1 : 0;
  if (pasteEndMatched_ == 0) add(static_cast<char>(byte));
}

// No more came in the time a sequence may take: what was begun is taken as
// far as it goes.
void SequenceScanner::Force() {
  if (utf8Needed_ > 0) {
    const std::string cut = std::exchange(pending_, {});
    utf8Needed_ = 0;
    for (const char stray : cut) TakeHighByte(static_cast<unsigned char>(stray), true);
  }
  const std::string introducer = current_.alt ? "\x1b\x1b" : "\x1b";
  const auto escapeThen = [&](std::string_view rest) {
    // Restart clears alt, so it is read first; where it was set, the extra ESC goes out as an Esc
    // key of its own before the rest.
    const bool alt = current_.alt;
    Restart();
    if (alt) {
      current_.bytes = "\x1b";
      Emit(Sequence::Kind::kEscape);
    }
    current_.bytes = "\x1b" + std::string(rest);
    Emit(Sequence::Kind::kEscape);
  };
  switch (state_) {
    case State::kGround:
      break;
    case State::kEscape:
      escapeThen("");
      break;
    case State::kCsi:
    case State::kSs3:
      // ESC [ or ESC O alone: Alt with the key; more of a sequence is cut.
      if (current_.bytes.size() == introducer.size() + 1) {
        // substr makes a copy, which outlives the Restart inside escapeThen.
        escapeThen(current_.bytes.substr(introducer.size()));
      } else {
        Skip();
      }
      break;
    case State::kString:
    case State::kStringEscape:
      if (current_.body.empty() && !malformed_) {
        // Read before escapeThen resets the state. ESC P ESC with nothing after it becomes Alt
        // with 'P', then the Esc key.
        const bool escapeAfter = state_ == State::kStringEscape;
        escapeThen(std::string(1, current_.marker));
        if (escapeAfter) escapeThen("");
      } else {
        Skip();
      }
      break;
    case State::kPaste:
      // The paste's end was lost: what came of it is the paste.
      Emit(Sequence::Kind::kPaste);
      break;
    case State::kX10:
    case State::kConsoleKey:
      Skip();
      break;
  }
}

}  // namespace tivro::terminal
