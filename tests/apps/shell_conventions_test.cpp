// The tools as a shell user meets them: "-" for the standard streams, devices
// as outputs, bounded reads, the screen's limits in check and set, get and set
// inverse, and errors that name their file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "support/own_device.h"
#include "support/run_program.h"
#include "support/sample_data_file.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

using ::testing::HasSubstr;
using testing::SampleBytes;
using testing::SampleWith;
using ::testing::StartsWith;

// GoogleTest builds a new fixture for each test, so files made by one test do not reach the next.
// The cases of a single test, however, share one directory and see what earlier cases left there.
class ShellConventions : public ::testing::Test {
 protected:
  void SetUp() override { dir_.Write("tivro.dat", SampleBytes()); }

  // Runs a bash script in the scratch directory with the built tools on PATH.
  testing::ProgramResult Shell(const std::string& script) {
    // The scripts need bash and not a plain sh, because they use process substitution and $'...'
    // quoting. The built tools come first on PATH, ahead of the system's directories. The status
    // that comes back is that of the script's last command, so a failure on the left of a pipe
    // shows up only through the output.
    return testing::RunBuiltProgram(
        "/bin/bash",
        {"-c", "cd '" + dir_.Path().string() +
                   "' && PATH='" TIVRO_APPS_DIR "':'" TIVRO_HOME_DIR "':$PATH && " + script});
  }

  testing::ScratchDirectory dir_;
};

TEST_F(ShellConventions, VersionIsTheProgramsNameAndItsNumber) {
  for (const std::string program : {"tivroset", "tivroset-run", "tivro-dat", "tivro-pic"}) {
    const auto result = Shell(program + " --version");
    EXPECT_EQ(result.status, 0) << program;
    EXPECT_EQ(result.out, program + " " TIVROSET_VERSION "\n");
  }
}

TEST_F(ShellConventions, DashIsTheStandardStreamAndDevicesAreOutputs) {
  const testing::OwnPseudoTerminal device;
  const struct {
    std::string script;
    std::string out;
  } cases[] = {
      {"tivro-dat copy - - <tivro.dat | cmp - tivro.dat && echo same", "same\n"},
      {"tivro-dat copy tivro.dat /dev/stdout | cmp - tivro.dat && echo same", "same\n"},
      {"tivro-dat copy tivro.dat '" + device.DevicePath() + "' && ls", "tivro.dat\n"},
      {"mkfifo rohr && { cat rohr >kopie & } && tivro-dat copy tivro.dat rohr && wait $! && "
       "cmp kopie tivro.dat && echo same",
       "same\n"},
      // An output through a link that points nowhere yet creates the link's target.
      {"ln -s ziel.dat link.dat && tivro-dat copy tivro.dat link.dat && cmp ziel.dat tivro.dat && "
       "test -L link.dat && echo same",
       "same\n"},
      {"ln -s ziel link && tivro-pic from-png <(tivro-pic to-png '" TIVRO_HOME_DIR "/datsav' -) "
       "link && cmp ziel '" TIVRO_HOME_DIR "/datsav' && test -L link && echo same",
       "same\n"},
      {"tivro-dat get - scannerName <tivro.dat", "SCAN\n"},
      {"tivro-dat show - <tivro.dat | grep -c scannerName", "1\n"},
      {"tivro-dat check - <tivro.dat", "clean: the front end loads and saves it unchanged\n"},
      {"tivro-pic to-png '" TIVRO_HOME_DIR "/datsav' - | tivro-pic from-png - - | "
       "cmp - '" TIVRO_HOME_DIR "/datsav' && echo same",
       "same\n"},
      {"tivroset-run --home '" TIVRO_HOME_DIR "' -e 'key F5' --shot f.png && echo 'key F5' | "
       "tivroset-run --home '" TIVRO_HOME_DIR "' --script - --shot - | cmp - f.png && echo same",
       "same\n"},
  };
  for (const auto& c : cases) {
    const auto result = Shell(c.script);
    EXPECT_EQ(result.out, c.out) << c.script << "\n" << result.err;
  }
  EXPECT_EQ(dir_.Read("tivro.dat"), SampleBytes());
}

TEST_F(ShellConventions, EndlessInputsAreRefusedAtOnceInBoundedMemory) {
  const struct {
    std::string script;
    std::string message;
  } cases[] = {
      {"tivro-dat check - </dev/zero", "tivro-dat: standard input: more than 2097152 bytes"},
      {"tivro-pic to-png endless x.png", "tivro-pic: endless: more than"},
      {"tivro-pic from-png endless x", "tivro-pic: endless: more than"},
      {"tivroset-run --script endless", "tivroset-run: endless: more than"},
  };
  // An endless file of the test's own: a FIFO that a writer fills for as long
  // as it is read (and for a few seconds at most where it is not opened).
  const std::string endless =
      "rm -f endless && mkfifo endless && { timeout 5 sh -c 'exec yes >endless' 2>&- & } && ";
  for (const auto& c : cases) {
    const auto result = Shell(endless + "timeout 2 " + c.script);
    EXPECT_NE(result.status, 0) << c.script;
    EXPECT_NE(result.status, 124) << c.script << " took longer than 2 seconds";
    EXPECT_THAT(result.err, StartsWith(c.message)) << c.script;
  }
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  EXPECT_LT(usage.ru_maxrss, 256 * 1024) << "kilobytes of the largest run";
}

