/*
 * Runs a front end on the scripted host and turns a Stop thrown through it into an exit status.
 */
#include "hosts/headless/runner.h"

#include <iostream>

#include "pc/current_machine.h"

namespace tivro::headless {

Runner::Runner(std::vector<Step> script, const Options& options)
    : host_(std::move(script), options), machine_(host_, host_.Setup()) {}

int Runner::Run(const std::function<int()>& frontEnd) {
  endReason_.reset();
  int status = 0;
  try {
    // The attachment lives only inside the try block, so it is already gone when Stopped and
    // FlushLog run.
    const pc::AttachedPc attached(machine_);
    status = frontEnd();
  } catch (const Stop& stop) {
    status = Stopped(stop);
  }
  host_.FlushLog();
  return status;
}

int Runner::Stopped(const Stop& stop) {
  endReason_ = stop.reason;
  if (!stop.message.empty()) std::cerr << stop.message << '\n';
  host_.Stopped(stop);
  return KindOf(stop.reason).exitStatus;
}

}  // namespace tivro::headless
