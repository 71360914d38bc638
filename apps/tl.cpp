// tl: the help viewer of the demo home. The front end starts it as
//   tl HOME/tivro.txt [OPTION] TOPIC
// and it shows the help file's entry for the topic: on a terminal full screen
// until the user leaves it, else printed. The file is in code page 437; an
// entry starts with a line "@TOPIC Title" and runs to the next one.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "base/runtime_error.h"
#include "os/dos_file_io.h"
#include "os/interactive_terminal.h"
#include "pager/text_pager.h"
#include "shell_conventions.h"

namespace {

constexpr int kNotShown = 1;
constexpr int kUsage = tivro::apps::kUsageStatus;
// A help file is a few kilobytes; past this it is taken for none.
constexpr std::size_t kLargestHelpFile = std::size_t{1} << 20;

struct HelpEntry {
  std::string title;               // code page 437
  std::vector<std::string> lines;  // code page 437, without trailing blank lines
};

struct EntryHead {
  std::string topic;
  std::string title;
};

std::optional<EntryHead> HeadOf(std::string_view line) {
  if (line.empty() || line.front() != '@') return std::nullopt;
  line.remove_prefix(1);
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return EntryHead{std::string(line), ""};
  return EntryHead{std::string(line.substr(0, blank)), std::string(line.substr(blank + 1))};
}

std::optional<HelpEntry> FindEntry(std::istream& file, std::string_view topic) {
  std::optional<HelpEntry> entry;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (const auto head = HeadOf(line)) {
      if (entry) break;
      if (head->topic == topic) entry = HelpEntry{head->title, {}};
    } else if (entry) {
      entry->lines.push_back(line);
    }
  }
  while (entry && !entry->lines.empty() &&
         entry->lines.back().find_first_not_of(' ') == std::string::npos) {
    entry->lines.pop_back();
  }
  return entry;
}

// A line as the screen shows it: each byte the glyph of code page 437 (a NUL
// a blank), a tab up to the next column of eight.
std::string ShownLine(std::string_view cp437) {
  std::string shown;
  int column = 0;
  for (const char byte : cp437) {
    if (byte == '\t') {
      const int stop = (column / 8 + 1) * 8;
      shown.append(static_cast<std::size_t>(stop - column), ' ');
      column = stop;
      continue;
    }
    tivro::AppendUtf8(shown, tivro::Cp437GlyphCodepoint(static_cast<std::uint8_t>(byte)));
    ++column;
  }
  return shown;
}

// Printed as the screen shows it: no byte of the file reaches the terminal
// as a control, whatever the terminal or wherever the output goes.
void Print(const HelpEntry& entry) {
  std::cout << ShownLine(entry.title) << "\n" << std::string(entry.title.size(), '=') << "\n\n";
  for (const std::string& line : entry.lines) std::cout << ShownLine(line) << "\n";
}

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// The user's word, as the setup screen takes it: TIVRO_TERMINAL=text is
// for a screen reader, NO_COLOR asks for no colours.
tivro::pager::PagerLook LookAskedFor() {
  const char* way = std::getenv("TIVRO_TERMINAL");
  return {.forReader = way != nullptr && std::string_view(way) == "text",
          .colours = !Set("NO_COLOR")};
}

// Full screen where the terminal allows it, else printed.
void Show(const HelpEntry& entry, bool onTerminal) {
  tivro::pager::PagerPage page{ShownLine(entry.title), {}};
  for (const std::string& line : entry.lines) page.lines.push_back(ShownLine(line));
  if (!onTerminal || !tivro::pager::ShowPage(page, LookAskedFor())) Print(entry);
}

// On a terminal the message stays on the screen until a key is pressed.
int NotShown(const std::string& message, bool onTerminal) {
  if (!onTerminal || !tivro::pager::ShowMessageUntilKey(message, LookAskedFor())) {
    std::cerr << "tl: " << message << "\n";
  }
  return kNotShown;
}

int ShowTopic(const std::string& path, const std::string& topic, bool onTerminal) {
  std::istringstream file;
  try {
    // Only a regular file, opened without waiting, and a bounded part of it.
    file.str(tivro::os::ReadFileStart(path, kLargestHelpFile + 1));
  } catch (const tivro::RunTimeError&) {
    return NotShown(fmt::format("Die Hilfedatei \"{}\" fehlt oder ist nicht lesbar.", path),
                    onTerminal);
  }
  if (file.view().size() > kLargestHelpFile) {
    return NotShown(
        fmt::format("Die Hilfedatei \"{}\" ist l\u00e4nger als {} Bytes.", path, kLargestHelpFile),
        onTerminal);
  }
  const std::optional<HelpEntry> entry = FindEntry(file, topic);
  if (!entry) {
    return NotShown(
        fmt::format("Zum Thema \"{}\" gibt es in \"{}\" keinen Hilfetext.", topic, path),
        onTerminal);
  }
  Show(*entry, onTerminal);
  return 0;
}

constexpr std::string_view kUsageLine = "Aufruf: tl DATEI [OPTION] THEMA";

class GermanHelp : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App*, std::string) const override {
    return std::string(kUsageLine) + "\n";
  }
};

int UsageError(std::string_view missing) {
  std::cerr << fmt::format("tl: {} fehlt. {}\n", missing, kUsageLine);
  return kUsage;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Zeigt einen Eintrag der Hilfedatei von tivro.", "tl"};
  app.formatter(std::make_shared<GermanHelp>());
  app.option_defaults()->group("Optionen");
  app.set_help_flag("-h,--help", "zeigt diese Hilfe");
  app.footer(
      "  DATEI   die Hilfedatei in Code page 437; ein Eintrag beginnt mit einer Zeile\n"
      "          \"@THEMA Titel\" und reicht bis zum n\u00e4chsten\n"
      "  OPTION  Angaben vor dem Thema werden hingenommen und nicht ausgewertet\n"
      "  THEMA   die Themennummer, immer das letzte Wort\n\n"
      "Am Terminal zeigt tl den Eintrag bildschirmf\u00fcllend: Pfeiltasten, "
      "Bild\u2191/Bild\u2193,\n"
      "Pos1/Ende und das Mausrad bl\u00e4ttern, Esc, Eingabe oder q beenden; lange\n"
      "Zeilen werden umbrochen, und die Statuszeile zeigt, wie weit gelesen ist. Sonst\n"
      "gibt tl den Eintrag aus. Ende mit 0, wenn der Eintrag gezeigt wurde, mit 1,\n"
      "wenn die Datei oder das Thema fehlt.\n\n"
      "Mit TIVRO_TERMINAL=text (wie tivroset f\u00fcr einen Screenreader) steht die\n"
      "Position in Worten allein in der letzten Zeile, der Cursor darauf; NO_COLOR\n"
      "zeigt die Leisten ohne Farben.");
  std::string file;
  app.add_option("DATEI", file)->group("");
  app.prefix_command();
  if (const auto status = tivro::apps::ParseOrExit(app, argc, argv)) return *status;
  const std::vector<std::string> rest = app.remaining();
  if (file.empty()) return UsageError("Die Hilfedatei");
  if (rest.empty()) return UsageError("Die Themennummer");
  return ShowTopic(file, rest.back(), tivro::os::InteractiveTerminal());
}
