/*
 * Turns the bytes of the data file into a Settings record by walking the field table in line
 * order. One scanner carries the position from field to field, so where one field stops decides
 * what the next one gets. Each raw text is taken in the way its table entry names, then processed
 * or converted and stored through the entry's pointer into the record. An optional trace notes
 * each field's raw text, its place and what storing changed. Running out of input or a number out
 * of range raises a run-time error that ends the walk.
 */
#include "settings/settings_reader.h"

#include <fmt/format.h>

#include <variant>

#include "base/runtime_error.h"
#include "kit/kit_services.h"
#include "os/dos_file_io.h"
#include "os/dos_files.h"
#include "settings/field_table.h"
#include "settings/number_form.h"

namespace tivro {
namespace {

// No scan moves past this mark, so once it is reached the next field raises kInputPastEnd, even
// when bytes follow it.
constexpr char kEndOfFileMark = '\x1a';

// Sequential input over the file's bytes, with the three ways a field is taken.
class FieldScanner {
 public:
  explicit FieldScanner(std::string_view bytes) : bytes_(bytes) {}

  // A blank ends a number as a comma does: "1 2,3" gives "1", and the next field starts at the 2.
  // A comma right away gives an empty text, which is stored as 0.
  std::string Number() {
    SkipBlanks();
    ExpectMore();
    std::string text;
    while (!AtEnd() && !IsAny(Peek(), " ,\r\x1a")) TakeUnlessDropped(text);
    EndItem();
    return text;
  }

  // Quoted text keeps commas and line ends and may run over several lines. Unquoted text loses its
  // leading blanks but keeps the others: "a b ,c" gives "a b ".
  std::string Field() {
    SkipBlanks();
    ExpectMore();
    std::string text;
    if (Peek() == '"') {
      Advance();
      while (!AtEnd() && !IsAny(Peek(), "\"\x1a")) text += Advance();
      if (!AtEnd() && Peek() == '"') Advance();
      EndItem();
      return text;
    }
    while (!AtEnd() && !IsAny(Peek(), ",\r\x1a")) TakeUnlessDropped(text);
    if (!AtEnd() && Peek() == ',') {
      Advance();
    } else {
      TakeLineEnd();
    }
    return text;
  }

  // Commas, quotes, tabs and leading blanks all stay in the text, and an empty line is a valid
  // empty value.
  std::string Line() {
    ExpectMore();
    std::string text;
    while (!AtEnd() && !IsAny(Peek(), "\r\x1a")) text += Advance();
    TakeLineEnd();
    return text;
  }

  std::size_t Offset() const { return pos_; }
  int LineNumber() const { return line_; }
  bool AtLineStart() const { return pos_ == 0 || bytes_[pos_ - 1] == '\r' || AfterCrLf(); }
  bool AtEnd() const { return pos_ >= bytes_.size(); }

