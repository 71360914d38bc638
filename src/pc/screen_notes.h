// What the screen means beyond its pixels, for a host that shows it as text
// to a screen reader: what each picture stands for, and the text cell where
// the user is (the caret of the field being edited, the row last opened, the
// message). The front end says so as it draws; the other hosts ignore it.
#pragma once

#include <optional>
#include <string>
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
  // The screen was cleared: its pictures are gone.
  void ForgetPictures() { pictures_.clear(); }
  const std::vector<PictureNote>& Pictures() const { return pictures_; }

  // Whether keys now go into a text field (a paste is typed only there).
  void SetTyping(bool typing) { typing_ = typing; }
  bool Typing() const { return typing_; }

  // Whether the screen shows a look only in passing (a button held down for
  // its 0.3 s): a reader hears the state it ends in, not this one. Keys
  // typed into a field meanwhile are shown all the same.
  void SetPassing(bool passing) { passing_ = passing; }
  bool Passing() const { return passing_ && !typing_; }

  void SetFocus(TextPosition position) { focus_ = position; }
  const std::optional<TextPosition>& Focus() const { return focus_; }

 private:
  std::vector<PictureNote> pictures_;
  std::optional<TextPosition> focus_;
  bool typing_ = false;
  bool passing_ = false;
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
