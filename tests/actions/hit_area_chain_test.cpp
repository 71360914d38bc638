// The ordered chain of keys and hit areas that one event-loop pass tests:
// which entry a pass's input selects, with no action run.
#include <gtest/gtest.h>

#include <string>

#include "actions/action_test_support.h"
#include "actions/actions.h"
#include "actions/event_loop.h"
#include "services/mouse.h"
#include "settings/default_settings.h"
#include "settings/program_state.h"
#include "settings/settings.h"

namespace tivro {
namespace {

enum Button { kNoButton, kLeft, kRight, kMiddle };

// Entries of the chain by their order.
constexpr int kNone = 0;
constexpr int kHelpButton = 1;
constexpr int kDefaults = 2;
constexpr int kLeave = 3;
constexpr int kRowF2 = 4;
constexpr int kRowF8 = 10;
constexpr int kRowF10 = 12;
constexpr int kRowT = 13;
constexpr int kLineB = 14;
constexpr int kLineC = 15;
constexpr int kSave = 16;
constexpr int kContextHelp = 17;
constexpr int kVurn = 18;
constexpr int kKelvo = 19;

std::string Extended(int scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

class HitAreaChain : public ::testing::Test {
 protected:
  HitAreaChain() {
    testing::ToggleableState();
    Input("", kNoButton, 0, 0);
  }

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
};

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
      {Extended(61), 5},
      {Extended(62), 6},
      {Extended(63), 7},
      {Extended(64), 8},
      {Extended(65), 9},
      {Extended(66), kRowF8},
      {Extended(67), 11},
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
  EXPECT_EQ(Entry(Extended(63)), 7);       // ... and F5 is extended 63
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
      {kHelpButton, kLeft, 552, 615, 419, 457},
      {kHelpButton, kRight, 552, 615, 419, 457},
      {kDefaults, kLeft, 199, 361, 417, 458},
      {kLeave, kLeft, 24, 186, 417, 458},
      {kRowF2, kLeft, 24, 617, 58, 81},
      {5, kLeft, 24, 617, 90, 113},
      {6, kLeft, 24, 617, 122, 145},
      {7, kLeft, 24, 617, 154, 177},
      {8, kLeft, 24, 617, 186, 209},
      {9, kLeft, 24, 617, 218, 241},
      {kRowF8, kLeft, 24, 617, 250, 273},
      {11, kLeft, 24, 617, 282, 305},
      {kRowF10, kLeft, 24, 617, 314, 337},
      {kRowT, kLeft, 24, 617, 346, 369},
      {kLineB, kLeft, 24, 312, 378, 401},
      {kLineC, kLeft, 324, 617, 378, 401},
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

TEST_F(HitAreaChain, TheRightButtonGivesContextHelpByArea) {
  struct Case {
    int x, y;
    int area;  // 0: no help area
  };
  const Case cases[] = {
      {300, 70, 1},   {300, 101, 2},  {300, 133, 3},  {300, 166, 4},  {300, 197, 5},
      {300, 230, 6},  {300, 261, 7},  {300, 293, 8},  {300, 325, 9},  {300, 357, 10},
      {100, 390, 11}, {500, 390, 12}, {100, 438, 13}, {280, 438, 13}, {450, 438, 13},
      {534, 438, 13}, {300, 85, 0},  // between two rows
      {540, 438, 0},                 // the strip ends at 535, the help button begins at 552
      {318, 390, 0},                 // between the B and the C line
      {620, 70, 0},                  // right of the rows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(Entry("", kRight, c.x, c.y), c.area > 0 ? kContextHelp : kNone);
    EXPECT_EQ(ContextHelpArea(), c.area);
  }
  // A right click in no area falls through to the later entries.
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
