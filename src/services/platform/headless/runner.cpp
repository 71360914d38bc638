/*
 * A Stop thrown by the host unwinds the front end as far as Run, which turns it into an exit
 * status and a closing log event.
 */
#include "services/platform/headless/runner.h"

#include <iostream>

#include "services/platform/current_machine.h"

namespace tivro::pc::headless {

// The host must be declared before the machine, which is built on it.
Runner::Runner(std::vector<Step> script, const Options& options)
    : host_(std::move(script), options), machine_(host_) {
  if (!options.homeDirectory.empty()) machine_.SetHomeDirectory(options.homeDirectory);
  machine_.SetCommandTail(options.commandTail);
  machine_.Mouse().SetInstalled(options.mouseInstalled);
}

int Runner::Run(const std::function<int()>& frontEnd) {
  endReason_.reset();
  AttachPc(&machine_);
  int status = 0;
  try {
    status = frontEnd();
  } catch (const Stop& stop) {
    status = Stopped(stop);
  }
  AttachPc(nullptr);
  // Comes after Stopped, so that the end event is flushed too.
  host_.FlushLog();
  return status;
}

int Runner::Stopped(const Stop& stop) {
  endReason_ = stop.reason;
  const StopKind& kind = KindOf(stop.reason);
  nlohmann::json end{{"ev", "end"}, {"reason", kind.name}};
  // Script end and timeout carry no message; a failed screenshot does.
  if (!stop.message.empty()) {
    end["message"] = stop.message;
    std::cerr << stop.message << '\n';
  }
  host_.Record(std::move(end));
  return kind.exitStatus;
}

}  // namespace tivro::pc::headless
