// What the terminal sends, cut into whole pieces before anything reads
// them: one character, ESC with a key, a control sequence (CSI, SS3), a
// control string (DCS, OSC, APC, PM, SOS) or a bracketed paste. Every byte
// goes into exactly one piece or is skipped with the malformed piece it
// belongs to; each piece is bounded, whatever the terminal sends.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace tivro::terminal {

struct Sequence {
  enum class Kind {
    kCharacter,  // one byte below 0x80, or one whole character of the locale's encoding
    kEscape,     // ESC alone, or ESC and one byte: Alt with a key
    kCsi,        // ESC [ marker parameters intermediates final (the console's ESC [ [ A with '[' as
                 // intermediate)
    kSs3,        // ESC O final
    kX10Mouse,   // ESC [ M and three bytes (a mouse report without SGR)
    kString,     // ESC P, ], _, ^ or X, a body, and ST (or BEL)
    kPaste,      // what came between ESC [ 200 ~ and ESC [ 201 ~
  };
  Kind kind = Kind::kCharacter;
  std::string bytes;  // as it came (the paste's and a string's body only in `body`)
  bool alt = false;   // a CSI or SS3 after an ESC of its own: Alt with the key
  char marker = 0;    // a CSI's private marker ('<', '=', '>', '?'); a string's introducer
  std::vector<long> parameters;  // -1 for one left empty
  bool subParameters = false;    // a ':' among them
  std::string intermediates;
  char final = 0;
  std::string body;  // a string's or a paste's text
};

class SequenceScanner {
 public:
  static constexpr std::size_t kLongestSequence = 96;     // a longer CSI or SS3 is malformed
  static constexpr std::size_t kLongestString = 4096;     // of a control string's body
  static constexpr std::size_t kLongestPaste = 64 << 10;  // the rest of a longer paste is lost
  static constexpr std::size_t kMostParameters = 32;
  static constexpr long kLargestParameter = 999'999'999;

  // `utf8`: characters above 0x7F come as UTF-8; `metaBytes`: a byte with
  // the eighth bit set that is no character is Alt with the byte below it.
  SequenceScanner(bool utf8, bool metaBytes) : utf8_(utf8), metaBytes_(metaBytes) {}

  void Push(std::string_view bytes);
  // The next whole piece; `force` ends the one begun as what it is so far (a
  // lone ESC is the Esc key) when no more came in the time it may take.
  bool Next(Sequence& into, bool force);
  // Bytes wait for more to decide what they are.
  bool Incomplete() const { return state_ != State::kGround || !pending_.empty(); }
  // Whether what waits was begun by the terminal: the rest of a sequence, a
  // string or a paste, which no one types that fast. Its rest may take longer
  // to come than a key's (over a slow link); ESC, ESC [ and the like may be keys.
  bool WaitsForTheTerminal() const;
  // Bytes skipped as malformed or as a cut character, for the trace and the fuzzer.
  std::size_t Skipped() const { return skipped_; }

 private:
  enum class State {
    kGround,
    kEscape,
    kCsi,
    kSs3,
    kX10,
    kConsoleKey,
    kString,
    kStringEscape,
    kPaste
  };

  void Take(unsigned char byte);
  void TakeGround(unsigned char byte);
  void TakeEscape(unsigned char byte);
  void TakeCsi(unsigned char byte);
  void TakeSs3(unsigned char byte);
  void TakeString(unsigned char byte);
  void TakeStringEscape(unsigned char byte);
  void TakePaste(unsigned char byte);
  // `stray`: known to begin no character (a cut one's bytes).
  void TakeHighByte(unsigned char byte, bool stray);
  void FinishCharacter();
  void FinishCsi();
  void Emit(Sequence::Kind kind);
  void Skip();
  void Restart();
  void Force();
  // A byte that cannot be part of the sequence begun: the sequence is skipped
  // and the byte read anew, unless it cancels (CAN, SUB).
  void Abort(unsigned char byte);

  bool utf8_;
  bool metaBytes_;
  State state_ = State::kGround;
  Sequence current_;
  bool malformed_ = false;
  bool parameterStarted_ = false;
  std::size_t utf8Needed_ = 0;
  std::string pending_;  // a character still cut short
  std::size_t pasteEndMatched_ = 0;
  std::size_t skipped_ = 0;
  std::deque<Sequence> ready_;
};

}  // namespace tivro::terminal
