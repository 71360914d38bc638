// tivro-dat: the data file "tivro.dat" from the shell, read and written by the
// same rules as the front end.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/runtime_error.h"
#include "os/fat_image.h"
#include "os/save_lock.h"
#include "os/stream_files.h"
#include "settings/data_file_check.h"
#include "settings/field_table.h"
#include "settings/field_values.h"
#include "settings/settings_reader.h"
#include "settings/settings_writer.h"
#include "shell_conventions.h"

namespace {

using namespace tivro;
using apps::FileFailure;

// Two outcomes share this status: check found something to report, or a file failed to load or
// save. For a file that could not be read at all, main picks between this and kUnreadable by the
// subcommand and the kind of failure.
constexpr int kFailed = 1;
// Equal in value to kUnreadable, so a calling script can tell a wrong command line from an
// unreadable file only by the text on standard error.
constexpr int kUsage = tivro::apps::kUsageStatus;
constexpr int kUnreadable = 2;  // of check: it could not read the file at all; of
                                // any: what was named is not a file at all

// The front end's bound: what it could not load whole is no data file here.
constexpr std::size_t kLargestDataFile = kDataFileReadLimit;
// The JSON of show --json; raised whenever a field changes meaning or goes.
constexpr int kJsonFormatVersion = 1;

// A mistake on the command line: reported, and nothing is written.
struct UsageError {
  std::string message;
};

// A value as given on the command line, safe to print: control bytes as their
// glyphs, and bytes of malformed UTF-8 as \xNN.
std::string Printable(std::string_view utf8) {
  // Validity is judged once for the whole string, so a single malformed byte has every byte from
  // 0x80 up escaped, those of well-formed characters too: C3 A4 FF prints as \xC3\xA4\xFF, while
  // C3 A4 alone is copied through as the one character it encodes.
  const bool valid = IsValidUtf8(utf8);
  std::string shown;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (!valid && byte >= 0x80) {
      shown += fmt::format("\\x{:02X}", byte);
    } else if (byte < 0x20 || byte == 0x7F) {
      // Bytes below 0x20 and 0x7F never occur inside a multi-byte UTF-8 character, so this test
      // byte by byte cannot cut one apart.
      AppendUtf8(shown, Cp437GlyphCodepoint(byte));
    } else {
      shown += c;
    }
  }
  return shown;
}

// The reference is to the field table's own entry, not to a copy; Set keeps its address until the
// report is printed. An unknown name ends as a usage error, thrown before its caller has written
// anything.
const FieldInfo& FieldNamed(const std::string& name) {
  const FieldInfo* field = FindField(name);
  if (field == nullptr) throw UsageError{fmt::format("no field named \"{}\"", name)};
  return *field;
}

// Fetches the raw bytes without interpreting them, from an image, standard input or a regular
// file, in that order of tests. Both kinds of failure leave here as a FileFailure marked unread,
// which is how main tells them from bytes that were read but did not parse.
std::string DataFileBytes(const std::string& file) {
  try {
    if (const auto inImage = os::ImageFileOf(file)) {
      return os::ReadImageFile(*inImage, kLargestDataFile);
    }
    // A named file as the front end takes it: a FIFO or a device is refused at once.
    if (file == os::kStandardStream) return os::ReadInput(file, kLargestDataFile);
    // Set passes a name it has already resolved, which is then resolved again here; a change to
    // ResolveDataFile has to keep a resolved name pointing at the same file.
    return os::ReadRegularFile(ResolveDataFile(file), kLargestDataFile);
  } catch (const RunTimeError& error) {
    // The last value fills notAFile: only this error number sets it, and main then ends with
    // kUnreadable whichever subcommand was running.
    throw FileFailure{apps::InputName(file), error.what(), true,
                      error.number() == kPathFileAccessError};
  } catch (const os::InputTooLarge& error) {
    // Here unread is set but notAFile stays false, so an oversized file gives status 2 from check
    // and 1 from the other subcommands.
    throw FileFailure{apps::InputName(file),
                      std::string(error.what()) + ": too large for a data file", true};
  }
}

