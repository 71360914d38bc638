/*
 * Picks the earliest of several optional waits, where no value means nothing is due.
 */
#include "hosts/sdl/sdl_rest.h"

#include <algorithm>

namespace tivro::sdl {
std::optional<std::uint64_t> Sooner(std::optional<std::uint64_t> a,
                                    std::optional<std::uint64_t> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

std::optional<std::uint64_t> RestLength(const DueThings& due) {
  auto rest = Sooner(due.present, due.speakerRest);
  // With nothing else due, this still bounds the rest to kAwakeRestMs.
  if (due.inputJustCame || due.buttonHeld) rest = Sooner(rest, kAwakeRestMs);
  return rest;
}

}  // namespace tivro::sdl