// A FIFO where a data file belongs has no writer: waiting for one would hang.
// Every subcommand that reads it refuses it at once, with status 2.
TEST_F(ShellConventions, AFifoAsTheDataFileIsRefusedAtOnce) {
  ASSERT_EQ(Shell("mkfifo rohr").status, 0);
  for (const char* command : {"get rohr scannerName", "show rohr", "check rohr",
                              "set rohr scannerName=X", "copy rohr kopie.dat"}) {
    const auto result = Shell(std::string("timeout 1 tivro-dat ") + command);
    EXPECT_EQ(result.status, 2) << command << " (124: it waited)";
    EXPECT_EQ(result.err,
              "tivro-dat: rohr: error 75: path/file access error (not a regular file)\n")
        << command;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "kopie.dat"));
}

// The bound is the largest input taken, not the first one refused.
TEST_F(ShellConventions, AnInputOfExactlyTheBoundIsTaken) {
  for (const auto& [bytes, refused] : {std::pair{2097152, false}, {2097153, true}}) {
    const std::string script =
        "head -c " + std::to_string(bytes) + " </dev/zero | tivro-dat check -";
    const auto result = Shell(script);
    EXPECT_EQ(result.err.starts_with("tivro-dat: standard input: more than 2097152 bytes"), refused)
        << script << "\n"
        << result.err;
  }
}

TEST_F(ShellConventions, CheckAndSetHoldTextsToWhatTheScreenShows) {
  const std::string longName(60, 'S');
  dir_.Write("lang.dat", SampleWith({{22, longName}}));
  dir_.Write("steuer.dat", SampleWith({{70, "Kopf\x07"}}));
  dir_.Write("getragen.dat", SampleWith({{71, "a\x01\x7f"}}));
  const struct {
    std::string script;
    int status;
    std::string text;  // in standard output for check, in standard error for set
  } cases[] = {
      {"tivro-dat check lang.dat", 1, "field 22 (scannerName) cannot be shown as it is: 60"},
      {"tivro-dat check steuer.dat", 1, "field 70 (textHeaderName) cannot be shown"},
      {"tivro-dat check getragen.dat", 0, "clean"},
      {"tivro-dat set tivro.dat scannerName=" + longName, 2, "--raw"},
      {"tivro-dat set tivro.dat textHeaderName=$'a\\x01'", 2, "control character 0x01"},
      {"tivro-dat set tivro.dat afterCopyAction=$'a\\x7f'", 2, "control character 0x7F"},
      {"tivro-dat set tivro.dat scannerName=$'\\xff\\xfe'", 2, "not valid UTF-8"},
  };
  for (const auto& c : cases) {
    const auto result = Shell(c.script);
    EXPECT_EQ(result.status, c.status) << c.script << result.err;
    // check reports its findings on standard output, while set explains a refusal on standard
    // error; the word in the script picks the stream.
    EXPECT_THAT(c.script.find("check") != std::string::npos ? result.out : result.err,
                HasSubstr(c.text))
        << c.script;
    // Holds for set as well: a refused value must leave the file untouched.
    EXPECT_EQ(dir_.Read("tivro.dat"), SampleBytes()) << c.script;
  }

  const auto raw = Shell("tivro-dat set --raw tivro.dat scannerName=" + longName +
                         " textHeaderName=☺⌂ keptText2=$'x\\x02' && tivro-dat get tivro.dat "
                         "textHeaderName");
  ASSERT_EQ(raw.status, 0) << raw.err;
  EXPECT_EQ(raw.out, "☺⌂\n");
  EXPECT_EQ(dir_.Read("tivro.dat"), SampleWith({{22, longName}, {70, "\x01\x7f"}, {75, "x\x02"}}));
}

// Fields of a loadable file, one at a time, go through get and set in the
// shell, and the file becomes what any save of it writes. Every field is
// taken through the same round trip in-process (field_values_test.cpp); here
// one of each kind of value goes through the shell's quoting and the files.
std::string RoundTrips(const std::string& file, const std::string& saved,
                       const std::string& options) {
  std::string script;
  for (const char* name : {"keptNumber1", "keptNumber4", "keptDouble", "scannerName", "keptText2",
                           "soundSwitch", "pageLines.1", "textHeaderName", "keptText1"}) {
    // Each field starts from a fresh copy, so one failure cannot spoil the next. The && chain ends
    // in ||, so a failure in cp, get, set or cmp alike prints the field's name, and empty output
    // means that all came back. The quotes around NAME=$v keep blanks and commas in one argument;
    // the options stay unquoted so that an empty string adds no argument.
    script += "cp " + file + " w.dat && v=$(tivro-dat get w.dat " + name + ") && tivro-dat set " +
              options + " w.dat \"" + name + "=$v\" && cmp -s w.dat " + saved + " || echo " + name +
              "\n";
  }
  return script;
}