Settings Loaded(const std::string& file) {
  const std::string bytes = DataFileBytes(file);
  Settings record;
  try {
    // The record is filled in place. If reading stops halfway, the partly filled record is dropped
    // with the exception and no caller sees it.
    ReadSettings(bytes, record);
  } catch (const RunTimeError& error) {
    // unread stays false, as the bytes were there and only their content was refused; main answers
    // with kFailed.
    throw FileFailure{apps::InputName(file), error.what()};
  }
  return record;
}

// Takes no lock itself: Set and Copy hold the one from ChangeLock around this call, and a new
// caller must do the same. The whole record is turned into bytes and written, never single fields.
void Written(const std::string& file, const Settings& record) {
  try {
    if (const auto inImage = os::ImageFileOf(file)) {
      os::WriteImageFile(*inImage, SettingsBytes(record));
    } else {
      os::WriteOutput(file, SettingsBytes(record));
    }
  } catch (const RunTimeError& error) {
    throw FileFailure{apps::OutputName(file), error.what()};
  }
}

nlohmann::json ShowJson(const Settings& record) {
  nlohmann::json fields = nlohmann::json::array();
  for (const FieldInfo& field : Fields()) {
    // nlohmann::json keeps the keys of an object sorted, so the printed order is kind, line, name,
    // type, value whatever the order here. The array keeps the order of the field table.
    fields.push_back({{"line", field.line},
                      {"name", field.Name()},
                      {"kind", KindName(field.kind)},
                      {"type", TypeName(field.type)},
                      {"value", JsonValue(field, record)}});
  }
  return {{"formatVersion", kJsonFormatVersion}, {"fields", fields}};
}

// The file is loaded before the first character is printed, so a failed load leaves standard
// output empty instead of ending a half-written table.
int Show(const std::string& file, bool json) {
  const Settings record = Loaded(file);
  if (json) {
    std::cout << ShowJson(record).dump(2) << '\n';
    return 0;
  }
  std::cout << fmt::format("{:>4}  {:<20} {:<6}  {}\n", "line", "name", "kind", "value");
  for (const FieldInfo& field : Fields()) {
    const std::string value = ShownValue(field, record);
    // Text is put in quotes so that an empty value or blanks at its end can be seen; quotes inside
    // the text are not escaped. The format string matches the heading's, which keeps the columns
    // aligned.
    std::cout << fmt::format("{:>4}  {:<20} {:<6}  {}\n", field.line, field.Name(),
                             KindName(field.kind),
                             field.type == ValueType::kText ? "\"" + value + "\"" : value);
  }
  return 0;
}

// The name is looked up before the file is opened, so a misspelt field is reported as a usage
// error even when the file is missing. The value is printed without quotes, unlike in show, so
// that it can be handed back to set.
int Get(const std::string& file, const std::string& name) {
  const FieldInfo& field = FieldNamed(name);
  std::cout << ShownValue(field, Loaded(file)) << '\n';
  return 0;
}

struct SetOptions {
  // Passed to AssignValue for every assignment of the run; it cannot be chosen for one field
  // alone.
  bool raw = false;
  // Leaves out the save lock as well as the write, so a dry run does not contend with a save in
  // progress.
  bool dryRun = false;
  // Without this and without dryRun, a successful set prints nothing.
  bool json = false;
  std::string from;  // the file to start from where FILE does not exist yet
};

// The save lock for a change of `file`, taken before it is read and held
// until it is written: on the file, or for a file inside a disk image on the
// image. No other save comes between, so nothing read before another save
// ended is written back over it.
std::unique_ptr<os::SaveLock> ChangeLock(const std::string& file) {
  // A stream has no file to lock. The null pointer is a valid result that callers merely hold
  // until they return.
  if (file == os::kStandardStream) return nullptr;
  const auto inImage = os::ImageFileOf(file);
  try {
    // Inside an image the lock is on the image as a whole, so changes to two different files of
    // the same image also wait for or exclude each other: each of them rewrites the one image
    // file.
    return std::make_unique<os::SaveLock>(inImage ? inImage->image : file);
  } catch (const RunTimeError& error) {
    throw FileFailure{file, error.what()};
  }
}

