// Runs the front end headless: the machine on a HeadlessHost, the script fed
// in as the front end waits for input, and an `end` event when the runner
// stops it (script done and front end idle again, or virtual time used up).
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/stop.h"
#include "pc/machine.h"

namespace tivro::headless {

class Runner {
 public:
  Runner(std::vector<Step> script, const Options& options);

  pc::Machine& Pc() { return machine_; }
  HeadlessHost& Backend() { return host_; }

  // Attaches the machine, runs the front end and gives its exit code; when
  // the runner stopped it, the exit status of the stop's kind.
  int Run(const std::function<int()>& frontEnd);

  // Why the runner stopped the front end; none when it ended by itself.
  std::optional<StopReason> EndReason() const { return endReason_; }

 private:
  int Stopped(const Stop& stop);

  HeadlessHost host_;
  pc::Machine machine_;
  std::optional<StopReason> endReason_;
};

}  // namespace tivro::headless
