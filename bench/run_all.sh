#!/usr/bin/env bash
# Runs every figure of the program against its baseline, measured in the same
# run, and prints one table at the end. Each figure is a median of several
# runs; a figure on its own says nothing on a shared machine, its ratio to the
# baseline does.
#
#   bench/run_all.sh BUILD_DIR      (./dev bench builds BUILD_DIR in Release first)
#
# Detailed output of every program goes to BUILD_DIR/bench/run_all.log.
set -uo pipefail
build="${1:?usage: bench/run_all.sh BUILD_DIR}"
bin="$build/bench"
log="$bin/run_all.log"
rows="$(mktemp)"
runtime="$(mktemp -d)"  # Qt wants a private runtime directory
export XDG_RUNTIME_DIR="$runtime"
xvfb_pid=""

cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$rows" "$runtime"
}
trap cleanup EXIT
: >"$log"

# Runs a program, keeps its table rows and notes, logs everything else.
collect() {
  echo "== $*" >>"$log"
  "$@" 2>>"$log" | tee -a "$log" | grep -E '^(ROW|NOTE)' >>"$rows"
  local status=${PIPESTATUS[0]}
  ((status == 0)) || echo "run_all: '$*' ended with status $status (see $log)" >&2
}

row() {  # name figure baseline ratio aim met
  local IFS=$'\t'
  echo "ROW	$*" >>"$rows"
}

for program in bench_redraw probe_velmora baseline_window compare_runner; do
  [[ -x "$bin/$program" ]] || { echo "run_all: $bin/$program is not built" >&2; exit 1; }
done

echo "run_all: redraw against a plain fill" >&2
redraw="$(QT_QPA_PLATFORM=offscreen "$bin/bench_redraw" --benchmark_min_time=0.2 2>>"$log" | tee -a "$log")"
# bench_redraw closes with lines of the form
#   redraw/fill ratio (BM_Redraw/scale:1): 2.31  (median redraw 166.1 us, median fill 71.8 us)
found=0
while IFS= read -r line; do
  [[ "$line" =~ ^redraw/fill\ ratio\ \(BM_Redraw/scale:([01])\):\ ([0-9.]+)\ +\(median\ redraw\ ([0-9.]+)\ us,\ median\ fill\ ([0-9.]+)\ us\) ]] || continue
  found=1
  scale="off"; [[ "${BASH_REMATCH[1]}" == 1 ]] && scale="on"
  ratio="${BASH_REMATCH[2]}"
  met="$(awk -v r="$ratio" 'BEGIN { print (r <= 4.0) ? "yes" : "no" }')"
  row "Redraw, scale $scale (median of 9)" "${BASH_REMATCH[3]} us" "${BASH_REMATCH[4]} us fill" "$ratio" "<= 4 fills" "$met"
done <<<"$redraw"
((found)) || row "Redraw" "FAILED" "-" "-" "<= 4 fills" "no"

echo "run_all: start-up and memory, offscreen" >&2
# The bare window is the baseline; a window with one line of Japanese text is
# reported beside it, to show how much of the difference is text as such.
first_frame=(-- "$bin/baseline_window" --first-frame -- "$bin/probe_velmora" --first-frame
  -- "$bin/baseline_window" --first-frame --text)
QT_QPA_PLATFORM=offscreen collect "$bin/compare_runner" first-frame offscreen 15 "${first_frame[@]}"