// Whether the data file is there to be changed: in an image, the file inside it.
bool DataFileExists(const std::string& file) {
  if (const auto inImage = os::ImageFileOf(file)) {
    try {
      // The read serves only as a test of existence and its bytes are thrown away; Loaded reads
      // the file again afterwards.
      os::ReadImageFile(*inImage, kLargestDataFile);
    } catch (const RunTimeError& error) {
      // Only "file not found" counts as absent. Any other failure, like a file that is too large,
      // falls through to true, so that Set goes on to load the file and reports the trouble
      // instead of starting from the --from file and writing over what is there.
      if (error.number() == kFileNotFound) return false;
    } catch (const os::InputTooLarge&) {
    }
    return true;
  }
  std::error_code error;
  // exists follows links and gives false for a link whose target is gone; is_symlink counts such a
  // link as present, so --from does not take its place. The error_code forms return false on
  // failure where the others would throw.
  return std::filesystem::exists(file, error) || std::filesystem::is_symlink(file, error);
}

// What a set did, or would do, to the fields it names, as show --json gives values.
nlohmann::json SetReport(const std::string& file, const std::vector<const FieldInfo*>& fields,
                         const std::optional<Settings>& before, const Settings& after,
                         bool written) {
  nlohmann::json changes = nlohmann::json::array();
  // A file that is being created counts as changed even when every named field keeps the value of
  // the --from file.
  bool changed = !before.has_value();
  for (const FieldInfo* field : fields) {
    const nlohmann::json old = before ? JsonValue(*field, *before) : nlohmann::json(nullptr);
    // The value comes from the finished record, not from the single assignment. With a=1 a=2 on
    // one command line, both entries for a show the same "before" and an "after" of 2.
    const nlohmann::json now = JsonValue(*field, after);
    changed = changed || old != now;
    changes.push_back(
        {{"name", field->Name()}, {"before", old}, {"after", now}, {"changed", old != now}});
  }
  // "file" is the name as the user typed it, not the resolved target. "changed" speaks only of the
  // named fields and of creation, not of other fields that loading may have normalised.
  return {{"formatVersion", kJsonFormatVersion},
          {"file", file},
          {"created", !before.has_value()},
          {"changed", changed},
          {"written", written},
          {"fields", changes}};
}

// A dry run in words: a line a field, its value as get shows it.
void PrintSetReport(const std::vector<const FieldInfo*>& fields,
                    const std::optional<Settings>& before, const Settings& after) {
  // Quotes text just as Show does, so the two outputs can be compared by eye.
  const auto shown = [](const FieldInfo& field, const Settings& record) {
    const std::string value = ShownValue(field, record);
    return field.type == ValueType::kText ? "\"" + value + "\"" : value;
  };
  for (const FieldInfo* field : fields) {
    const std::string now = shown(*field, after);
    // Text values arrive here in quotes, so a text that reads (no file) still differs from this
    // marker.
    const std::string old = before ? shown(*field, *before) : "(no file)";
    if (old == now) {
      std::cout << fmt::format("{}: {} (unchanged)\n", field->Name(), now);
    } else {
      std::cout << fmt::format("{}: {} -> {}\n", field->Name(), old, now);
    }
  }
}

