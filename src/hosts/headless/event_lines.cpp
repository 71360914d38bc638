/*
 * Builds one JSON object per machine event and hands it to Emit, which the derived class supplies.
 * Line starts each object with its kind, and the event's method adds the fields. In the headless
 * host, Exited(1) at 1200 ms becomes {"t":1200,"ev":"exit","code":1}.
 */
#include "hosts/headless/event_lines.h"

#include "base/cp437.h"

namespace tivro::headless {

EventLine EventLines::Line(std::string_view kind) {
  EventLine line;
  // The ordered JSON type keeps insertion order, so setting the kind here puts it ahead of the
  // fields the callers add.
  line["ev"] = kind;
  return line;
}

void EventLines::ModeSet(pc::VideoMode mode) {
  auto line = Line("mode");
  line["mode"] = mode == pc::VideoMode::kGraphics ? "graphics" : "text";
  Emit(line);
}

void EventLines::TextPrinted(std::string_view cp437) {
  auto line = Line("print");
  // JSON text has to be UTF-8, while screen text is code page 437; the byte 0x81, for instance,
  // becomes ü.
  line["text"] = Cp437ToUtf8(cp437);
  Emit(line);
}

void EventLines::MouseCalled(pc::MouseFunction function) {
  auto line = Line("mouse");
  line["fn"] = static_cast<int>(function);
  Emit(line);
}

void EventLines::ToneStarted(int hertz, int ticks) {
  auto line = Line("tone");
  line["hz"] = hertz;
  line["ticks"] = ticks;
  Emit(line);
}

void EventLines::CommandStarted(std::string_view text, pc::RunMode mode) {
  auto line = Line(mode == pc::RunMode::kInPlace ? "handover" : "run");
  line["cmd"] = text;
  Emit(line);
}

void EventLines::ErrorRaised(int number) {
  auto line = Line("error");
  line["number"] = number;
  Emit(line);
}

void EventLines::Exited(int code) {
  auto line = Line("exit");
  line["code"] = code;
  Emit(line);
}

void EventLines::FieldChanged(int row, std::string_view key, std::string_view oldCp437,
                              std::string_view newCp437) {
  auto line = Line("field");
  line["row"] = row;
  line["key"] = key;
  line["old"] = Cp437ToUtf8(oldCp437);
  line["new"] = Cp437ToUtf8(newCp437);
  Emit(line);
}

void EventLines::Saved(std::string_view path, int number, std::string_view cause,
                       std::string_view detail) {
  auto line = Line("save");
  line["path"] = path;
  line["outcome"] = number == 0 ? "saved" : "failed";
  // Number 0 means the save succeeded, and the line then ends with its outcome. The error fields
  // appear just for a failure, so a reader of the log must not expect them in every save line.
  if (number != 0) {
    line["number"] = number;
    line["cause"] = cause;
    line["detail"] = ReadableUtf8(detail);
  }
  Emit(line);
}

}  // namespace tivro::headless
