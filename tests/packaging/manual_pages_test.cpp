// The manual pages as man shows them at 80 columns: formatted without a
// warning, found by their NAME line, and naming every subcommand and option
// that their program's --help lists, each subcommand with its arguments;
// the script steps of tivroset-run in its page and its completion, and the
// table of the setup screen's rows in tivro-dat(1) as the screen has them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/home_copy.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

using ::testing::HasSubstr;
using testing::RunBuiltProgram;

// Compares the manual pages with the programs they describe. The helpers cut a rendered page, a
// help text or the page's source into lines, and from these into sections, options, subcommands,
// steps or table rows, which the tests then look up one by one. Against the help texts the check
// runs one way: what a program lists must be in its page, while extra text in the page goes
// unnoticed. The pages are read from the build directory and have to be built before the tests
// run; a page is named with its section, as in tivro.7.
std::string PageFile(const std::string& page) {
  return TIVRO_BUILD_DIR "/packaging/man/" + page + ".gz";
}

// The width and locale are fixed so that the result does not depend on the terminal, and cat
// stands in for the pager, which would wait for a key. Formatting warnings go to the error output,
// which the first test wants empty.
testing::ProgramResult ShowPage(const std::string& page) {
  return RunBuiltProgram("/usr/bin/env", {"MANWIDTH=80", "LC_ALL=C.UTF-8", "/usr/bin/man",
                                          "--warnings", "-P", "cat", "-l", PageFile(page)});
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::size_t Columns(const std::string& line) {
  std::size_t columns = 0;
  // Continuation bytes of UTF-8 have the form 10xxxxxx and are not counted, so a dash of three
  // bytes takes one column.
  for (const unsigned char c : line) columns += (c & 0xC0) != 0x80;
  return columns;
}

bool ManInstalled() {
  return std::filesystem::exists("/usr/bin/man") && std::filesystem::exists("/usr/bin/lexgrog");
}

TEST(ManualPages, EachFormatsWithoutWarningWithinEightyColumnsAndHasItsName) {
  if (!ManInstalled()) GTEST_SKIP() << "man-db is not installed";
  for (const std::string page :
       {"tivroset.1", "tivroset-run.1", "tivro-dat.1", "tivro-pic.1", "tivro.7"}) {
    const auto shown = ShowPage(page);
    EXPECT_EQ(shown.status, 0) << page << shown.err;
    EXPECT_EQ(shown.err, "") << page;
    for (const std::string& line : Lines(shown.out)) {
      EXPECT_LE(Columns(line), 80U) << page << ": " << line;
    }
    const auto name = RunBuiltProgram("/usr/bin/lexgrog", {PageFile(page)});
    // The title is the part before the first dot: "tivro-dat.1" must have a NAME line that starts
    // with "tivro-dat - ".
    const std::string title = page.substr(0, page.find('.'));
    EXPECT_EQ(name.status, 0) << page << name.out << name.err;
    EXPECT_THAT(name.out, HasSubstr(": \"" + title + " - ")) << page;
  }
}

// The lines of a section of a shown page, up to the next heading.
std::vector<std::string> Section(const std::string& shown, const std::string& heading) {
  std::vector<std::string> section;
  bool inside = false;
  for (const std::string& line : Lines(shown)) {
    // Text in a shown page is indented, so a line that starts at the left edge is a heading and
    // closes the section before it. Blank lines within the section are kept.
    if (!line.empty() && line[0] != ' ')
      inside = line == heading;
    else if (inside)
      section.push_back(line);
  }
  return section;
}

// The options anywhere in the help text, the subcommands in CLI11's list of
// them, and each subcommand's positional arguments in its part of --help-all.
struct HelpListing {
  std::set<std::string> options;
  std::map<std::string, std::vector<std::string>> subcommands;
};

HelpListing ListingOf(const std::string& help) {
  HelpListing listing;
  // The sign before the option is part of the match, so "-h,--help" gives both options, while the
  // hyphen inside a word such as "front-end" gives none. Group 2 holds the option alone.
  const std::regex option(R"((^|[\s,\[|])(--?[A-Za-z][A-Za-z0-9-]*))");
  for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it) {
    listing.options.insert((*it)[2]);
  }
  // A subcommand stands alone on an unindented line. An argument is indented by four blanks and
  // followed by TEXT: "    file TEXT" gives "file", and a name that starts with a hyphen is an
  // option and does not match.
  const std::regex subcommand(R"(^([a-z][a-z-]*)$)");
  const std::regex positional(R"(^    ([^ -][^ ]*) TEXT\b.*)");
  bool inSubcommands = false;
  std::string current;
  for (const std::string& line : Lines(help)) {
    std::smatch match;
    if (line == "Subcommands:") inSubcommands = true;
    if (!inSubcommands) continue;
    if (std::regex_match(line, match, subcommand)) {
      current = match[1];
      // The bare lookup creates the entry, so a subcommand without arguments is listed and counted
      // too.
      listing.subcommands[current];
    } else if (!current.empty() && std::regex_match(line, match, positional)) {
      listing.subcommands[current].push_back(match[1]);
    }
  }
  return listing;
}

