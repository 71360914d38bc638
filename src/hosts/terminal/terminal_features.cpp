/*
 * Turns a comma list of words into optional settings, then lays those over a terminal's traits.
 * Each word is tried as a fixed feature word, as a patch count and last as a kind's name; what
 * fits none is collected in `ignored`. Words are taken left to right into the same fields, so a
 * later one replaces an earlier.
 */
#include "hosts/terminal/terminal_features.h"

#include <array>
#include <charconv>
#include <string_view>

namespace tivro::terminal {
namespace {

// Words that set one feature each.
struct Word {
  std::string_view word;
  void (*set)(TerminalFeatures&);
};

// A word here is matched before the kinds' names, so a kind of the same name could not be chosen.
constexpr std::array kWords = {
    Word{"sextants", [](TerminalFeatures& f) { f.symbols = SymbolSet::kSextants; }},
    Word{"quadrants", [](TerminalFeatures& f) { f.symbols = SymbolSet::kQuadrants; }},
    Word{"half-blocks", [](TerminalFeatures& f) { f.symbols = SymbolSet::kHalfBlocks; }},
    Word{"ascii", [](TerminalFeatures& f) { f.symbols = SymbolSet::kAscii; }},
    Word{"xterm-keys", [](TerminalFeatures& f) { f.keys = FunctionKeyNumbering::kXterm; }},
    Word{"rxvt-keys", [](TerminalFeatures& f) { f.keys = FunctionKeyNumbering::kRxvt; }},
    Word{"mouse", [](TerminalFeatures& f) { f.mouse = true; }},
    Word{"no-mouse", [](TerminalFeatures& f) { f.mouse = false; }},
    Word{"meta-escape", [](TerminalFeatures& f) { f.meta = MetaEscape::kTurnOn; }},
    Word{"no-meta-escape", [](TerminalFeatures& f) { f.meta = MetaEscape::kLeave; }},
    Word{"meta-eighth-bit", [](TerminalFeatures& f) { f.meta = MetaEscape::kEighthBit; }},
    Word{"queries", [](TerminalFeatures& f) { f.queries = true; }},
    Word{"no-queries", [](TerminalFeatures& f) { f.queries = false; }},
};

constexpr std::string_view kPatches = "patches=";
constexpr std::size_t kMostPatches = 4096;

bool TakeWord(TerminalFeatures& features, std::string_view word) {
  for (const Word& entry : kWords) {
    if (entry.word == word) {
      entry.set(features);
      return true;
    }
  }
  if (word.substr(0, kPatches.size()) == kPatches) {
    const std::string_view number = word.substr(kPatches.size());
    std::size_t patches = 0;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), patches);
    // The whole rest must be a number from 1 to 4096: "patches=12x" stops short of the end, and
    // "patches=" has no digits. A refused count leaves an earlier one standing.
    if (error != std::errc() || end != number.data() + number.size() || patches < 1 ||
        patches > kMostPatches) {
      return false;
    }
    features.imagePatches = patches;
    return true;
  }
  const TerminalKind kind = KindNamed(word);
  // kUnknown also answers for a name not found, so only that kind's own name may choose it.
  if (kind == TerminalKind::kUnknown && word != TraitsOf(TerminalKind::kUnknown).name) {
    return false;
  }
  features.kind = kind;
  return true;
}

}  // namespace

TerminalTraits TerminalFeatures::AppliedTo(TerminalTraits traits) const {
  // Each test asks whether a word set the field, not its value: "no-mouse" holds false and still
  // overrides. `kind` is not applied here.
  if (symbols) traits.symbols = *symbols;
  if (keys) traits.keys = *keys;
  if (mouse) traits.mouse = *mouse;
  if (meta) traits.meta = *meta;
  if (queries) traits.modeQueries = *queries;
  if (imagePatches) traits.imagePatches = *imagePatches;
  return traits;
}

TerminalFeatures ParseTerminalFeatures(const char* words) {
  TerminalFeatures features;
  std::string_view rest = words ? words : "";
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    std::string_view word = rest.substr(0, comma);
    // Without a comma the word is all that is left, and the empty rest ends the loop.
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    // Empty words, as in "mouse,,queries", are passed over without being reported.
    if (word.empty() || TakeWord(features, word)) continue;
    if (!features.ignored.empty()) features.ignored += ", ";
    features.ignored += word;
  }
  return features;
}

}  // namespace tivro::terminal
