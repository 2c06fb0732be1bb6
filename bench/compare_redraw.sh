#!/usr/bin/env bash
# One change of the canvas measured alone: the picture's redraw of one build
# against another's (each build's bench/bench_redraw). Every round runs both
# programs one after the other, the order turning every round; each run gives
# its median per benchmark, and the ratios after / before of the rounds are
# pooled into a median with a 95 % interval (the k-th smallest and the k-th
# largest ratio, as compare_runner pools its pairs). Beside them, the medians
# of each build's own run medians.
#
#   bench/compare_redraw.sh BEFORE_BUILD AFTER_BUILD [ROUNDS]
#
# Both builds need bench/bench_redraw (Release: ./dev bench makes build-bench).
set -uo pipefail
fail() { echo "compare_redraw: $*" >&2; exit 1; }
before="${1:?usage: bench/compare_redraw.sh BEFORE_BUILD AFTER_BUILD [ROUNDS]}/bench/bench_redraw"
after="${2:?usage: bench/compare_redraw.sh BEFORE_BUILD AFTER_BUILD [ROUNDS]}/bench/bench_redraw"
rounds="${3:-11}"
for program in "$before" "$after"; do [[ -x "$program" ]] || fail "$program is not built"; done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work"
for ((round = 0; round < rounds; round++)); do
  if ((round % 2 == 0)); then order=(before after); else order=(after before); fi
  for side in "${order[@]}"; do
    program="$before"
    [[ "$side" == after ]] && program="$after"
    "$program" --benchmark_out="$work/$side.$round.json" --benchmark_out_format=json >/dev/null 2>>"$work/log" ||
      fail "$program failed: $(tail -n 3 "$work/log")"
  done
done

/usr/bin/python3 - "$work" "$rounds" <<'PY'
import json, math, statistics, sys

work, rounds = sys.argv[1], int(sys.argv[2])

def medians(path):  # benchmark name -> its median real time, microseconds
    runs = json.load(open(path))["benchmarks"]
    return {r["run_name"]: r["real_time"] / 1000.0 for r in runs
            if r.get("run_type") == "aggregate" and r.get("aggregate_name") == "median"}

def pooled(ratios):  # median, and the k-th smallest and k-th largest
    ratios = sorted(ratios)
    n, k, below, term = len(ratios), 0, 0.0, 0.5 ** len(ratios)
    for j in range(n // 2 + 1):
        if below + term > 0.025:
            break
        below += term
        term = term * (n - j) / (j + 1)
        k = j + 1
    k = max(k, 1)
    return statistics.median(ratios), ratios[k - 1], ratios[n - k]

before = [medians("%s/before.%d.json" % (work, r)) for r in range(rounds)]
after = [medians("%s/after.%d.json" % (work, r)) for r in range(rounds)]
print("| benchmark | before (median of %d runs) | after | after / before (%d rounds, alternated) |" % (rounds, rounds))
print("|---|---|---|---|")
for name in before[0]:
    b = statistics.median(run[name] for run in before)
    a = statistics.median(run[name] for run in after)
    m, low, high = pooled([after[r][name] / before[r][name] for r in range(rounds)])
    print("| %s | %.3f us | %.3f us | %.3f (95 %% %.3f-%.3f) |" % (name, b, a, m, low, high))
PY