TEST_F(ShellConventions, GetAndSetAreInverse) {
  std::string controls;
  // Carriage return ends a line and 0x1A ends the file, so neither can stand inside a value. That
  // leaves 30 of the 32 control bytes, and 0x7F makes 31.
  for (int byte = 0; byte < 0x20; ++byte) {
    if (byte != '\r' && byte != 0x1a) controls += static_cast<char>(byte);
  }
  controls += '\x7f';
  // Loadable, though not all of it survives a save: a quoted text keeps its
  // leading blank and comma; control bytes in carried and shown texts.
  dir_.Write("roh.dat", SampleWith({{71, controls},
                                    {75, "\" lead, comma\""},
                                    {22, "S\x01\x1f"},
                                    {70, std::string(40, 'K')},
                                    {1, "1.23456789"}}));
  // set rewrites the whole file, not just the field it is given, so the result is compared with
  // what copy makes of the same input and not with roh.dat itself.
  ASSERT_EQ(Shell("tivro-dat copy roh.dat gespeichert.dat").status, 0);
  const auto raw = Shell(RoundTrips("roh.dat", "gespeichert.dat", "--raw"));
  EXPECT_EQ(raw.out, "") << "the fields named did not come back";
  EXPECT_EQ(raw.err, "");

  // The sample shows only what the screen can show: no --raw is needed, and
  // the file stays byte for byte.
  const auto plain = Shell(RoundTrips("tivro.dat", "tivro.dat", ""));
  EXPECT_EQ(plain.out, "") << "the fields named did not come back";
}

TEST_F(ShellConventions, ErrorsNameTheFileAndTheReasonAndExitAsDocumented) {
  std::string shortFile = SampleBytes();
  shortFile.resize(shortFile.rfind("\r\n", shortFile.size() - 3) + 2);
  shortFile.resize(shortFile.rfind("\r\n", shortFile.size() - 3) + 2);
  dir_.Write("kurz.dat", shortFile);  // 76 lines
  std::filesystem::create_directory(dir_.Path() / "ordner");
  dir_.Write("schreibgeschuetzt.dat", SampleBytes());
  std::filesystem::permissions(dir_.Path() / "schreibgeschuetzt.dat", std::filesystem::perms(0444));
  const struct {
    std::string script;
    int status;
    std::string err;
  } cases[] = {
      {"tivro-dat show kurz.dat", 1,
       "tivro-dat: kurz.dat: error 62: input past the end of the file (line 77)\n"},
      {"tivro-dat check kurz.dat", 1, ""},
      {"tivro-dat check fehlt.dat", 2,
       "tivro-dat: fehlt.dat: error 53: file not found (No such file or directory)\n"},
      {"tivro-dat show fehlt.dat", 1, "tivro-dat: fehlt.dat: error 53: file not found"},
      {"tivro-dat check ordner", 2, "tivro-dat: ordner: error 75: path/file access error"},
      {"tivro-dat get ordner scannerName", 2,
       "tivro-dat: ordner: error 75: path/file access error"},
      {"tivro-dat set schreibgeschuetzt.dat scannerName=X", 1,
       "tivro-dat: schreibgeschuetzt.dat: error 70: permission denied"},
      {"tivro-dat copy tivro.dat ordner/fehlt/neu.dat", 1, "tivro-dat: ordner/fehlt/neu.dat: "},
      {"tivro-dat get tivro.dat scannerName >/dev/full", 1,
       "tivro-dat: standard output: cannot write\n"},
      {"tivro-dat set - scannerName=X", 2, "tivro-dat: set changes a file in place"},
      {"tivro-dat show", 2, "tivro-dat: FILE is required"},
      {"tivro-dat get tivro.dat gibtsnicht", 2, "tivro-dat: no field named \"gibtsnicht\""},
      {"tivro-dat set tivro.dat scannerName", 2, "tivro-dat: \"scannerName\" is not NAME=VALUE"},
      {"tivro-dat", 2, "tivro-dat: A subcommand is required"},
      {"tivro-dat loeschen tivro.dat", 2, "tivro-dat: "},
      {"tivro-pic wandeln", 2, "tivro-pic: "},
      {"tivroset-run --gibtsnicht", 2, "tivroset-run: "},
      {"tivro-pic to-png tivro.dat x.png", 1, "tivro-pic: tivro.dat: error 54"},
  };
  for (const auto& c : cases) {
    const auto result = Shell(c.script);
    EXPECT_EQ(result.status, c.status) << c.script << "\n" << result.err;
    EXPECT_THAT(result.err, StartsWith(c.err)) << c.script;
  }
  EXPECT_EQ(dir_.Read("schreibgeschuetzt.dat"), SampleBytes());
  EXPECT_EQ(dir_.Read("tivro.dat"), SampleBytes());
}

}  // namespace
}  // namespace tivro
