// The ordered chain of keys and hit areas that one event-loop pass tests:
// which entry a pass's input selects, with no action run.
#include <gtest/gtest.h>

#include <string>

#include "actions/action_test_support.h"
#include "actions/actions.h"
#include "actions/event_loop.h"
#include "kit/mouse.h"
#include "settings/default_settings.h"
#include "settings/program_state.h"
#include "settings/settings.h"

namespace tivro {
namespace {

enum Button { kNoButton, kLeft, kRight, kMiddle };

constexpr int kNone = 0;

std::string Extended(int scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

class HitAreaChain : public ::testing::Test {
 protected:
  HitAreaChain() { Input("", kNoButton, 0, 0); }

  // One pass's input, as the pass reads it.
  static void Input(const std::string& keyText, Button button, int x, int y) {
    program.keyText = keyText;
    program.keyCode = keyText.empty() ? 0 : static_cast<unsigned char>(keyText.front());
    program.extKeyCode =
        keyText.empty() || program.keyCode != 0 ? 0 : static_cast<unsigned char>(keyText.back());
    leftButton = button == kLeft ? -1 : 0;
    rightButton = button == kRight ? -1 : 0;
    middleButton = button == kMiddle ? -1 : 0;
    mouseX = static_cast<std::int16_t>(x);
    mouseY = static_cast<std::int16_t>(y);
  }

  static int Entry(const std::string& keyText, Button button = kNoButton, int x = 0, int y = 0) {
    Input(keyText, button, x, y);
    return MatchingChainEntry();
  }

  // First of the members: the entries below are looked up in this state.
  const bool toggleable_ = (testing::ToggleableState(), true);

  // The entries named by the action they run: the one that action's
  // documented key selects, so that the order of entries that never meet
  // is no part of the test. The context help has no key: it is what a right
  // click on row F2 selects, where the help area is 1.
  const int kHelpButton = Entry(Extended(59));
  const int kDefaults = Entry("w");
  const int kLeave = Entry("\x1b");
  const int kRowF2 = Entry(Extended(60));
  const int kRowF3 = Entry(Extended(61));
  const int kRowF4 = Entry(Extended(62));
  const int kRowF5 = Entry(Extended(63));
  const int kRowF6 = Entry(Extended(64));
  const int kRowF7 = Entry(Extended(65));
  const int kRowF8 = Entry(Extended(66));
  const int kRowF9 = Entry(Extended(67));
  const int kRowF10 = Entry(Extended(68));
  const int kRowT = Entry("T");
  const int kLineB = Entry("B");
  const int kLineC = Entry("C");
  const int kSave = Entry("S");
  const int kVurn = Entry(Extended(38));
  const int kKelvo = Entry(Extended(21));
  const int kContextHelp = Entry("", kRight, 300, 70);
};

TEST_F(HitAreaChain, EachActionHasAnEntryOfItsOwn) {
  const int entries[] = {kHelpButton, kDefaults, kLeave, kRowF2, kRowF3,      kRowF4, kRowF5,
                         kRowF6,      kRowF7,    kRowF8, kRowF9, kRowF10,     kRowT,  kLineB,
                         kLineC,      kSave,     kVurn,  kKelvo, kContextHelp};
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    EXPECT_NE(entries[i], kNone) << i;
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(entries[i], entries[j]) << i << " " << j;
  }
  Entry("", kRight, 300, 70);
  EXPECT_EQ(ContextHelpArea(), 1);
}

TEST_F(HitAreaChain, KeysSelectTheirEntries) {
  struct Case {
    std::string key;
    int entry;
  };
  const Case cases[] = {
      {Extended(59), kHelpButton},
      {"?", kHelpButton},
      {"w", kDefaults},
      {"W", kDefaults},
      {"\x1b", kLeave},
      {Extended(60), kRowF2},
      {Extended(61), kRowF3},
      {Extended(62), kRowF4},
      {Extended(63), kRowF5},
      {Extended(64), kRowF6},
      {Extended(65), kRowF7},
      {Extended(66), kRowF8},
      {Extended(67), kRowF9},
      {Extended(68), kRowF10},
      {"T", kRowT},
      {"t", kRowT},
      {"B", kLineB},
      {"b", kLineB},
      {"C", kLineC},
      {"c", kLineC},
      {"s", kSave},
      {"S", kSave},
      {Extended(38), kVurn},
      {Extended(21), kKelvo},
      {Extended(44), kKelvo},
      // Neither a cursor key nor a letter or Alt key that no entry names.
      {Extended(72), kNone},
      {Extended(31), kNone},
      {"x", kNone},
      {"\r", kNone},
      {"", kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Entry(c.key), c.entry) << "key " << static_cast<int>(c.key.back());
  }
}

TEST_F(HitAreaChain, SameCodesInDifferentFieldsDoNotCollide) {
  EXPECT_EQ(Entry("B"), kLineB);           // keyCode 66
  EXPECT_EQ(Entry(Extended(66)), kRowF8);  // extKeyCode 66: F8
  EXPECT_EQ(Entry("?"), kHelpButton);      // "?" is code 63 ...
  EXPECT_EQ(Entry(Extended(63)), kRowF5);  // ... and F5 is extended 63
  EXPECT_EQ(Entry(Extended(27)), kNone);   // ESC compares the whole key text
  EXPECT_EQ(Entry(Extended('w')), kNone);  // letters compare keyCode only
}

// Every button entry: hit strictly inside, never on a bound.
TEST_F(HitAreaChain, BoundsAreExclusive) {
  struct Area {
    int entry;
    Button button;
    int x1, x2, y1, y2;
  };
  const Area areas[] = {
      {kHelpButton, kLeft, 552, 615, 419, 457}, {kHelpButton, kRight, 552, 615, 419, 457},
      {kDefaults, kLeft, 199, 361, 417, 458},   {kLeave, kLeft, 24, 186, 417, 458},
      {kRowF2, kLeft, 24, 617, 58, 81},         {kRowF3, kLeft, 24, 617, 90, 113},
      {kRowF4, kLeft, 24, 617, 122, 145},       {kRowF5, kLeft, 24, 617, 154, 177},
      {kRowF6, kLeft, 24, 617, 186, 209},       {kRowF7, kLeft, 24, 617, 218, 241},
      {kRowF8, kLeft, 24, 617, 250, 273},       {kRowF9, kLeft, 24, 617, 282, 305},
      {kRowF10, kLeft, 24, 617, 314, 337},      {kRowT, kLeft, 24, 617, 346, 369},
      {kLineB, kLeft, 24, 312, 378, 401},       {kLineC, kLeft, 324, 617, 378, 401},
      {kSave, kLeft, 374, 536, 417, 458},
  };
  for (const Area& a : areas) {
    SCOPED_TRACE(::testing::Message() << "entry " << a.entry << " button " << a.button);
    const int midX = (a.x1 + a.x2) / 2;
    const int midY = (a.y1 + a.y2) / 2;
    // With the right button the help button's bounds lie in no help area either.
    EXPECT_EQ(Entry("", a.button, a.x1, midY), kNone);
    EXPECT_EQ(Entry("", a.button, a.x2, midY), kNone);
    EXPECT_EQ(Entry("", a.button, midX, a.y1), kNone);
    EXPECT_EQ(Entry("", a.button, midX, a.y2), kNone);
    EXPECT_EQ(Entry("", a.button, a.x1 + 1, midY), a.entry);
    EXPECT_EQ(Entry("", a.button, a.x2 - 1, midY), a.entry);
    EXPECT_EQ(Entry("", a.button, midX, a.y1 + 1), a.entry);
    EXPECT_EQ(Entry("", a.button, midX, a.y2 - 1), a.entry);
  }
}

TEST_F(HitAreaChain, TheFirstEntryThatHoldsWins) {
  EXPECT_EQ(Entry("S", kLeft, 300, 70), kRowF2);             // row F2 comes before save
  EXPECT_EQ(Entry("\x1b", kLeft, 580, 438), kHelpButton);    // help comes before leave
  EXPECT_EQ(Entry(Extended(60), kRight, 300, 166), kRowF2);  // keys before context help
  EXPECT_EQ(Entry("w", kLeft, 100, 438), kDefaults);         // the key before the leave area
  EXPECT_EQ(Entry(Extended(38), kRight, 300, 166), kContextHelp);
}

TEST_F(HitAreaChain, TheMiddleButtonNeverHits) {
  const int places[][2] = {{580, 438}, {280, 438}, {100, 438}, {300, 70}, {100, 390}, {450, 438}};
  for (const auto& place : places) {
    EXPECT_EQ(Entry("", kMiddle, place[0], place[1]), kNone) << place[0] << "," << place[1];
  }
}

// Which place gives which topic: help_test.cpp. A right click in no help
// area falls through to the later entries.
TEST_F(HitAreaChain, ARightClickInNoHelpAreaFallsThrough) {
  EXPECT_EQ(Entry(Extended(38), kRight, 300, 85), kVurn);
  EXPECT_EQ(Entry(Extended(44), kRight, 540, 438), kKelvo);
  // The left button is no help request.
  EXPECT_EQ(Entry("", kLeft, 300, 85), kNone);
}

TEST_F(HitAreaChain, TogglesHoldOnlyWithTheirTwoTexts) {
  struct Case {
    std::string Settings::*setting;
    std::string value;
    std::string key;
    int x, y;
    int entry;
  };
  const std::string kF10 = Extended(68);
  const Case cases[] = {
      {&Settings::afterCopyAction, std::string(kKeepSourceFile), kF10, 300, 325, kRowF10},
      {&Settings::afterCopyAction, std::string(kDeleteSourceFile), kF10, 300, 325, kRowF10},
      {&Settings::afterCopyAction, "Quelldatei behalten", kF10, 300, 325, kNone},
      {&Settings::afterCopyAction, "", kF10, 300, 325, kNone},
      {&Settings::pathModeText, std::string(kWithPathStructure), "B", 100, 390, kLineB},
      {&Settings::pathModeText, std::string(kWithoutPathStructure), "b", 100, 390, kLineB},
      {&Settings::pathModeText, "archivieren mit pfadstruktur", "B", 100, 390, kNone},
      {&Settings::passwordModeText, std::string(kPackWithoutPassword), "C", 500, 390, kLineC},
      {&Settings::passwordModeText, std::string(kArchiveWithPassword), "c", 500, 390, kLineC},
      {&Settings::passwordModeText, "Packen mit Codewort", "C", 500, 390, kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string kept = settings.*c.setting;
    settings.*c.setting = c.value;
    EXPECT_EQ(Entry(c.key), c.entry);
    EXPECT_EQ(Entry("", kLeft, c.x, c.y), c.entry);
    settings.*c.setting = kept;
  }
}

}  // namespace
}  // namespace tivro