TEST(ManualPages, EachNamesEverySubcommandWithItsArgumentsAndEveryOptionOfItsHelp) {
  if (!ManInstalled()) GTEST_SKIP() << "man-db is not installed";
  const struct {
    std::string program;
    std::string helpOption;
    std::string page;
    std::size_t subcommands;
  } cases[] = {
      {TIVRO_HOME_DIR "/tivroset", "--help", "tivroset.1", 0},
      {TIVRO_HOME_DIR "/tivroset-run", "--help", "tivroset-run.1", 0},
      {"tivro-dat", "--help-all", "tivro-dat.1", 5},
      {"tivro-pic", "--help-all", "tivro-pic.1", 2},
  };
  for (const auto& c : cases) {
    const auto help = RunBuiltProgram(c.program, {c.helpOption});
    ASSERT_EQ(help.status, 0) << c.program << help.err;
    const HelpListing listing = ListingOf(help.out);
    // The exact count guards the loop further down, which would pass without checking anything if
    // the parser found no subcommand.
    EXPECT_EQ(listing.subcommands.size(), c.subcommands) << c.program << "\n" << help.out;
    EXPECT_FALSE(listing.options.empty()) << c.program;
    const std::string shown = ShowPage(c.page).out;
    const std::string name = c.page.substr(0, c.page.find('.'));
    for (const std::string& option : listing.options) {
      // The characters on both sides must not continue a name, otherwise "--help-all" in the page
      // would count as naming "--help".
      EXPECT_TRUE(
          std::regex_search(shown, std::regex("(^|[^A-Za-z0-9-])" + option + "($|[^A-Za-z0-9-])")))
          << c.page << " does not name " << option;
    }
    const std::vector<std::string> synopsis = Section(shown, "SYNOPSIS");
    for (const auto& [subcommand, arguments] : listing.subcommands) {
      // The closing blank keeps a subcommand from being found in a longer one that begins with the
      // same letters.
      const std::string call = name + " " + subcommand + " ";
      const auto line = std::find_if(synopsis.begin(), synopsis.end(), [&](const std::string& l) {
        return l.find(call) != std::string::npos;
      });
      ASSERT_NE(line, synopsis.end()) << c.page << " has no synopsis of " << subcommand;
      for (const std::string& argument : arguments) {
        // Arguments are sought on the one line that holds the call, so a synopsis wrapped onto a
        // second line fails here.
        EXPECT_THAT(*line, HasSubstr(argument)) << c.page << ": " << subcommand;
      }
    }
  }
}

// The steps tivroset-run --help lists, each a line's first word.
std::vector<std::string> StepsOfHelp() {
  const auto help = RunBuiltProgram(TIVRO_HOME_DIR "/tivroset-run", {"--help"});
  std::vector<std::string> steps;
  bool inSteps = false;
  const std::regex step(R"(^  ([a-z]+) .*)");
  for (const std::string& line : Lines(help.out)) {
    if (line.starts_with("Steps,")) inSteps = true;
    // Blank lines between the heading and the first step are passed over; the first one after a
    // step ends the list.
    if (inSteps && line.empty() && !steps.empty()) break;
    std::smatch match;
    if (inSteps && std::regex_match(line, match, step)) steps.push_back(match[1]);
  }
  return steps;
}

