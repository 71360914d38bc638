// What the screen means beyond its pixels, for a host that shows it as text
// to a screen reader: what each picture stands for, and the text cell where
// the user is (the caret of the field being edited, the row last opened, the
// message). The front end says so as it draws; the machine itself never
// does, and the other hosts ignore it.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tivro::pc {

struct PictureNote {
  int x = 0;  // the picture's rectangle in screen pixels
  int y = 0;
  int width = 0;
  int height = 0;
  std::string cp437;  // what it says; empty for a decoration
};

struct TextPosition {
  int row = 1;  // 1-based, as Locate takes them
  int column = 1;
  bool operator==(const TextPosition&) const = default;
};

class ScreenNotes {
 public:
  // A picture drawn again in the same place replaces its note.
  void NamePicture(PictureNote note) {
    std::erase_if(pictures_, [&](const PictureNote& old) {
      return old.x == note.x && old.y == note.y && old.width == note.width &&
             old.height == note.height;
    });
    pictures_.push_back(std::move(note));
  }
  // The screen was cleared: its pictures and texts are gone.
  void ForgetPictures() {
    pictures_.clear();
    runOvers_.clear();
    wrapLeftovers_.clear();
  }
  const std::vector<PictureNote>& Pictures() const { return pictures_; }

  struct TextNote {
    TextPosition at;
    std::string cp437;
  };
  // A text drawn past the screen's right edge, whole: a reader hears it on
  // the line below. A shorter text drawn at its place ends it; the piece it
  // wrapped to the next row's start stays on the screen, a leftover (one
  // for each row, what later wraps drew there over the earlier ones).
  void NoteText(TextPosition at, std::string_view cp437, int screenColumns) {
    const int end = at.column + static_cast<int>(cp437.size());
    const auto ended = [&](const TextNote& old) {
      return old.at.row == at.row && at.column <= old.at.column && old.at.column < end;
    };
    for (const TextNote& old : runOvers_) {
      if (ended(old))
        KeepLeftover(old.at.row + 1,
                     old.cp437.substr(static_cast<std::size_t>(screenColumns + 1 - old.at.column)));
    }
    std::erase_if(runOvers_, ended);
    if (at.column <= screenColumns && end - 1 > screenColumns)
      runOvers_.push_back({at, std::string(cp437)});
  }
  const std::vector<TextNote>& RunOvers() const { return runOvers_; }
  const std::vector<TextNote>& WrapLeftovers() const { return wrapLeftovers_; }

  // Whether keys now go into a text field (a paste is typed only there).
  void SetTyping(bool typing) { typing_ = typing; }
  bool Typing() const { return typing_; }

  // Whether the screen shows a look only in passing (a button held down for
  // its 0.3 s): a reader hears the state it ends in, not this one. Keys
  // typed into a field meanwhile are shown all the same.
  void SetPassing(bool passing) { passing_ = passing; }
  bool Passing() const { return passing_ && !typing_; }

  // A key was refused (Enter on a value too long to keep): silent on the
  // PC, heard as the terminal's bell by a reader.
  void NoteRefusal() { ++refusals_; }
  int Refusals() const { return refusals_; }

  // Where the user is, as the front end keeps it (nothing until it says).
  void SetFocus(TextPosition position) { focus_ = position; }
  const std::optional<TextPosition>& Focus() const { return focus_; }

 private:
  // The BIOS draws a blank over a glyph as nothing.
  void KeepLeftover(int row, std::string_view wrapped) {
    auto kept = std::find_if(wrapLeftovers_.begin(), wrapLeftovers_.end(),
                             [&](const TextNote& old) { return old.at.row == row; });
    if (kept == wrapLeftovers_.end())
      kept = wrapLeftovers_.insert(wrapLeftovers_.end(), TextNote{{row, 1}, std::string()});
    std::string& cells = kept->cp437;
    if (cells.size() < wrapped.size()) cells.resize(wrapped.size(), ' ');
    for (std::size_t k = 0; k < wrapped.size(); ++k) {
      if (wrapped[k] != ' ') cells[k] = wrapped[k];
    }
  }

  std::vector<PictureNote> pictures_;
  std::vector<TextNote> runOvers_;
  std::vector<TextNote> wrapLeftovers_;
  std::optional<TextPosition> focus_;
  bool typing_ = false;
  bool passing_ = false;
  int refusals_ = 0;
};

// A look shown only in passing, for as long as the scope lasts (an error
// thrown out of it ends it too).
class PassingLook {
 public:
  explicit PassingLook(ScreenNotes& notes) : notes_(notes) { notes_.SetPassing(true); }
  ~PassingLook() { notes_.SetPassing(false); }
  PassingLook(const PassingLook&) = delete;
  PassingLook& operator=(const PassingLook&) = delete;

 private:
  ScreenNotes& notes_;
};

}  // namespace tivro::pc
