#!/usr/bin/env bash
# One change measured alone: the program of one build against the program of
# another, on a private Xvfb. Instructions to the first frame and per tick of
# the rolling ball (callgrind, the same from run to run), then first drawn
# frame and peak memory from paired starts, and the CPU per tick of the
# program and the X server from paired runs, the order turning every pair,
# pooled with a 95 % interval.
#
#   bench/compare_builds.sh BEFORE_BUILD AFTER_BUILD [PAIRS [TICK ROUNDS]]
#
# AFTER_ENV="NAME=VALUE ..." sets variables for the after program's runs only,
# so that one build against itself measures a lever of the environment.
# STORE=1 runs both in a session that keeps dconf's settings store (its
# runtime file made), where the program reads the desktop's contrast setting.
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
rounds="${4:-7}"
read -r -a after_env <<<"${AFTER_ENV:-}"
for program in "$before" "$after" "$runner"; do [[ -x "$program" ]] || fail "$program is not built"; done

work="$(mktemp -d)"
trap 'stop_xvfbs; rm -rf "$work"' EXIT
start_xvfb "$work" 1280x800
if [[ "${STORE:-0}" == 1 ]]; then
  mkdir -p "$XDG_RUNTIME_DIR/dconf" && : >"$XDG_RUNTIME_DIR/dconf/user"
  echo "with a dconf store in the session"
fi

count() {  # program -> instructions from exec to the first frame
  /usr/bin/env "${side_env[@]}" /usr/bin/valgrind --tool=callgrind --dump-before=velmora_bench_first_frame --callgrind-out-file="$work/cg.%p" \
    "$1" --first-frame >/dev/null 2>&1
  awk '/^totals:/ { print $2; exit }' "$work"/cg.*.1
  rm -f "$work"/cg.*
}
total() {  # program args... -> instructions of the whole run
  /usr/bin/env "${side_env[@]}" /usr/bin/valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" >/dev/null 2>&1
  awk '/^totals:/ { print $2; exit }' "$work/cg.out"
  rm -f "$work/cg.out"
}
per_tick() {  # program -> instructions per tick of the rolling ball: 40 ticks less 10, over 30
  local t10 t40
  t10="$(total "$1" --ticks 10 --mark 160)"
  t40="$(total "$1" --ticks 40 --mark 160)"
  [[ -n "$t10" && -n "$t40" ]] && awk -v a="$t10" -v b="$t40" 'BEGIN { printf "%.0f", (b - a) / 30 }'
}
side_env=()  # the variables of the side being counted
b="$(count "$before")"
tb="$(per_tick "$before")"
side_env=("${after_env[@]}")
a="$(count "$after")"
ta="$(per_tick "$after")"
[[ -n "$a" && -n "$b" ]] || fail "callgrind counted nothing"
awk -v a="$a" -v b="$b" 'BEGIN { printf "instructions to the first frame: %.2f M -> %.2f M (%+.2f M, %.3f x)\n", b / 1e6, a / 1e6, (a - b) / 1e6, a / b }'
[[ -n "$ta" && -n "$tb" ]] || fail "callgrind counted no ticks"
awk -v a="$ta" -v b="$tb" 'BEGIN { printf "instructions per tick, rolling ball: %.0f k -> %.0f k (%+.0f k, %.3f x)\n", b / 1e3, a / 1e3, (a - b) / 1e3, a / b }'
"$runner" first-frame Xvfb "$pairs" damage "before:1.00:1.00" -- /usr/bin/env "${after_env[@]}" "$after" --first-frame -- "$before" --first-frame \
  2>>"$work/runner.log" | awk -F'\t' '$1 == "ROW" { print $2 ": " $3 " against " $4 ", " $5 }'
VELMORA_BENCH_XSERVER_PID="${xvfb_pids[-1]}" "$runner" ticks-x Xvfb "$rounds" "before:1.00" \
  -- /usr/bin/env "${after_env[@]}" "$after" --ticks 40 --mark 160 -- "$before" --ticks 40 --mark 160 \
  2>>"$work/runner.log" | awk -F'\t' '$1 == "ROW" { print $2 ": " $3 " against " $4 ", " $5 }'
