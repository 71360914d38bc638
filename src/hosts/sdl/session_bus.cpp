/*
 * Decides from the environment and the file system whether a session bus can be found, and
 * switches the lookup off for this process only when neither shows one.
 */
#include "hosts/sdl/session_bus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace tivro::sdl {
namespace {

// libdbus takes the user's bus at $XDG_RUNTIME_DIR/bus before it autolaunches.
bool UserBusThere() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Unset, empty and relative paths all count as no bus.
  if (runtime == nullptr || *runtime != '/') return false;
  struct stat status {};
  // Only a socket counts, not a plain file of that name.
  return ::stat((std::string(runtime) + "/bus").c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

}  // namespace

void KeepSessionBusFromAutolaunching() {
  const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // A variable that is set but empty counts as naming no bus.
  if ((named != nullptr && *named != '\0') || UserBusThere()) return;
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace tivro::sdl