TEST(ManualPages, TivrosetRunsPageAndCompletionNameEveryStepOfItsHelp) {
  if (!ManInstalled()) GTEST_SKIP() << "man-db is not installed";
  const std::vector<std::string> steps = StepsOfHelp();
  // An empty list would let the loop below pass unchecked, so a least number of steps is required.
  ASSERT_GE(steps.size(), 8U);
  std::string section;
  for (const std::string& line : Section(ShowPage("tivroset-run.1").out, "STEPS")) {
    section += line + "\n";
  }
  // The completion function is called directly, with an empty word after -e as the one to
  // complete, so that it offers its steps without a prefix to narrow them.
  const auto completed = RunBuiltProgram(
      "/bin/bash", {"-c", "source '" TIVRO_SOURCE_DIR "/packaging/tivro.bash-completion'; "
                          "COMP_WORDS=(tivroset-run -e ''); COMP_CWORD=2; _tivroset_run; "
                          "printf '%s\\n' \"${COMPREPLY[@]}\""});
  const std::vector<std::string> offered = Lines(completed.out);
  for (const std::string& step : steps) {
    // A step's name stands at exactly seven blanks; a word in its description, indented deeper,
    // does not count.
    EXPECT_TRUE(std::regex_search(section, std::regex("(^|\\n) {7}" + step + "( |\\n)")))
        << "tivroset-run(1) has no step " << step;
    EXPECT_NE(std::find(offered.begin(), offered.end(), step), offered.end())
        << "the completion offers no step " << step;
  }
}

// A row of the table: the key and the field it changes.
struct ScreenRow {
  std::string key;
  std::string field;
};

std::vector<ScreenRow> RowsOfTheTable() {
  std::vector<ScreenRow> rows;
  const std::string source =
      testing::ScratchDirectory::ReadFile(TIVRO_SOURCE_DIR "/packaging/man/tivro-dat.1.scd");
  const std::regex row(R"(^\|  (\S+)$)");
  const std::regex field(R"(^:  \*([A-Za-z0-9]+)\*.*)");
  // Counts the cells of the current row: the key's line makes it 1, the next two lines that start
  // with a colon make it 2 and 3, and the third cell holds the field in bold. Any other line sets
  // it to 0, so later colon lines are not added to a finished row. A third cell without a bold
  // name leaves the field empty, which the test rejects.
  int cell = 0;
  for (const std::string& line : Lines(source)) {
    std::smatch match;
    if (std::regex_match(line, match, row)) {
      rows.push_back({match[1], ""});
      cell = 1;
    } else if (cell > 0 && line.starts_with(":")) {
      if (++cell == 3 && std::regex_match(line, match, field)) rows.back().field = match[1];
    } else {
      cell = 0;
    }
  }
  return rows;
}

// Each row's key, pressed on the screen and saved, changes the field the
// table names: the text rows take a typed character, the switches turn.
TEST(ManualPages, TivroDatsTableOfTheScreensRowsNamesTheFieldEachKeyChanges) {
  const std::vector<ScreenRow> rows = RowsOfTheTable();
  ASSERT_EQ(rows.size(), 12U);
  for (const ScreenRow& row : rows) {
    SCOPED_TRACE(row.key + " " + row.field);
    ASSERT_FALSE(row.field.empty());
    // Each row starts from a fresh copy of the home, so a change saved for one key cannot hide or
    // imitate that of another.
    testing::ScratchDirectory home;
    testing::CopyHome(home);
    const auto value = [&] {
      return RunBuiltProgram("tivro-dat", {"get", home.File("tivro.dat"), row.field}).out;
    };
    const std::string before = value();
    // These keys turn a switch at once; the others open a text that needs a character and Enter
    // before the save.
    const bool switched = row.key == "F10" || row.key == "B" || row.key == "C";
    std::vector<std::string> run{"--home", home.Path().string(), "-e", "key " + row.key};
    if (!switched) run.insert(run.end(), {"-e", "type Z", "-e", "key Enter"});
    run.insert(run.end(), {"-e", "key S"});
    const auto result = RunBuiltProgram(TIVRO_HOME_DIR "/tivroset-run", run);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string after = value();
    EXPECT_NE(after, before);
    if (!switched) {
      // For a text row a changed value is not enough: the typed character itself must have reached
      // the field.
      EXPECT_THAT(after, HasSubstr("Z"));
    }
  }
}

}  // namespace
}  // namespace tivro
