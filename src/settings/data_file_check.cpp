/*
 * Loads a data file's bytes with a trace, then reports in sentences where the file, the loaded
 * values and a later save differ. The trace holds a step for each field read, with its line and
 * byte range, and the field checks walk it beside the filled record. When the load stops early,
 * the fields before the failure are still checked, but the checks of a save and of the bytes after
 * the last field need a complete load. Findings go into one shared vector, so the order of the
 * calls is the order of the report.
 */
#include "settings/data_file_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "base/runtime_error.h"
#include "settings/field_table.h"
#include "settings/field_values.h"
#include "settings/number_form.h"
#include "settings/settings_reader.h"
#include "settings/settings_writer.h"
#include "settings/shown_fields.h"

namespace tivro {
namespace {

// Fields are numbered from 1 and the table is indexed from 0. The line is given as well because it
// can differ from the field number.
std::string FieldLabel(const FieldTrace& step) {
  return fmt::format("line {}: field {} ({})", step.line, step.field,
                     Fields()[step.field - 1].Name());
}

// A line feed counts only behind a carriage return: offset 2 in "a\nb" is inside the line, offset
// 3 in "a\r\nb" starts one. The end of the bytes counts too, so a last field without a line end is
// no spill.
bool AtLineStart(std::string_view bytes, std::size_t offset) {
  return offset == 0 || offset >= bytes.size() || bytes[offset - 1] == '\r' ||
         (bytes[offset - 1] == '\n' && offset >= 2 && bytes[offset - 2] == '\r');
}

// What is left of the line, shortened for a message.
std::string RestOfLine(std::string_view bytes, std::size_t offset) {
  // Counted in bytes before ShownText: 40 bytes are given whole, 41 become the first 40 and three
  // dots.
  constexpr std::size_t kShown = 40;
  std::string_view rest = bytes.substr(offset);
  rest = rest.substr(0, rest.find_first_of("\r\n"));
  if (rest.size() <= kShown) return ShownText(rest);
  return ShownText(rest.substr(0, kShown)) + "...";
}

// A line whose first field does not take exactly that line. Fields that begin
// inside a line follow from such a spill and are not reported again.
std::optional<std::string> Spill(std::string_view bytes, const FieldTrace& step) {
  if (step.ownLine || !AtLineStart(bytes, step.begin)) return std::nullopt;
  if (!AtLineStart(bytes, step.end)) {
    return fmt::format("{} ends inside the line; \"{}\" is read as the next field",
                       FieldLabel(step), RestOfLine(bytes, step.end));
  }
  // Both ends are at line starts here, so the carriage returns between them count the lines: a
  // quoted text broken once, with its own line end, gives 2.
  const auto lineEnds = std::count(bytes.begin() + static_cast<std::ptrdiff_t>(step.begin),
                                   bytes.begin() + static_cast<std::ptrdiff_t>(step.end), '\r');
  return fmt::format("{} runs over {} lines (a quoted text)", FieldLabel(step), lineEnds);
}

// A number the save writes with fewer digits than the value has.
std::optional<std::string> Rounding(const FieldInfo& field, const FieldTrace& step,
                                    const Settings& record) {
  // Compares values, not spellings: 1.50 read as 1.5 is no finding if the save gives 1.5 back.
  bool changes = false;
  if (field.type == ValueType::kReal) {
    const float value = *std::get<const float*>(field.In(record));
    changes = SavedReal(value) != value;
  } else if (field.type == ValueType::kDouble) {
    const double value = *std::get<const double*>(field.In(record));
    changes = SavedDouble(value) != value;
  }
  if (!changes) return std::nullopt;
  return fmt::format("{}: {} is saved rounded as {}", FieldLabel(step), ShownText(step.raw),
                     ShownValue(field, record));
}

void CheckFields(std::string_view bytes, const LoadTrace& trace, const Settings& record,
                 bool complete, std::vector<std::string>& findings) {
  // After a failed load the last step is the field that threw; the caller reports it. The
  // subtraction needs at least one step.
  const std::size_t done = complete ? trace.fields.size() : trace.fields.size() - 1;
  std::optional<int> firstShifted;
  for (std::size_t i = 0; i < done; ++i) {
    const FieldTrace& step = trace.fields[i];
    const FieldInfo& field = Fields()[step.field - 1];
    if (!firstShifted && step.line != step.field) firstShifted = step.field;
    if (auto spill = Spill(bytes, step)) findings.push_back(*spill);
    if (!step.change.empty()) findings.push_back(FieldLabel(step) + " " + step.change);
    if (auto rounding = Rounding(field, step, record)) findings.push_back(*rounding);
    // std::get throws on the wrong alternative, so only text fields may go on.
    if (field.type != ValueType::kText) continue;
    if (auto refusal = ScreenRefusal(field, *std::get<const std::string*>(field.In(record)))) {
      findings.push_back(FieldLabel(step) + " cannot be shown as it is: " + *refusal);
    }
  }
  if (firstShifted) {
    findings.push_back(fmt::format("fields {} to {} are read from other lines than their own",
                                   *firstShifted, kFieldCount));
  }
}

// A value that the load gives but that does not come back from a save: the
// next load reads the saved text as another value (a leading blank that came
// in behind a line feed alone, say), so a copy of a copy would differ.
void CheckSaveAndLoad(const LoadTrace& trace, const Settings& record,
                      std::vector<std::string>& findings) {
  Settings again;
  try {
    ReadSettings(SettingsBytes(record), again);
  } catch (const RunTimeError& error) {
    findings.push_back(fmt::format("the saved file would not load again: {}", error.what()));
    return;
  }
  // Written texts are compared, not values, so a number that was merely rounded by the save is not
  // reported a second time here.
  for (const FieldTrace& step : trace.fields) {
    const FieldInfo& field = Fields()[step.field - 1];
    const std::string saved = WrittenText(field, record);
    const std::string reread = WrittenText(field, again);
    if (saved == reread) continue;
    findings.push_back(fmt::format("{}: \"{}\" is saved, and the next load reads it as \"{}\"",
                                   FieldLabel(step), ShownText(saved), ShownText(reread)));
  }
}

void CheckEnd(std::string_view bytes, std::size_t end, std::vector<std::string>& findings) {
  const std::string_view rest = bytes.substr(end);
  if (rest.empty()) {
    if (!bytes.ends_with('\r') && !bytes.ends_with("\r\n")) {
      findings.push_back("the last line has no line end; a save adds CR LF");
    }
    return;
  }
  if (rest.find_first_not_of('\x1a') == std::string_view::npos) {
    findings.push_back("the end-of-file mark after the last field is dropped by a save");
    return;
  }
  // A tail without a line end counts as one more line: "a\r\nb" gives 1 + 1 = 2.
  const auto lines = std::count(rest.begin(), rest.end(), '\r') +
                     (rest.ends_with('\r') || rest.ends_with("\r\n") ? 0 : 1);
  findings.push_back(fmt::format("{} line(s) after line {} are never read; a save drops them",
                                 lines, kFieldCount));
}

void CheckLineFeeds(std::string_view bytes, std::vector<std::string>& findings) {
  std::size_t alone = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // In "\r\n\n" only the second line feed counts, as its predecessor is no carriage return.
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) ++alone;
  }
  if (alone > 0) {
    findings.push_back(fmt::format(
        "{} line end(s) are a line feed alone; the load takes only CR LF as a line end", alone));
  }
}

}  // namespace

std::vector<std::string> CheckDataFile(std::string_view bytes) {
  std::vector<std::string> findings;
  Settings record;
  LoadTrace trace;
  std::optional<std::string> failure;
  try {
    ReadSettings(bytes, record, &trace);
  } catch (const RunTimeError& error) {
    // Relies on the load adding a field's step before it can throw for that field.
    const FieldTrace& step = trace.fields.back();
    failure = fmt::format("{} fails: {}", FieldLabel(step), error.what());
  }
  CheckLineFeeds(bytes, findings);
  CheckFields(bytes, trace, record, !failure, findings);
  // Added after the field findings, so that an earlier spill or shift is read before the failure
  // it may have led to.
  if (failure) {
    findings.push_back(*failure);
  } else {
    CheckSaveAndLoad(trace, record, findings);
    CheckEnd(bytes, trace.fields.back().end, findings);
  }
  return findings;
}

}  // namespace tivro
