#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short, bounded
# time on a copy of its seed corpus. A crash, a sanitizer report, a leak or a
# broken property fails the script; the input that did it is kept in the build
# directory as <target>-crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${TIVRO_FUZZ_SECONDS:-20}
build=build/fuzz  # the preset's build tree (CMakePresets.json)
targets=(settings_loader_fuzz picture_decoder_fuzz terminal_input_fuzz script_fuzz)

# clang and libFuzzer's runtime (clang's version-numbered runtime package)
# come with scripts/install-deps.sh test.
missing() {
  echo "fuzz: $1 is missing; scripts/install-deps.sh test installs it" >&2
  exit 1
}
command -v clang++ >/dev/null || missing clang
fuzzer_runtime=$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)
[ -f "$fuzzer_runtime" ] || missing "libclang-rt-$(clang++ -dumpversion | cut -d. -f1)-dev"

cmake --preset fuzz
# The whole project, so that it keeps compiling with clang too.
cmake --build --preset fuzz

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
for target in "${targets[@]}"; do
  corpus="$work/$target"
  cp -r "tests/fuzz/corpus/$target" "$corpus"
  options=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10
    -artifact_prefix="$build/$target-")
  [ -f "tests/fuzz/$target.dict" ] && options+=(-dict="tests/fuzz/$target.dict")
  echo "Fuzzing $target for ${seconds}s"
  # A hang past the fuzzing time fails the run instead of stalling it.
  if timeout "$((seconds + 120))" "$build/tests/fuzz/$target" "$corpus" "${options[@]}" >"$work/$target.log" 2>&1; then
    grep '^Done' "$work/$target.log" || true
    passed=$((passed + 1))
  else
    tail -n 60 "$work/$target.log"
    echo "$target found a problem; the input is kept as $build/$target-*" >&2
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
