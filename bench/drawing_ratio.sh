#!/usr/bin/env bash
# The full drawing against two full-screen fills, both timed in the same run.
# The machine is shared, so each round takes the fastest of 15 repetitions of
# each (interleaved, on one processor), and the rounds' ratios are listed
# with their median.
#
#   bench/drawing_ratio.sh [build dir, default build/bench] [rounds] [processor]
set -euo pipefail
build=${1:-build/bench}
rounds=${2:-5}
cpu=${3:-1}
bench="$build/bench/tivroset_bench"
sleep 4  # a home laid out moments ago is read anew on every drawing until it settles
ratios=()
for round in $(seq "$rounds"); do
  read -r draw fills < <(taskset -c "$cpu" "$bench" \
      --benchmark_filter='^BM_DrawSetupScreen$|^BM_TwoFullScreenFills$' \
      --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true \
      --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 == "\"BM_DrawSetupScreen\"" && (d == "" || $3 < d) { d = $3 }
             $1 == "\"BM_TwoFullScreenFills\"" && (f == "" || $3 < f) { f = $3 }
             END { print d, f }')
  ratio=$(awk -v d="$draw" -v f="$fills" 'BEGIN { printf "%.2f", d / f }')
  ratios+=("$ratio")
  printf 'round %d: drawing %.0f ns, two fills %.0f ns, ratio %s\n' "$round" "$draw" "$fills" "$ratio"
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '{ r[NR] = $1 } END { print "median ratio " r[int((NR + 1) / 2)] }'
