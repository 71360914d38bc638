#!/usr/bin/env bash
# Builds with warnings as errors under AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build test
# The sources as .clang-format has them (clang-format -i mends a file).
find apps assets bench packaging src tests \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --dry-run -Werror
# The build tree is build/sanitize (CMakePresets.json).
cmake --preset sanitize
cmake --build --preset sanitize
# A test that missed a time bound while the whole suite loaded the machine
# gets one more run, alone; a failure that comes again fails the run.
if ! ctest --preset sanitize -j "$(nproc)" --output-on-failure; then
  echo "test.sh: the failed tests once more, one at a time"
  ctest --preset sanitize --rerun-failed --output-on-failure
fi
scripts/valgrind.sh
scripts/fuzz.sh