# A display of our own from :81 to :89, for the start-up on a real X server.
for n in 81 82 83 84 85 86 87 88 89; do
  [[ -e "/tmp/.X$n-lock" || -e "/tmp/.X11-unix/X$n" ]] && continue
  Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >>"$log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [[ -e "/tmp/.X11-unix/X$n" ]] && break
    sleep 0.1
  done
  if [[ -e "/tmp/.X11-unix/X$n" ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
    display=":$n"
    break
  fi
  kill "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
done
if [[ -n "$xvfb_pid" ]]; then
  echo "run_all: start-up and memory, Xvfb $display" >&2
  (unset QT_QPA_PLATFORM; DISPLAY="$display" collect "$bin/compare_runner" first-frame "Xvfb" 15 "${first_frame[@]}")
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
else
  row "Start-up to first frame, Xvfb" "NO DISPLAY" "-" "-" "<= 1.30 x baseline" "no"
fi

export QT_QPA_PLATFORM=offscreen
echo "run_all: runs of 0.1, 2 and 4 s on the real timer (about 35 s)" >&2
collect "$bin/probe_velmora" --timing 5
echo "run_all: CPU of 10 s runs, and idle wake-ups beside them (about 35 s)" >&2
# The idle programs sleep, and a run's CPU time does not depend on what else
# the machine does, so the two share the time.
collect "$bin/compare_runner" idle offscreen 5000 3 -- "$bin/baseline_window" -- "$bin/probe_velmora" &
idle_pid=$!
collect "$bin/probe_velmora" --cost 3
wait "$idle_pid"

echo "run_all: memory over a soak of 1 000 runs and 100 000 ticks (about 15 s)" >&2
if [[ -x "$bin/bench_soak" ]]; then
  soak="$(QT_QPA_PLATFORM=offscreen "$bin/bench_soak" 2>>"$log" | tee -a "$log")"
  # bench_soak closes with lines of the form
  #   soak: resident set 29652 KiB after the first run, 29652 KiB after the soak (+0 KiB), ...
  if [[ "$soak" =~ soak:\ ([0-9]+)\ runs,\ ([0-9]+)\ ticks ]]; then
    soaked="${BASH_REMATCH[1]} runs, ${BASH_REMATCH[2]} ticks"
  fi
  if [[ "$soak" =~ resident\ set\ ([0-9]+)\ KiB\ after\ the\ first\ run,\ ([0-9]+)\ KiB\ after\ the\ soak ]]; then
    before="${BASH_REMATCH[1]}" after="${BASH_REMATCH[2]}"
    ratio="$(awk -v a="$after" -v b="$before" 'BEGIN { printf "%.3f", a / b }')"
    met="$(awk -v a="$after" -v b="$before" 'BEGIN { print (a - b <= 256) ? "yes" : "no" }')"
    row "Soak ($soaked): resident set after it" "$after KiB" "$before KiB after the first run" "$ratio" "no growth (<= 256 KiB)" "$met"
  else
    row "Soak: resident set" "FAILED" "-" "-" "no growth" "no"
  fi
fi

# The table.
{
  echo
  echo "Velmora bench, $(date -u '+%Y-%m-%d %H:%M UTC'), nproc $(nproc), load average$(cut -d' ' -f1-3 /proc/loadavg | sed 's/^/ /')"
  echo
  awk -F'\t' '
    $1 == "ROW" { n++; for (i = 2; i <= 7; i++) { cell[n, i] = $i; if (length($i) > w[i]) w[i] = length($i) } }
    $1 == "NOTE" { notes[++m] = $2 }
    END {
      title[2] = "name"; title[3] = "figure"; title[4] = "baseline"; title[5] = "ratio"; title[6] = "aim"; title[7] = "met"
      for (i = 2; i <= 7; i++) if (length(title[i]) > w[i]) w[i] = length(title[i])
      line = "|"; rule = "|"
      for (i = 2; i <= 7; i++) { line = line sprintf(" %-*s |", w[i], title[i]); rule = rule sprintf("%s|", dashes(w[i] + 2)) }
      print line; print rule
      for (r = 1; r <= n; r++) {
        line = "|"
        for (i = 2; i <= 7; i++) line = line sprintf(" %-*s |", w[i], cell[r, i])
        print line
      }
      if (m) print ""
      for (k = 1; k <= m; k++) print "  " notes[k]
    }
    function dashes(k,   s) { s = ""; while (k-- > 0) s = s "-"; return s }
  ' "$rows"
  echo
  judged="$(awk -F'\t' '$1 == "ROW" && $7 != "-"' "$rows" | wc -l)"
  missed="$(awk -F'\t' '$1 == "ROW" && $7 != "yes" && $7 != "-"' "$rows" | wc -l)"
  echo "$missed of $judged figures miss their aim; details in $log"
}
