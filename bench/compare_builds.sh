#!/usr/bin/env bash
# One change measured alone: the program of one build against the program of
# another, on a private Xvfb. Instructions to the first frame (callgrind, the
# same from run to run), then first drawn frame and peak memory from paired
# starts, the order turning every pair, pooled with a 95 % interval.
#
#   bench/compare_builds.sh BEFORE_BUILD AFTER_BUILD [PAIRS]
#
# Both builds need bench/probe_velmora (Release: ./dev bench makes build-bench);
# AFTER_BUILD also gives the runner.
set -uo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
fail() { echo "compare_builds: $*" >&2; exit 1; }
source "$here/../tests/e2e/xvfb.sh"
before="${1:?usage: bench/compare_builds.sh BEFORE_BUILD AFTER_BUILD [PAIRS]}/bench/probe_velmora"
after="${2:?usage: bench/compare_builds.sh BEFORE_BUILD AFTER_BUILD [PAIRS]}/bench/probe_velmora"
runner="$2/bench/compare_runner"
pairs="${3:-41}"
for program in "$before" "$after" "$runner"; do [[ -x "$program" ]] || fail "$program is not built"; done

work="$(mktemp -d)"
trap 'stop_xvfbs; rm -rf "$work"' EXIT
start_xvfb "$work" 1280x800

count() {  # program -> instructions from exec to the first frame
  /usr/bin/valgrind --tool=callgrind --dump-before=velmora_bench_first_frame --callgrind-out-file="$work/cg.%p" \
    "$1" --first-frame >/dev/null 2>&1
  awk '/^totals:/ { print $2; exit }' "$work"/cg.*.1
  rm -f "$work"/cg.*
}
b="$(count "$before")"
a="$(count "$after")"
[[ -n "$a" && -n "$b" ]] || fail "callgrind counted nothing"
awk -v a="$a" -v b="$b" 'BEGIN { printf "instructions to the first frame: %.2f M -> %.2f M (%+.2f M, %.3f x)\n", b / 1e6, a / 1e6, (a - b) / 1e6, a / b }'
"$runner" first-frame Xvfb "$pairs" damage "before:1.00:1.00" -- "$after" --first-frame -- "$before" --first-frame \
  2>>"$work/runner.log" | awk -F'\t' '$1 == "ROW" { print $2 ": " $3 " against " $4 ", " $5 }'
