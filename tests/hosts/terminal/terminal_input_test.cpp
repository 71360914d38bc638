// What the terminal sends, as the PC keyboard and the mouse driver take it.
#include "hosts/terminal/terminal_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace tivro::terminal {
namespace {

std::vector<TerminalEvent> Decoded(const std::string& term, const std::string& bytes,
                                   bool utf8 = true, bool metaBytes = false) {
  TerminalInput input(term, utf8, metaBytes);
  input.Push(bytes);
  std::vector<TerminalEvent> events;
  while (auto event = input.Next(true)) events.push_back(*event);
  return events;
}

pc::Key Ext(int scan) {
  return pc::Key{0, static_cast<std::uint8_t>(scan)};
}
pc::Key Char(int character, int scan = 0) {
  return pc::Key{static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(scan)};
}

TEST(TerminalInput, KeysAsThePcKeyboardGivesThem) {
  struct Case {
    const char* term;
    const char* bytes;
    pc::Key key;
  };
  const std::vector<Case> cases = {
      // Function keys as xterm and tmux send them, with their modifiers.
      {"xterm-256color", "\x1bOP", Ext(59)},
      {"tmux-256color", "\x1bOP", Ext(59)},
      {"xterm-256color", "\x1b[15~", Ext(63)},
      {"xterm-256color", "\x1b[21~", Ext(68)},
      {"xterm-256color", "\x1b[23~", Ext(133)},
      {"xterm-256color", "\x1b[24~", Ext(134)},
      {"xterm-256color", "\x1b[1;2P", Ext(84)},
      {"xterm-256color", "\x1b[15;5~", Ext(98)},
      {"xterm-256color", "\x1b[1;3Q", Ext(105)},
      {"xterm-256color", "\x1b[24;2~", Ext(136)},
      // rxvt and the Linux console: F1 differently, Shift+F3 as F13.
      {"rxvt-unicode", "\x1b[11~", Ext(59)},
      {"rxvt-unicode", "\x1b[25~", Ext(86)},
      {"linux", "\x1b[[A", Ext(59)},
      {"linux", "\x1b[[E", Ext(63)},
      {"linux", "\x1b[25~", Ext(86)},
      // Alt as an ESC prefix.
      {"xterm-256color", "\x1bl", Ext(38)},
      {"xterm-256color", "\x1by", Ext(21)},
      {"xterm-256color", "\x1bz", Ext(44)},
      {"xterm-256color", "\x1bZ", Ext(44)},
      {"xterm-256color",
       "\x1b"
       "1",
       Ext(120)},
      // Arrows and editing keys, in both cursor-key modes.
      {"xterm-256color", "\x1b[A", Ext(72)},
      {"xterm-256color", "\x1bOB", Ext(80)},
      {"xterm-256color", "\x1b[1;5D", Ext(115)},
      {"xterm-256color", "\x1b[H", Ext(71)},
      {"xterm-256color", "\x1b[F", Ext(79)},
      {"linux", "\x1b[1~", Ext(71)},
      {"xterm-256color", "\x1b[2~", Ext(82)},
      {"xterm-256color", "\x1b[3~", Ext(83)},
      {"xterm-256color", "\x1b[6~", Ext(81)},
      // Backspace both ways, Enter, Tab, text.
      {"xterm-256color", "\x7f", Char(8, 14)},
      {"xterm-256color", "\x08", Char(8, 14)},
      {"xterm-256color", "\r", Char(13, 28)},
      {"xterm-256color", "\t", Char(9, 15)},
      {"xterm-256color", "\x1b[Z", Ext(15)},
      {"xterm-256color", "S", Char('S')},
      {"xterm-256color", " ", Char(' ')},
      {"xterm-256color", "\xc3\xbc", Char(0x81)},
      {"xterm-256color", "\x01", Char(1, 30)},
  };
  for (const auto& c : cases) {
    const auto events = Decoded(c.term, c.bytes);
    ASSERT_EQ(events.size(), 1u) << c.term << " " << testing::PrintToString(std::string(c.bytes));
    const auto* key = std::get_if<pc::Key>(&events[0]);
    ASSERT_NE(key, nullptr) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(key->character, c.key.character) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(key->scan, c.key.scan) << testing::PrintToString(std::string(c.bytes));
  }
}

std::vector<pc::Key> KeysOf(const std::vector<TerminalEvent>& events) {
  std::vector<pc::Key> keys;
  for (const auto& event : events) {
    if (const auto* key = std::get_if<pc::Key>(&event)) keys.push_back(*key);
    if (const auto* paste = std::get_if<PastedKeys>(&event)) {
      keys.insert(keys.end(), paste->keys.begin(), paste->keys.end());
    }
  }
  return keys;
}

std::string Shown(const std::vector<pc::Key>& keys) {
  std::string shown;
  for (const pc::Key& key : keys) {
    shown += key.character ? std::string(1, static_cast<char>(key.character))
                           : "<" + std::to_string(key.scan) + ">";
  }
  return shown;
}

// Alt is ESC before the key; a byte with the eighth bit set is Alt only in
// ASCII, where it can be nothing else. In UTF-8 a stray or cut byte (Latin-1
// pasted) types nothing, and in Latin-1 it is its letter.
TEST(TerminalInput, AltOnlyFromAlt) {
  struct Case {
    const char* bytes;
    bool utf8;
    bool metaBytes;
    const char* keys;
  };
  const std::vector<Case> cases = {
      {"\xcc \xf9\xfa\xec", true, false, " "},
      {"a\xc3", true, false, "a"},  // cut at the end
      {"\xc3x", true, false, "x"},
      {"\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80\xc2\x9b", true, false,
       ""},  // overlong, surrogate, past U+10FFFF, C1
      {"\xc3\xbc", true, false, "\x81"},
      {"\xec", false, true, "<38>"},       // ASCII: Alt+L
      {"\xfc\x9b", false, false, "\x81"},  // Latin-1: ü; a C1 control types nothing
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shown(KeysOf(Decoded("xterm-256color", c.bytes, c.utf8, c.metaBytes))), c.keys)
        << testing::PrintToString(std::string(c.bytes));
  }
}

