// tivro-dat: the data file "tivro.dat" from the shell, read and written by the
// same rules as the front end.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/platform/dos_file_io.h"
#include "services/runtime_error.h"
#include "settings/data_file_check.h"
#include "settings/field_table.h"
#include "settings/field_values.h"
#include "settings/settings_reader.h"
#include "settings/settings_writer.h"

namespace {

using namespace tivro;

constexpr int kFailed = 1;
constexpr int kUsage = 2;

// A mistake on the command line: reported, and nothing is written.
struct UsageError {
  std::string message;
};

const FieldInfo& FieldNamed(const std::string& name) {
  const FieldInfo* field = FindField(name);
  if (field == nullptr) throw UsageError{fmt::format("no field named \"{}\"", name)};
  return *field;
}

Settings Loaded(const std::string& file) {
  Settings record;
  ReadSettingsFile(file, record);
  return record;
}

int Show(const std::string& file, bool json) {
  const Settings record = Loaded(file);
  if (json) {
    nlohmann::json fields = nlohmann::json::array();
    for (const FieldInfo& field : Fields()) {
      fields.push_back({{"line", field.line},
                        {"name", field.Name()},
                        {"kind", KindName(field.kind)},
                        {"type", TypeName(field.type)},
                        {"value", JsonValue(field, record)}});
    }
    std::cout << fields.dump(2) << '\n';
    return 0;
  }
  std::cout << fmt::format("{:>4}  {:<20} {:<6}  {}\n", "line", "name", "kind", "value");
  for (const FieldInfo& field : Fields()) {
    const std::string value = ShownValue(field, record);
    std::cout << fmt::format("{:>4}  {:<20} {:<6}  {}\n", field.line, field.Name(),
                             KindName(field.kind),
                             field.type == ValueType::kText ? "\"" + value + "\"" : value);
  }
  return 0;
}

int Get(const std::string& file, const std::string& name) {
  const FieldInfo& field = FieldNamed(name);
  std::cout << ShownValue(field, Loaded(file)) << '\n';
  return 0;
}

int Set(const std::string& file, const std::vector<std::string>& assignments) {
  const std::string target = ResolveDataFile(file);
  Settings record = Loaded(target);
  for (const std::string& assignment : assignments) {
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos) {
      throw UsageError{fmt::format("\"{}\" is not NAME=VALUE", assignment)};
    }
    const FieldInfo& field = FieldNamed(assignment.substr(0, equals));
    const std::string value = assignment.substr(equals + 1);
    if (const auto refusal = AssignValue(field, value, record)) {
      throw UsageError{fmt::format("{}: \"{}\" refused: {}; the file is left as it was",
                                   field.Name(), value, *refusal)};
    }
  }
  WriteSettingsFile(target, record);
  return 0;
}

int Copy(const std::string& in, const std::string& out) {
  WriteSettingsFile(out, Loaded(in));
  return 0;
}

int Check(const std::string& file) {
  const std::vector<std::string> findings = CheckDataFile(pc::ReadWholeFile(ResolveDataFile(file)));
  for (const std::string& finding : findings) std::cout << finding << '\n';
  if (findings.empty()) std::cout << "clean: the front end loads and saves it unchanged\n";
  return findings.empty() ? 0 : kFailed;
}

constexpr const char* kSetRules =
    "Values are stored as the next load gives them back: pageLines padded to 79\n"
    "characters, soundSwitch and dosSwitch lower-cased, keptNumber4 rounded to a whole\n"
    "number, reals rounded to 7 significant digits (keptDouble to 15).\n"
    "Refused, leaving the file untouched: a number that does not parse or is out of\n"
    "range; in a field-read text a comma, tab or control character, or a leading blank\n"
    "or double quote; more than 33 characters for pathList, more than 79 for\n"
    "pageLines; a line break or byte 26 in a line-read text; a character that code\n"
    "page 437 does not have.";

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Reads, checks and edits the tivro data file \"tivro.dat\".", "tivro-dat"};
  app.set_version_flag("--version", TIVROSET_VERSION);
  app.require_subcommand(1);
  std::string file;
  std::string other;
  std::vector<std::string> assignments;
  bool json = false;

  CLI::App* show =
      app.add_subcommand("show", "Every field after loading: line, name, kind, value.");
  show->add_flag("--json", json, "An array of 78 objects with line, name, kind, type and value.");
  show->add_option("FILE", file, "The data file.")->required();
  CLI::App* get = app.add_subcommand("get", "One value, e.g. scannerName, pathList.4, copyPath1.");
  get->add_option("FILE", file, "The data file.")->required();
  get->add_option("NAME", other, "The field's name.")->required();
  CLI::App* set = app.add_subcommand(
      "set", "Change fields and write the file safely; see set --help for what is refused.");
  set->footer(kSetRules);
  set->add_option("FILE", file, "The data file.")->required();
  set->add_option("NAME=VALUE", assignments, "The fields to change.")->required();
  CLI::App* copy = app.add_subcommand("copy", "Load IN as the front end does and save it as OUT.");
  copy->add_option("IN", file, "The data file to load.")->required();
  copy->add_option("OUT", other, "The file to write.")->required();
  CLI::App* check = app.add_subcommand(
      "check", "Report what the front end would do silently; exit 1 unless clean.");
  check->add_option("FILE", file, "The data file.")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : kUsage;
  }

  try {
    if (*show) return Show(file, json);
    if (*get) return Get(file, other);
    if (*set) return Set(file, assignments);
    if (*copy) return Copy(file, other);
    return Check(file);
  } catch (const UsageError& error) {
    std::cerr << "tivro-dat: " << error.message << '\n';
    return kUsage;
  } catch (const RunTimeError& error) {
    std::cerr << "tivro-dat: " << error.what() << '\n';
    return kFailed;
  }
}
