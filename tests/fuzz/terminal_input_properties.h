// What must hold for any bytes a terminal sends: the decoder takes them the
// same whether they come in one read or in many, gives only events whose
// every field is in range, hands the answers to the capabilities' reading,
// and after the wait for more is over it is back at the start, reading an
// answer and a key as such. The first byte chooses the decoder (bit 0: not
// UTF-8, bit 1: meta bytes, bit 2: the Linux console's keys, bit 3: Alt as
// the eighth bit of a character, as under mosh), the second the size of the
// reads.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "hosts/terminal/terminal_capabilities.h"
#include "hosts/terminal/terminal_input.h"

namespace tivro::fuzz {

inline std::string EventText(const terminal::TerminalEvent& event) {
  using namespace terminal;
  using pc::Key;
  std::string text = std::to_string(event.index()) + ":";
  if (const auto* key = std::get_if<Key>(&event)) {
    text += std::to_string(key->character) + "," + std::to_string(key->scan);
  } else if (const auto* mouse = std::get_if<MouseReport>(&event)) {
    text += std::to_string(static_cast<int>(mouse->kind)) + "," + std::to_string(mouse->button) +
            "," + std::to_string(mouse->column) + "," + std::to_string(mouse->line);
  } else if (const auto* mode = std::get_if<ModeReport>(&event)) {
    text += std::to_string(mode->mode) + "," + std::to_string(mode->value);
  } else if (const auto* reply = std::get_if<CsiReply>(&event)) {
    text += std::to_string(reply->command);
    for (const long argument : reply->arguments) text += "," + std::to_string(argument);
  } else if (const auto* dcs = std::get_if<DcsReply>(&event)) {
    text += dcs->text;
  } else if (const auto* string = std::get_if<StringReply>(&event)) {
    text += std::string(1, string->introducer) + string->text;
  } else if (const auto* paste = std::get_if<PastedKeys>(&event)) {
    for (const Key& key : paste->keys) text += std::to_string(key.character) + ",";
  } else if (const auto* choice = std::get_if<AltOrCharacter>(&event)) {
    text += std::to_string(choice->alt.scan) + "," +
            (choice->character ? std::to_string(choice->character->character) : "-");
  }
  return text;
}

// Empty when every field is in range.
inline std::string Unsound(const terminal::TerminalEvent& event) {
  using namespace terminal;
  using pc::Key;
  if (const auto* mouse = std::get_if<MouseReport>(&event)) {
    if (mouse->column < 1 || mouse->line < 1 || mouse->button < 0 || mouse->button > 7) {
      return "a mouse report out of range: " + EventText(event);
    }
  } else if (const auto* paste = std::get_if<PastedKeys>(&event)) {
    for (const Key& key : paste->keys) {
      if (key.character < 0x20) return "a paste typed a control: " + EventText(event);
    }
  } else if (const auto* choice = std::get_if<AltOrCharacter>(&event)) {
    if (choice->alt.character != 0 || choice->alt.scan == 0) return "an Alt that is none";
    if (choice->character && choice->character->character < 0x20) return "a control typed";
  } else if (const auto* mode = std::get_if<ModeReport>(&event)) {
    if (mode->mode < 0 || mode->value < 0 || mode->value > 4) return "a mode report out of range";
  } else if (const auto* reply = std::get_if<CsiReply>(&event)) {
    if (reply->arguments.size() > terminal::SequenceScanner::kMostParameters)
      return "too many arguments";
  }
  return {};
}

// All events of the bytes in reads of `chunk` bytes, the rest forced at the
// end; `failure` gets the first unsound one.
inline std::vector<std::string> DecodedEvents(terminal::TerminalInput& input,
                                              std::string_view bytes, std::size_t chunk,
                                              std::string& failure) {
  std::vector<std::string> events;
  terminal::TerminalCapabilities capabilities;
  const auto take = [&](const terminal::TerminalEvent& event) {
    if (failure.empty()) failure = Unsound(event);
    if (terminal::IsAnswer(event)) terminal::TakeAnswer(capabilities, event);
    events.push_back(EventText(event));
  };
  for (std::size_t at = 0; at < bytes.size(); at += chunk) {
    input.Push(bytes.substr(at, chunk));
    while (const auto event = input.Next()) take(*event);
  }
  while (const auto event = input.Next(true)) take(*event);
  if (input.Incomplete()) failure = "still waiting after the wait";
  return events;
}

inline std::string CheckTerminalInput(std::string_view data) {
  const unsigned char choice = data.empty() ? 0 : static_cast<unsigned char>(data[0]);
  const std::size_t chunk = data.size() < 2 ? 1 : static_cast<unsigned char>(data[1]) % 64 + 1;
  const std::string_view bytes = data.size() < 2 ? data : data.substr(2);
  const bool utf8 = (choice & 1) == 0;
  const bool meta = (choice & 2) != 0;
  const std::string term = (choice & 4) != 0 ? "linux" : "xterm-256color";
  const bool eighthBitAlt = (choice & 8) != 0;

  // Made once for each choice (loading the terminal description is slow);
  // each run leaves them at the start, which the last check makes sure of.
  static std::map<unsigned char, std::pair<terminal::TerminalInput, terminal::TerminalInput>>
      decoders;
  auto [made, unused] = decoders.try_emplace(choice & 15, std::piecewise_construct,
                                             std::forward_as_tuple(term, utf8, meta),
                                             std::forward_as_tuple(term, utf8, meta));
  auto& [whole, pieces] = made->second;
  whole.SetEighthBitAlt(eighthBitAlt);
  pieces.SetEighthBitAlt(eighthBitAlt);
  std::string failure;
  const auto inOneRead = DecodedEvents(whole, bytes, bytes.size() + 1, failure);
  if (!failure.empty()) return failure;
  const auto inReads = DecodedEvents(pieces, bytes, chunk, failure);
  if (!failure.empty()) return failure;
  if (inOneRead != inReads) return "the events depend on how the bytes were read";

  // Back at the start: an answer is an answer and a key a key.
  const auto after = DecodedEvents(whole, "\x1b[?62;22cq", 64, failure);
  if (after.size() != 2 || after[0] != EventText(terminal::CsiReply{'?' << 8 | 'c', {62, 22}}) ||
      after[1] != EventText(pc::Key{'q', 0})) {
    return "the decoder did not come back to the start";
  }
  return failure;
}

}  // namespace tivro::fuzz