// A terminal that cannot send ESC for Alt (mosh) sends Alt+L as "ì": a
// typed character 0x80 above a letter is Alt with the letter or the
// character, the screen decides; any other, and any pasted, is a character.
TEST(TerminalInput, EighthBitAltIsAltOrTheCharacter) {
  struct Case {
    const char* bytes;
    bool eighthBitAlt;
    std::optional<pc::Key> alt;  // none: a plain key
    std::optional<pc::Key> character;
  };
  const std::vector<Case> cases = {
      {"\xc3\xac", true, Ext(38), Char(0x8d)},       // ì: Alt+L, or ì
      {"\xc3\xa4", true, Ext(32), Char(0x84)},       // ä: Alt+D, or ä
      {"\xc3\x8c", true, Ext(38), std::nullopt},     // Ì: Alt+L, or nothing the screen shows
      {"\xc3\xbc", true, std::nullopt, Char(0x81)},  // ü: above '|'
      {"\xc3\x9f", true, std::nullopt, Char(0xe1)},  // ß: above '_'
      {"l", true, std::nullopt, Char('l')},
      {"\x1bl", true, std::nullopt, Ext(38)},  // ESC for Alt still is Alt
      {"\xc3\xac", false, std::nullopt, Char(0x8d)},
  };
  for (const auto& c : cases) {
    const std::string what = testing::PrintToString(std::string(c.bytes));
    TerminalInput input("xterm-256color", true);
    input.SetEighthBitAlt(c.eighthBitAlt);
    input.Push(c.bytes);
    const auto event = input.Next(true);
    ASSERT_TRUE(event) << what;
    EXPECT_FALSE(input.Next(true)) << what;
    if (!c.alt) {
      const auto* key = std::get_if<pc::Key>(&*event);
      ASSERT_NE(key, nullptr) << what;
      EXPECT_EQ(Shown({*key}), Shown({*c.character})) << what;
      continue;
    }
    const auto* choice = std::get_if<AltOrCharacter>(&*event);
    ASSERT_NE(choice, nullptr) << what;
    EXPECT_EQ(Shown({choice->alt}), Shown({*c.alt})) << what;
    EXPECT_EQ(choice->character.has_value(), c.character.has_value()) << what;
    if (c.character) {
      EXPECT_EQ(Shown({*choice->character}), Shown({*c.character})) << what;
    }
  }
  TerminalInput input("xterm-256color", true);
  input.SetEighthBitAlt(true);
  input.Push("\x1b[200~\xc3\xac\xc3\xa4\x1b[201~");
  EXPECT_EQ(Shown(std::get<PastedKeys>(*input.Next(true)).keys), "\x8d\x84");
}