// Works on a record in memory: resolve the name, lock, load, apply every assignment, write once,
// then report. Whatever throws before the write, such as a refusal of the third assignment after
// two good ones, leaves the file untouched.
int Set(const std::string& file, const std::vector<std::string>& assignments,
        const SetOptions& options) {
  if (file == os::kStandardStream) {
    throw UsageError{"set changes a file in place; for a stream use copy and set on the copy"};
  }
  // Resolved once, before the lock, so that lock, existence test, load and write all speak of the
  // same file. An image name is passed on as typed.
  const std::string target = os::ImageFileOf(file) ? file : ResolveDataFile(file);
  // Held by this local until the function returns, which covers the load, the write and the
  // report. Moving it below the load would let another save slip in between and be overwritten.
  const auto lock = options.dryRun ? nullptr : ChangeLock(target);
  std::optional<Settings> before;
  Settings record;
  // Without --from the existence test is skipped, and a missing file fails in Loaded with its own
  // message. With --from and a file already there, the --from file is ignored and not even read.
  if (options.from.empty() || DataFileExists(target)) {
    before = Loaded(target);
    record = *before;
  } else {
    // before stays empty on this path, and the reports take that as the sign that the file is new.
    record = Loaded(options.from);
  }
  std::vector<const FieldInfo*> fields;
  for (const std::string& assignment : assignments) {
    // Only the first equals sign splits: copyPath1=a=b sets copyPath1 to "a=b", and copyPath1=
    // assigns an empty value.
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos) {
      throw UsageError{fmt::format("\"{}\" is not NAME=VALUE", assignment)};
    }
    const FieldInfo& field = FieldNamed(assignment.substr(0, equals));
    const std::string value = assignment.substr(equals + 1);
    // AssignValue answers with a reason when it refuses and with nothing when it has stored the
    // value. Assignments take effect in order, so the last one for a field wins.
    if (const auto refusal = AssignValue(field, value, record, options.raw)) {
      throw UsageError{fmt::format("{}: \"{}\" refused: {}; the file is left as it was",
                                   field.Name(), Printable(value), *refusal)};
    }
    fields.push_back(&field);
  }
  // Comes before the report, so "written": true is printed only after the write has returned
  // without an error.
  if (!options.dryRun) Written(target, record);
  if (options.json) {
    std::cout << SetReport(file, fields, before, record, !options.dryRun).dump(2) << '\n';
  } else if (options.dryRun) {
    PrintSetReport(fields, before, record);
  }
  return 0;
}

// OUT is locked before IN is read, which also covers a copy of a file onto itself. IN is loaded
// completely before Written is entered, so an IN that fails to load leaves OUT alone.
int Copy(const std::string& in, const std::string& out) {
  const auto lock = ChangeLock(out);
  Written(out, Loaded(in));
  return 0;
}

// Examines the raw bytes instead of a loaded record, because loading already applies the silent
// changes that are to be reported.
int Check(const std::string& file) {
  const std::vector<std::string> findings = CheckDataFile(DataFileBytes(file));
  for (const std::string& finding : findings) std::cout << finding << '\n';
  if (findings.empty()) std::cout << "clean: the front end loads and saves it unchanged\n";
  return findings.empty() ? 0 : kFailed;
}

