// Where the screen cannot be shown, the front end says so on standard output
// in its own words ("Eine VGA-Grafikkarte wird benötigt !!!"), which name no
// cause a user of this system can act on: the line after them names it.
#pragma once

#include <string>
#include <string_view>

namespace tivro::os {

class NoDisplayCause {
 public:
  // The cause as standard error had it ("tivroset: no display: ...").
  void Hold(std::string line) { line_ = std::move(line); }
  // After text written to standard output: once its line is complete, the
  // cause follows, unless standard output goes where standard error does.
  void AfterWritten(std::string_view text);

 private:
  std::string line_;
};

}  // namespace tivro::os