 private:
  static bool IsAny(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

  char Peek() const { return bytes_[pos_]; }
  char Advance() {
    const char c = bytes_[pos_++];
    // Counting only the CR makes CR LF one line end; a lone LF does not count.
    if (c == '\r') ++line_;
    return c;
  }
  bool AfterCrLf() const {
    return pos_ >= 2 && bytes_[pos_ - 1] == '\n' && bytes_[pos_ - 2] == '\r';
  }

  void SkipBlanks() {
    while (!AtEnd() && Peek() == ' ') Advance();
  }
  // Tabs and line feeds inside a number or an unquoted field are dropped.
  void TakeUnlessDropped(std::string& text) {
    const char c = Advance();
    if (c != '\t' && c != '\n') text += c;
  }
  void TakeLineEnd() {
    if (AtEnd() || Peek() != '\r') return;
    Advance();
    if (!AtEnd() && Peek() == '\n') Advance();
  }
  // After a number or a quoted text: blanks, tabs and line feeds go, then a
  // comma or a line end is taken; anything else starts the next field.
  void EndItem() {
    while (!AtEnd() && IsAny(Peek(), " \t\n")) Advance();
    if (!AtEnd() && Peek() == ',') {
      Advance();
    } else {
      TakeLineEnd();
    }
  }
  void ExpectMore() const {
    if (AtEnd() || Peek() == kEndOfFileMark)
      RaiseError(kInputPastEnd, fmt::format("line {}", line_));
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

std::string TakeField(FieldScanner& scanner, ReadKind kind) {
  switch (kind) {
    case ReadKind::kNumber:
      return scanner.Number();
    case ReadKind::kField:
      return scanner.Field();
    case ReadKind::kLine:
      return scanner.Line();
  }
  return {};
}

std::string ProcessedText(std::string text, Processing processing) {
  switch (processing) {
    case Processing::kCutTo33:
      if (text.size() > kPathListLimit) text.resize(kPathListLimit);
      return text;
    case Processing::kPadTo79:
      // This also cuts: a line of more than 79 characters loses its end.
      text.resize(kPageLineLength, ' ');
      return text;
    case Processing::kLowerCase:
      return LowerCased(text);
    default:
      return text;
  }
}

// The lengths alone tell the changes apart, because a processing step alters either the length or
// the case, not both.
std::string TextChange(const std::string& raw, const std::string& value) {
  if (raw == value) return {};
  if (value.size() < raw.size()) return fmt::format("cut to {} characters", value.size());
  if (value.size() > raw.size()) return fmt::format("padded to {} characters", value.size());
  return "lower-cased";
}

// Only the first finding is given: "2.5x" for an integer field reports the rounding to 2 and not
// the ignored "x". Reals and doubles pass the same value twice, so they never report rounding.
std::string NumberChange(const std::string& raw, double read, double held) {
  const std::size_t length = NumberLength(raw);
  if (length == 0) return raw.empty() ? "empty, read as 0" : "not a number, read as 0";
  if (held != read) return fmt::format("rounded to {}", held);
  if (length < raw.size())
    return fmt::format("only \"{}\" is read as the number", raw.substr(0, length));
  return {};
}

// Stores the raw text as the field's value; gives what that changed.
std::string Store(const FieldInfo& field, const std::string& raw, Settings& record) {
  return std::visit(
      [&](auto* value) -> std::string {
        using T = std::remove_pointer_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>) {
          *value = ProcessedText(raw, field.processing);
          return TextChange(raw, *value);
        } else if constexpr (std::is_same_v<T, std::int16_t>) {
          *value = ParseInteger(raw);
          return NumberChange(raw, ParseDouble(raw), *value);
        } else if constexpr (std::is_same_v<T, double>) {
          *value = ParseDouble(raw);
          return NumberChange(raw, *value, *value);
        } else {
          *value = ParseReal(raw);
          return NumberChange(raw, *value, *value);
        }
      },
      field.In(record));
}

}  // namespace

// Fields are stored as they are read, so after an error the record holds new values up to the
// failing field and its former ones from there on.
void ReadSettings(std::string_view bytes, Settings& record, LoadTrace* trace) {
  FieldScanner scanner(bytes);
  for (const FieldInfo& field : Fields()) {
    FieldTrace step;
    step.field = field.line;
    step.begin = scanner.Offset();
    step.line = scanner.LineNumber();
    // Must be asked before the field is taken, since taking it moves the scanner.
    const bool beganLine = scanner.AtLineStart();
    try {
      step.raw = TakeField(scanner, field.kind);
      step.change = Store(field, step.raw, record);
    } catch (const RunTimeError&) {
      // The failing field is traced too, with its raw text if the number was out of range and
      // without one if the input ended.
      if (trace) trace->fields.push_back(std::move(step));
      throw;
    }
    step.end = scanner.Offset();
    // With "5,6" on one line neither field has its own line: the 5 leaves the line count
    // unchanged, and the 6 did not begin at a line start.
    const bool tookOneLine = scanner.LineNumber() == step.line + 1 && scanner.AtLineStart();
    const bool tookLastLine = scanner.AtEnd() && scanner.LineNumber() <= step.line + 1;
    step.ownLine = beganLine && (tookOneLine || tookLastLine);
    if (trace) trace->fields.push_back(std::move(step));
  }
}

// False means that characters were left over; the record has already been changed by then.
bool ReadSingleField(std::string_view text, const FieldInfo& field, Settings& record) {
  FieldScanner scanner(text);
  Store(field, TakeField(scanner, field.kind), record);
  return scanner.AtEnd();
}

std::string ResolveDataFile(const std::string& path) {
  // A name with wildcards skips the search and is passed on as it is.
  if (os::SplitPath(path).name.find_first_of("*?") != std::string_view::npos) return path;
  return FoundFile(path).value_or(path);
}

void ReadSettingsFile(const std::string& path, Settings& record, LoadTrace* trace) {
  const std::string bytes = os::ReadFileStart(ResolveDataFile(path), kDataFileReadLimit);
  ReadSettings(bytes, record, trace);
}

std::string DataFilePath() {
  return SystemPath(HomeDirectory() + std::string(kDataFileName));
}

std::string LowerCased(std::string_view cp437) {
  // The two strings are paired by position, so they must keep the same length and order.
  static constexpr std::string_view kCapitals = "\x8E\x99\x9A\x90\xA5\x8F\x80";
  static constexpr std::string_view kSmall = "\x84\x94\x81\x82\xA4\x86\x87";
  std::string text(cp437);
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    } else if (const std::size_t at = kCapitals.find(c); at != std::string_view::npos) {
      c = kSmall[at];
    }
  }
  return text;
}

}  // namespace tivro