// Printed in two places, below set --help and at the end of the program's own help, so the wording
// has to make sense in both.
constexpr const char* kSetRules =
    "Values are stored as the next load gives them back: pageLines padded to 79\n"
    "characters, soundSwitch and dosSwitch lower-cased, keptNumber4 rounded to a whole\n"
    "number, reals rounded to 7 significant digits (keptDouble to 15).\n"
    "Refused, leaving the file untouched: a number that does not parse or is out of\n"
    "range; in a field-read text a comma, tab, line feed, carriage return or byte 26,\n"
    "or a leading blank or double quote; more than 33 characters for pathList, more\n"
    "than 79 for pageLines; a line break or byte 26 in a line-read text; text that is\n"
    "not valid UTF-8 or has a character that code page 437 does not have. Unless\n"
    "--raw is given, also what the setup screen cannot show: more than 33 characters\n"
    "in a row the editor changes, a control character in a text the screen draws.\n"
    "The glyphs get prints for the bytes 0x01-0x1F and 0x7F (and the symbol for NUL\n"
    "for byte 0) stand for those bytes, so get and set are inverse; a field's own\n"
    "value is always taken back.";

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Reads, checks and edits the tivro data file \"tivro.dat\". A FILE or IN of "
      "\"-\" is standard input, an OUT of \"-\" standard output. IMAGE::DOSPATH names a "
      "file inside a FAT disk image (e.g. dos.img::/TIVRO/TIVRO.DAT), through mtools.",
      "tivro-dat"};
  app.set_version_flag("--version", "tivro-dat " TIVROSET_VERSION);
  app.failure_message(tivro::apps::NamedFailure);
  app.set_help_all_flag("--help-all", "Every subcommand's help in one.");
  // Exactly one subcommand is accepted; the dispatch below relies on it when it takes check as the
  // remaining case.
  app.require_subcommand(1);
  // The subcommands share these variables: file is FILE or IN, other is the NAME of get or the OUT
  // of copy. That works because only one subcommand is parsed in a run.
  std::string file;
  std::string other;
  std::vector<std::string> assignments;
  bool json = false;
  SetOptions setOptions;

  CLI::App* show =
      app.add_subcommand("show", "Every field after loading: line, name, kind, value.");
  // The 78 is typed into the help text, while ShowJson emits one object for each entry of
  // Fields(); a change to the table needs this text changed too.
  show->add_flag("--json", json,
                 "An object with formatVersion and fields, 78 objects with line, name, kind, "
                 "type and value (see the manual page).");
  show->add_option("FILE", file, "The data file.")->required();
  CLI::App* get = app.add_subcommand("get", "One value, e.g. scannerName, pathList.4, copyPath1.");
  get->add_option("FILE", file, "The data file.")->required();
  get->add_option("NAME", other, "The field's name.")->required();
  CLI::App* set = app.add_subcommand(
      "set", "Change fields and write the file safely; see set --help for what is refused.");
  set->footer(kSetRules);
  app.footer(std::string("Values given to set:\n") + kSetRules);
  set->add_flag("--raw", setOptions.raw, "Also store what the setup screen cannot show.");
  set->add_flag("--dry-run,-n", setOptions.dryRun,
                "Write nothing; print each named field's value before and after as it would "
                "be stored.");
  set->add_flag("--json", setOptions.json,
                "Print what was (or, with --dry-run, would be) changed as JSON: formatVersion, "
                "file, created, changed, written and fields, each with name, before, after and "
                "changed (values as show --json has them).");
  set->add_option("--from", setOptions.from,
                  "Where FILE does not exist yet, start from this data file (e.g. the suite's "
                  "sample) instead of failing.");
  set->add_option("FILE", file, "The data file.")->required();
  set->add_option("NAME=VALUE", assignments, "The fields to change.")->required();
  CLI::App* copy = app.add_subcommand("copy", "Load IN as the front end does and save it as OUT.");
  copy->add_option("IN", file, "The data file to load.")->required();
  copy->add_option("OUT", other, "The file to write.")->required();
  CLI::App* check = app.add_subcommand(
      "check",
      "Report what the front end would do silently or the screen cannot show; exit 1 unless "
      "clean, 2 when the file cannot be read.");
  check->add_option("FILE", file, "The data file.")->required();

  if (const auto status = tivro::apps::ParseOrExit(app, argc, argv)) return *status;

  try {
    if (*show) return tivro::apps::Finished("tivro-dat", Show(file, json));
    if (*get) return tivro::apps::Finished("tivro-dat", Get(file, other));
    if (*set) return tivro::apps::Finished("tivro-dat", Set(file, assignments, setOptions));
    // Copy prints no report, and a failed write reaches main as a FileFailure, so it goes without
    // the flush check that Finished makes for the others.
    if (*copy) return Copy(file, other);
    return tivro::apps::Finished("tivro-dat", Check(file));
  } catch (const UsageError& error) {
    std::cerr << "tivro-dat: " << error.message << '\n';
    return kUsage;
  } catch (const FileFailure& failure) {
    std::cerr << "tivro-dat: " << failure.file << ": " << failure.message << '\n';
    // A missing file thus gives 2 from check, where 1 already means "findings", but 1 from get,
    // show, set and copy. A path that is not a file gives 2 from each of them when it is read.
    return failure.notAFile || (failure.unread && *check) ? kUnreadable : kFailed;
  }
}
