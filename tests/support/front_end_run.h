// Runs the whole front end headless in a scratch home that holds the sample
// data file and the pictures, with an in-memory event log.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/headless/runner.h"
#include "support/scratch_directory.h"

namespace tivro::testing {

class FrontEndRun {
 public:
  // A home with the sample data file and, unless told otherwise, the pictures.
  explicit FrontEndRun(bool withPictures = true);

  ScratchDirectory& Home() { return home_; }
  headless::Options& Options() { return options_; }

  // Runs the front end on the script (one step a line) and gives its status.
  int Run(std::string_view script);

  // After the run: the screen as it was left, and the logged events of a kind.
  pc::ScreenImage Screen() const;
  pc::Machine& Pc() { return runner_->Pc(); }
  std::vector<nlohmann::json> Events(std::string_view kind) const;
  std::string Log() const { return log_.str(); }
  std::string DataFile() const { return home_.Read("tivro.dat"); }

 private:
  ScratchDirectory home_;
  headless::Options options_;
  std::ostringstream log_;
  std::unique_ptr<headless::Runner> runner_;
};

}  // namespace tivro::testing