// What crashed libtermkey, or gave keys with fields it never set, and any
// other sequence of no known shape, is skipped whole: only the keys around it
// are typed.
TEST(TerminalInput, MalformedSequencesAreSkippedWhole) {
  const std::string many(40, ';');
  const std::vector<std::string> cases = {
      "\x1b[$R",
      "\x1b[<R",
      "\x1b[>1;2R",
      "\x1b[?$R",
      "\x1b[1$~",
      "\x1b[~",
      "\x1b[u",
      "\x1b[27~",
      "\x1b[27;5~",
      "\x1b[27;5;99999999~",
      "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19A",
      "\x1b[" + many + "1R",
      "\x1b[99999999999999999999~",
      "\x1b[1;99A",
      "\x1b[1:2A",
      "\x1b[1<A",
      "\x1b[1 1A",
      "\x1b[" + std::string(300, '1') + "A",
      "\x1bO5P",
      "\x1b[<0;0;0M",
      "\x1b[<1;2M",
      "\x1b[M\x01\x01\x01",
      "\x1bP" + std::string(5000, 'q') + "\x1b\\",
      "\x1b[1;5\x18",
      "\x1b[1;5\x1a",
      "\x1b]0;\x18",
  };
  for (const auto& bytes : cases) {
    const auto events = Decoded("xterm-256color", "a" + bytes + "b");
    EXPECT_EQ(Shown(KeysOf(events)), "ab") << testing::PrintToString(bytes);
  }
}

// Every answer a terminal gives is an answer, whole, never keys: also late,
// between typed keys, and cut between two reads.
TEST(TerminalInput, AnswersAreNeverKeys) {
  const std::vector<std::string> answers = {
      "\x1b[?64;1;2;4;6;9;15;18;21;22c",  // DA1
      "\x1b[>41;379;0c",                  // DA2
      "\x1b[>84;0;0c",                    // DA2 as tmux gives it
      "\x1b[?1016;2$y",                   // DECRPM
      "\x1b[4;600;800t",                  // XTWINOPS
      "\x1b[12;40R",                      // a cursor position
      "\x1bP>|XTerm(379)\x1b\\",          // XTVERSION
      "\x1b_Gi=1;OK\x1b\\",               // kitty graphics
      "\x1b]11;rgb:0000/0000/0000\x07",   // OSC colour
      "\x1b^private\x1b\\",
      "\x1bXstart\x1b\\",
  };
  for (const auto& answer : answers) {
    for (std::size_t cut = 0; cut <= answer.size(); cut += answer.size() / 3 + 1) {
      TerminalInput input("xterm-256color", true);
      input.Push("a" + answer.substr(0, cut));
      std::vector<TerminalEvent> events;
      while (auto event = input.Next()) events.push_back(*event);
      input.Push(answer.substr(cut) + "b");
      while (auto event = input.Next(true)) events.push_back(*event);
      EXPECT_EQ(Shown(KeysOf(events)), "ab") << testing::PrintToString(answer) << " cut " << cut;
      EXPECT_EQ(std::count_if(events.begin(), events.end(), IsAnswer), 1)
          << testing::PrintToString(answer);
    }
  }
  TerminalInput input("xterm-256color", true);
  input.Push("\x1bP>|XTerm(379)\x1b\\");
  EXPECT_EQ(std::get<DcsReply>(*input.Next()).text, ">|XTerm(379)");
  input.Push("\x1b_Gi=1;OK\x1b\\");
  const auto reply = std::get<StringReply>(*input.Next());
  EXPECT_EQ(reply.introducer, '_');
  EXPECT_EQ(reply.text, "Gi=1;OK");
}

// One read holds far more than libtermkey's 256 bytes: all of it arrives.
TEST(TerminalInput, EveryByteOfALongRead) {
  std::string wheel;
  for (int i = 0; i < 40; ++i) wheel += "\x1b[<65;" + std::to_string(i + 1) + ";12M";
  const auto reports = Decoded("xterm-256color", "x" + wheel + "y");
  EXPECT_EQ(Shown(KeysOf(reports)), "xy");
  ASSERT_EQ(reports.size(), 42u);
  EXPECT_EQ(std::get<MouseReport>(reports[40]).column, 40);
  EXPECT_EQ(std::get<MouseReport>(reports[40]).button, 5);

  std::string text;
  for (int i = 0; i < 4096; ++i) text += static_cast<char>('a' + i % 26);
  const auto pasted = Decoded("xterm-256color", "\x1b[200~" + text + "\x1b[201~z");
  ASSERT_EQ(pasted.size(), 2u);
  EXPECT_EQ(Shown(std::get<PastedKeys>(pasted[0]).keys), text);
  EXPECT_EQ(Shown(KeysOf(pasted)), text + "z");
}

