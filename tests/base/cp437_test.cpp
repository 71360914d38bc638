// Texts of the system in the front end's code page and back: what has a code
// page 437 form takes it, everything else comes back byte for byte.
#include "base/cp437.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tivro {
namespace {

using namespace std::string_literals;

// The counter is an int because an unsigned char would wrap from 255 to 0 and never end the loop.
// Byte 0 is included, so neither direction may treat it as the end of the text.
TEST(Cp437, RoundTripsEveryByteThroughUtf8) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  const auto back = Utf8ToCp437(Cp437ToUtf8(all));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, all);
}

TEST(Cp437, ConvertsUmlautsAndRefusesWhatItCannotHold) {
  EXPECT_EQ(Cp437ToUtf8("\x94"), "ö");
  EXPECT_EQ(Utf8ToCp437("Hauptmenü"), std::optional<std::string>("Hauptmen\x81"));
  EXPECT_FALSE(Utf8ToCp437("€").has_value());
  EXPECT_FALSE(Utf8ToCp437("\xC3").has_value());  // cut sequence
  // Well-formed at a glance but not valid UTF-8: two overlong forms of "A", the surrogate U+D800,
  // and U+110000, just past the last code point.
  for (const char* invalid : {"\xC1\x81", "\xE0\x81\x81", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
    EXPECT_FALSE(Utf8ToCp437(invalid).has_value()) << ReadableUtf8(invalid);
  }
}

// CR LF counts as one line end, a CR or LF alone as one each. So CR CR LF gives two line feeds:
// one for the lone CR, one for the pair.
TEST(Cp437, TerminalTextHasOneLineFeedForEachLineEnd) {
  const struct {
    const char* cp437;
    const char* terminal;
  } cases[] = {
      {"Datendatei fehlt !\r\n", "Datendatei fehlt !\n"},
      {"Lade\rHilfe\r", "Lade\nHilfe\n"},  // a lone CR
      {"a\n\r\nb", "a\n\nb"},              // a lone LF stays
      {"\r\r\n", "\n\n"},
      {"Men\x81", "Menü"},
  };
  for (const auto& [cp437, terminal] : cases) {
    EXPECT_EQ(Cp437ToTerminalText(cp437), terminal) << ReadableUtf8(cp437);
  }
}

TEST(SystemTextForms, CrossIntoCodePage437AndBackWithoutLoss) {
  // A byte without a code page form is kept behind a NUL: the three bytes of 日 become six. The
  // path form also puts a NUL before a blank, the only difference between the two. The literals
  // with "e" are split because \xE1e would be read as one hex escape.
  const struct {
    std::string system;
    std::string text;  // SystemTextToCp437
    std::string path;  // SystemPathToCp437
  } cases[] = {
      {"Grüße", "Gr\x81\xE1"s + "e", "Gr\x81\xE1"s + "e"},
      {"a b", "a b", "a\0 b"s},
      {"日本", "\0\xE6\0\x97\0\xA5\0\xE6\0\x9C\0\xAC"s, "\0\xE6\0\x97\0\xA5\0\xE6\0\x9C\0\xAC"s},
      {"\xFF\xC3", "\0\xFF\0\xC3"s, "\0\xFF\0\xC3"s},                  // no UTF-8
      {"\xC1\x81", "\0\xC1\0\x81"s, "\0\xC1\0\x81"s},                  // "A" overlong
      {"\xED\xA0\x80", "\0\xED\0\xA0\0\x80"s, "\0\xED\0\xA0\0\x80"s},  // a surrogate
      {"\xF4\x90\x80\x80", "\0\xF4\0\x90\0\x80\0\x80"s,
       "\0\xF4\0\x90\0\x80\0\x80"s},                                    // above U+10FFFF
      {"☺\x01", "\0\xE2\0\x98\0\xBA\x01"s, "\0\xE2\0\x98\0\xBA\x01"s},  // a glyph is no text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    EXPECT_EQ(SystemTextToCp437(c.system), c.text);
    EXPECT_EQ(SystemPathToCp437(c.system), c.path);
    // One function undoes both forms, since the NUL alone tells what was kept.
    EXPECT_EQ(Cp437ToSystemText(c.text), c.system);
    EXPECT_EQ(Cp437ToSystemText(c.path), c.system);
  }
  EXPECT_EQ(Cp437ToSystemText("/T \x81"), "/T ü");
  EXPECT_EQ(ReadableUtf8("\xFF"
                         "ü"),
            "\uFFFDü");
}

// Only a blank without a NUL before it separates words. The NUL stays in the word, so the path can
// still be turned back later; double and trailing blanks yield no empty words.
TEST(SystemTextForms, AKeptBlankDoesNotSplitACommandLine) {
  const std::string line = "tl /a\0 b/tivro.txt  382 "s;
  EXPECT_EQ(Cp437Words(line), (std::vector<std::string>{"tl", "/a\0 b/tivro.txt"s, "382"}));
  EXPECT_EQ(Cp437Words("   "), std::vector<std::string>{});
}

}  // namespace
}  // namespace tivro
