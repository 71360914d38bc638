/*
 * Fills a scratch home with the data file and, if asked, the pictures, then runs the front end
 * there from a script. Run builds the runner that Screen reads, so it has to come first.
 */
#include "support/front_end_run.h"

#include <filesystem>

#include "frame/front_end.h"
#include "hosts/headless/script.h"

namespace tivro::testing {
namespace {

constexpr const char* kPictures[] = {"datok", "datstop", "datsav", "tivro.1", "tivro.2"};

// The pictures as the build makes them from their sources.
std::filesystem::path PictureDirectory() {
  return TIVRO_HOME_DIR;
}

}  // namespace

FrontEndRun::FrontEndRun(bool withPictures) {
  std::filesystem::copy_file(std::filesystem::path(TIVRO_ASSETS_DIR) / "tivro.dat",
                             home_.Path() / "tivro.dat");
  if (withPictures) {
    for (const char* name : kPictures) {
      std::filesystem::copy_file(PictureDirectory() / name, home_.Path() / name);
    }
  }
  options_.machine.homeDirectory = home_.Slashed();
  // The runner's options hold the address of log_, and Events reads its text back from there.
  // Nothing here clears it between runs.
  options_.logStream = &log_;
  options_.quiet = true;
}

int FrontEndRun::Run(std::string_view script) {
  // Kept as a member so that the machine outlives the run and its screen can still be rendered.
  runner_ = std::make_unique<headless::Runner>(headless::ParseScript(script), options_);
  return runner_->Run([] { return FrontEndMain(); });
}

pc::ScreenImage FrontEndRun::Screen() const {
  return runner_->Pc().Video().Render();
}

std::vector<nlohmann::json> FrontEndRun::Events(std::string_view kind) const {
  std::vector<nlohmann::json> events;
  std::istringstream lines(log_.str());
  for (std::string line; std::getline(lines, line);) {
    auto event = nlohmann::json::parse(line);
    // An event without "ev" counts as kind "".
    if (event.value("ev", "") == kind) events.push_back(std::move(event));
  }
  return events;
}

}  // namespace tivro::testing
