// Runs the front end headless: the machine on a HeadlessHost, the script fed
// in as the front end waits for input, and an `end` event when the runner
// stops it (script done and front end idle again, or virtual time used up).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "services/platform/headless/headless_host.h"
#include "services/platform/machine.h"

namespace tivro::pc::headless {

inline constexpr int kScriptEndStatus = 0;
inline constexpr int kTimeoutStatus = 124;
inline constexpr int kRunnerErrorStatus = 125;

class Runner {
 public:
  Runner(std::vector<Step> script, const Options& options);

  Machine& Pc() { return machine_; }
  HeadlessHost& Backend() { return host_; }

  // Attaches the machine, runs the front end and gives its exit code; when
  // the runner stopped it, the status of the stop.
  int Run(const std::function<int()>& frontEnd);

  // Why the runner stopped the front end; empty when it ended by itself.
  const std::string& EndReason() const { return endReason_; }

 private:
  int Stopped(const Stop& stop);

  HeadlessHost host_;
  Machine machine_;
  std::string endReason_;
};

}  // namespace tivro::pc::headless