// A paste types its characters; its line ends, tabs and escape sequences act
// as no key.
TEST(TerminalInput, APasteTypesOnlyCharacters) {
  const auto events =
      Decoded("xterm-256color", "\x1b[200~Sw s\r\n\t\x1b[A\x1b\xc3\xbc\x1b[201\x1b[201~");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(Shown(std::get<PastedKeys>(events[0]).keys), "Sw s\x81");
}

// An ESC alone may begin a sequence; once the wait is over it is the Esc key.
TEST(TerminalInput, LoneEscapeAfterTheWait) {
  TerminalInput input("xterm-256color", true);
  input.Push("\x1b");
  EXPECT_FALSE(input.Next());
  EXPECT_TRUE(input.Incomplete());
  EXPECT_GT(input.WaitMilliseconds(), 0);
  const auto event = input.Next(true);
  ASSERT_TRUE(event);
  ASSERT_TRUE(std::holds_alternative<pc::Key>(*event));
  EXPECT_EQ(std::get<pc::Key>(*event).character, 27);
  EXPECT_EQ(std::get<pc::Key>(*event).scan, 1);
}

// ESC and at once a mouse report, in one read: the Esc key, then the report.
TEST(TerminalInput, EscThenAtOnceAReportIsBoth) {
  const auto events = Decoded("xterm-256color", "\x1b\x1b[<2;20;15M");
  ASSERT_EQ(events.size(), 2u);
  ASSERT_TRUE(std::holds_alternative<pc::Key>(events[0]));
  EXPECT_EQ(std::get<pc::Key>(events[0]).character, 27);
  ASSERT_TRUE(std::holds_alternative<MouseReport>(events[1]));
  EXPECT_EQ(std::get<MouseReport>(events[1]).button, 3);
  EXPECT_EQ(std::get<MouseReport>(events[1]).line, 15);
}

// A UTF-8 character cut between two reads is one character, not meta bytes.
TEST(TerminalInput, CharacterCutBetweenReads) {
  TerminalInput input("xterm-256color", true);
  input.Push("\xc3");
  EXPECT_FALSE(input.Next());
  input.Push("\xb6");
  const auto event = input.Next();
  ASSERT_TRUE(event);
  EXPECT_EQ(std::get<pc::Key>(*event).character, 0x94);  // ö
}

TEST(TerminalInput, SgrMouseReports) {
  const auto events = Decoded(
      "xterm-256color", "\x1b[<0;20;15M\x1b[<0;21;15M\x1b[<32;22;16M\x1b[<0;22;16m\x1b[<2;1;1M");
  ASSERT_EQ(events.size(), 5u);
  const auto& press = std::get<MouseReport>(events[0]);
  EXPECT_EQ(press.kind, MouseReport::Kind::kPress);
  EXPECT_EQ(press.button, 1);
  EXPECT_EQ(press.column, 20);
  EXPECT_EQ(press.line, 15);
  EXPECT_EQ(std::get<MouseReport>(events[2]).kind, MouseReport::Kind::kDrag);
  const auto& release = std::get<MouseReport>(events[3]);
  EXPECT_EQ(release.kind, MouseReport::Kind::kRelease);
  EXPECT_EQ(release.column, 22);
  EXPECT_EQ(release.line, 16);
  EXPECT_EQ(std::get<MouseReport>(events[4]).button, 3);
}

// Pixel positions far beyond a cell count (SGR pixel mode on a large screen).
TEST(TerminalInput, SgrPixelReports) {
  const auto events = Decoded("xterm-256color", "\x1b[<0;1279;959M");
  ASSERT_EQ(events.size(), 1u);
  const auto& press = std::get<MouseReport>(events[0]);
  EXPECT_EQ(press.column, 1279);
  EXPECT_EQ(press.line, 959);
}

}  // namespace
}  // namespace tivro::terminal
