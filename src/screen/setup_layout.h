// The setup screen's rows and buttons, written down once: each one's panel,
// the area the pointer hits it in, its caption (the text a screen reader is
// taken to when the pointer is on it) and its picture with what that says.
// The drawing, the event loop's chain, the help areas and the focus read it.
#pragma once

#include <array>
#include <string_view>

namespace tivro {

// A panel's edges are its own pixels, as DrawPanel paints them.
struct PanelBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};
// A hit area's bounds are exclusive: a pointer on a bound does not hit.
struct HitArea {
  int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};
// A text cell, 1-based, as DrawText takes it.
struct TextPlace {
  int column = 0, row = 0;
};
struct ScreenPicture {
  std::string_view name;  // the picture file beside the program
  int x = 0, y = 0;
  std::string_view meaning;  // what it says, for a screen reader; empty for a decoration
};

// Form row k (1..11): its text row and the top and bottom of its hit area.
constexpr int FormTextRow(int k) {
  return 5 + 2 * (k - 1);
}
constexpr int FormHitTop(int k) {
  return 58 + 32 * (k - 1);
}
constexpr int FormHitBottom(int k) {
  return 81 + 32 * (k - 1);
}

inline constexpr int kValueColumn = 43;
inline constexpr int kLabelColumn = 5;
inline constexpr int kLabelLeft = 25;
inline constexpr int kLabelRight = 311;
inline constexpr int kValueLeft = 325;
inline constexpr int kValueRight = 616;

// The panels of form row k: the label's and the value field's.
constexpr PanelBox LabelPanel(int k) {
  return {kLabelLeft, 60 + 32 * (k - 1), kLabelRight, 81 + 32 * (k - 1)};
}
constexpr PanelBox ValuePanel(int k) {
  return {kValueLeft, 60 + 32 * (k - 1), kValueRight, 81 + 32 * (k - 1)};
}

// A row of the form: rows 1..10 hold a setting each; row 11 holds two
// options side by side, B on the label's half and C on the value's.
struct SetupRow {
  int formRow;
  HitArea hit;
  TextPlace caption;
  std::string_view label;  // with its trailing blanks; empty for the options
};

constexpr SetupRow Row(int k, std::string_view label) {
  return {k, {24, 617, FormHitTop(k), FormHitBottom(k)}, {kLabelColumn, FormTextRow(k)}, label};
}

inline constexpr std::array<SetupRow, 12> kRows = {{
    Row(1, "F2   1. Pfadang. f\x81r das Kopieren "),
    Row(2, "F3   2. Pfadang. f\x81r das Kopieren "),
    Row(3, "F4   Pfad f\x81r Arbeitsverzeichnis  "),
    Row(4, "F5   Name des Virenscanners       "),
    Row(5, "F6   Optionen f\x81r den Virenscanner"),
    Row(6, "F7   Externes Backupprogramm"),
    Row(7, "F8   Setup-Name f\x81r MSBACKUP   "),
    Row(8, "F9   Vor jedem Packen l\x94schen  "),
    Row(9, "F10  Nach dem Kopieren/Backup  "),
    Row(10, "T    Name des Textvorspanns "),
    {11, {24, 312, FormHitTop(11), FormHitBottom(11)}, {kLabelColumn, FormTextRow(11)}, {}},
    {11, {324, 617, FormHitTop(11), FormHitBottom(11)}, {kValueColumn, FormTextRow(11)}, {}},
}};
// Row k of the form (1..10), and the two options of row 11.
constexpr const SetupRow& FormRow(int k) {
  return kRows[static_cast<std::size_t>(k - 1)];
}
inline constexpr const SetupRow& kPathOption = kRows[10];
inline constexpr const SetupRow& kPasswordOption = kRows[11];

// The buttons at the bottom, their captions on text row 28.
struct SetupButton {
  PanelBox panel;  // the help button's is its frame
  HitArea hit;
  TextPlace caption;
  std::string_view text;  // the caption's; the help button has its picture's words
  ScreenPicture picture;
};

inline constexpr int kButtonTop = 417;  // the band of the buttons, for the focus
inline constexpr int kButtonBottom = 462;

inline constexpr SetupButton kLeaveButton{
    {25, 417, 190, 462}, {24, 186, 417, 458}, {7, 28}, "ESC= Hauptmen\x81", {"datok", 33, 426, {}}};
inline constexpr SetupButton kDefaultsButton{{200, 417, 365, 462},
                                             {199, 361, 417, 458},
                                             {32, 28},
                                             "Standardwerte",
                                             {"datstop", 211, 425, {}}};
inline constexpr SetupButton kSaveButton{
    {375, 417, 540, 462}, {374, 536, 417, 458}, {55, 28}, "S=Speichern", {"datsav", 391, 429, {}}};
inline constexpr SetupButton kHelpButton{
    {553, 420, 615, 456}, {552, 615, 419, 457}, {70, 28}, {}, {"tivro.1", 554, 420, "? Hilfe"}};
inline constexpr std::array<const SetupButton*, 4> kButtons = {&kLeaveButton, &kDefaultsButton,
                                                               &kSaveButton, &kHelpButton};

// The title band.
inline constexpr ScreenPicture kTitle{"tivro.2", 54, 8, "tivro Einstellungen"};

}  // namespace tivro
