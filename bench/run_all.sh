#!/usr/bin/env bash
# Runs every figure of the program against its baseline, measured in the same
# run, and prints one table at the end. Each figure is a median of several
# runs; a figure on its own says nothing on a shared machine, its ratio to the
# baseline does.
#
#   bench/run_all.sh BUILD_DIR      (./dev bench builds BUILD_DIR in Release first)
#   VELMORA_BENCH_PART=start-up bench/run_all.sh BUILD_DIR
#                                   the start-up rows alone: first frame and peak
#                                   memory offscreen and under Xvfb, and the
#                                   instructions to the first frame (about 2 min)
#
# Detailed output of every program goes to BUILD_DIR/bench/run_all.log.
set -uo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
# launch_xvfb and stop_xvfbs: a private X server that picks its own display.
source "$here/../tests/e2e/xvfb.sh"
build="${1:?usage: bench/run_all.sh BUILD_DIR}"
bin="$build/bench"
log="$bin/run_all.log"
rows="$(mktemp)"
runtime="$(mktemp -d)"  # Qt wants a private runtime directory
export XDG_RUNTIME_DIR="$runtime"
xvfb_log="$runtime/xvfb.log"

# The server's own output goes to a file of its own while it runs, and from
# there to the log once it has ended.
stop_xvfb() {
  ((${#xvfb_pids[@]})) || return 0
  stop_xvfbs
  { echo "== Xvfb"; cat "$xvfb_log" 2>/dev/null; } >>"$log"
}

cleanup() {
  stop_xvfb
  rm -rf "$rows" "$rows.ticks" "$runtime"
}
trap cleanup EXIT
: >"$log"

# Whether this run prints every row, or the start-up rows alone.
all_rows() { [[ "${VELMORA_BENCH_PART:-all}" != start-up ]]; }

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

# Instructions that a program runs from exec to its first frame, counted by
# callgrind: the probes call velmora_bench_first_frame() there, and callgrind
# dumps its counts just before. Unlike times, the counts repeat from run to
# run whatever the machine's load.
callgrind_count() {  # program args... -> the count, or nothing
  local dir
  dir="$(mktemp -d)"
  echo "== callgrind $*" >>"$log"
  /usr/bin/valgrind --tool=callgrind --dump-before=velmora_bench_first_frame --callgrind-out-file="$dir/cg.%p" \
    "$@" >>"$log" 2>&1
  awk '/^totals:/ { print $2; exit }' "$dir"/cg.*.1 2>/dev/null
  rm -rf "$dir"
}
# Instructions of a whole run of the program (the process that valgrind
# started, not a child that it forks).
callgrind_total() {  # program args... -> the count, or nothing
  local dir main
  dir="$(mktemp -d)"
  echo "== callgrind $*" >>"$log"
  /usr/bin/valgrind --tool=callgrind --callgrind-out-file="$dir/cg.%p" --log-file="$dir/log.%p" "$@" >>"$log" 2>&1
  main="$(ls "$dir" | sed -n 's/^log\.//p' | sort -n | head -1)"
  awk '/^totals:/ { print $2; exit }' "$dir/cg.$main" 2>/dev/null
  rm -rf "$dir"
}
# Instructions per tick of the program's process against the floor's: a run
# of 40 ticks less a run of 10, over 30. The X server's share is not in it.
tick_instructions() {  # label
  [[ -x /usr/bin/valgrind ]] || return 0
  local p10 p40 f10 f40
  p10="$(callgrind_total "$bin/probe_velmora" --ticks 10 --mark 160)"
  p40="$(callgrind_total "$bin/probe_velmora" --ticks 40 --mark 160)"
  f10="$(callgrind_total "$bin/tick_floor" --ticks 10 --ball)"
  f40="$(callgrind_total "$bin/tick_floor" --ticks 40 --ball)"
  if [[ -z "$p10" || -z "$p40" || -z "$f10" || -z "$f40" ]]; then
    row "Instructions per tick, $1 (callgrind)" "FAILED" "-" "-" "<= 1.00 x ball-only floor" "no"
    return
  fi
  local program floor ratio
  program="$(awk -v a="$p10" -v b="$p40" 'BEGIN { printf "%.0f", (b - a) / 30 }')"
  floor="$(awk -v a="$f10" -v b="$f40" 'BEGIN { printf "%.0f", (b - a) / 30 }')"
  ratio="$(awk -v p="$program" -v f="$floor" 'BEGIN { printf "%.3f", p / f }')"
  row "Instructions per tick, the rolling ball, $1, against the ball-only floor (callgrind, the process alone)" \
    "$(awk -v p="$program" 'BEGIN { printf "%.0f k", p / 1e3 }')" \
    "$(awk -v f="$floor" 'BEGIN { printf "%.0f k", f / 1e3 }') ball-only floor" "$ratio" \
    "<= 1.00 x ball-only floor" "$(awk -v r="$ratio" 'BEGIN { print (r <= 1.0) ? "yes" : "no" }')"
}

instructions() {  # label
  if [[ ! -x /usr/bin/valgrind ]]; then
    row "Instructions to the first frame, $1" "NO VALGRIND" "-" "-" "<= 1.10 x text window" "no"
    return
  fi
  local program text qt
  program="$(callgrind_count "$bin/probe_velmora" --first-frame)"
  text="$(callgrind_count "$bin/baseline_window" --first-frame --texts)"
  qt="$(callgrind_count "$bin/qt_window" --first-frame)"
  if [[ -z "$program" || -z "$text" || -z "$qt" ]]; then
    row "Instructions to the first frame, $1 (callgrind)" "FAILED" "-" "-" "<= 1.10 x text window" "no"
    return
  fi
  local anchor name count aim ratio
  for anchor in "text window:$text:1.10" "Qt version:$qt:0.97"; do
    IFS=: read -r name count aim <<<"$anchor"
    ratio="$(awk -v p="$program" -v b="$count" 'BEGIN { printf "%.3f", p / b }')"
    row "Instructions to the first frame, $1, against the $name (callgrind)" \
      "$(awk -v p="$program" 'BEGIN { printf "%.1f M", p / 1e6 }')" \
      "$(awk -v b="$count" 'BEGIN { printf "%.1f M", b / 1e6 }') $name" "$ratio" "<= $aim x $name" \
      "$(awk -v r="$ratio" -v a="$aim" 'BEGIN { print (r <= a) ? "yes" : "no" }')"
  done
}

programs=(probe_velmora baseline_window qt_window compare_runner)
all_rows && programs+=(bench_redraw bench_extended bench_extended_portable tick_floor)
for program in "${programs[@]}"; do
  [[ -x "$bin/$program" ]] || { echo "run_all: $bin/$program is not built" >&2; exit 1; }
done

if all_rows; then

echo "run_all: redraw against a plain fill" >&2
redraw="$(QT_QPA_PLATFORM=offscreen "$bin/bench_redraw" --benchmark_min_time=0.2 2>>"$log" | tee -a "$log")"
# bench_redraw closes with lines of the form
#   redraw/fill ratio (BM_Redraw/scale:1): 2.31  (median redraw 166.1 us, median fill 71.8 us)
# BM_Redraw: a tick's redraw, read as the flush reads it; BM_RedrawWhole:
# every pixel painted again (the first picture).
found=0
while IFS= read -r line; do
  [[ "$line" =~ ^redraw/fill\ ratio\ \(BM_Redraw(Whole)?/scale:([01])\):\ ([0-9.]+)\ +\(median\ redraw\ ([0-9.]+)\ us,\ median\ fill\ ([0-9.]+)\ us\) ]] || continue
  found=1
  scale="off"; [[ "${BASH_REMATCH[2]}" == 1 ]] && scale="on"
  ratio="${BASH_REMATCH[3]}"
  if [[ -n "${BASH_REMATCH[1]}" ]]; then
    row "  same, the whole picture painted again, scale $scale (median of 9)" "${BASH_REMATCH[4]} us" "${BASH_REMATCH[5]} us fill" "$ratio" "(for reading)" "-"
    continue
  fi
  met="$(awk -v r="$ratio" 'BEGIN { print (r <= 1.5) ? "yes" : "no" }')"
  row "Redraw, a tick of the rolling ball, scale $scale (median of 9)" "${BASH_REMATCH[4]} us" "${BASH_REMATCH[5]} us fill" "$ratio" "<= 1.5 fills" "$met"
done <<<"$redraw"
((found)) || row "Redraw" "FAILED" "-" "-" "<= 1.5 fills" "no"

echo "run_all: Extended, portable against native" >&2
# The two programs take turns, three rounds of three repetitions each, so that
# a change of the machine's load falls on both; of each row's 9 samples the
# median is kept, per item for the rows that process 256 items per iteration.
samples="$(mktemp)"
for round in 1 2 3; do
  for program in bench_extended bench_extended_portable; do
    "$bin/$program" --benchmark_min_time=0.1 --benchmark_repetitions=3 --benchmark_format=csv 2>>"$log" |
      tee -a "$log" | awk -F, -v p="$program" '$1 ~ /^"?BM_/ && $1 !~ /_(mean|median|stddev|cv)"?$/ {
        name = $1; gsub(/"|BM_/, "", name); print p, name, $3 / ((name == "RunOf40Ticks") ? 1 : 256) }' >>"$samples"
  done
done
extended_median() {  # program row -> nanoseconds
  awk -v p="$1" -v k="$2" '$1 == p && $2 == k { print $3 }' "$samples" | sort -g |
    awk '{ v[NR] = $1 } END { if (NR) printf "%.2f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
for op in Add Multiply Divide DecimalText DecimalParse RunOf40Ticks; do
  n="$(extended_median bench_extended "$op")"
  p="$(extended_median bench_extended_portable "$op")"
  label="Extended: $op, portable against native (median of 9)"
  [[ "$op" == RunOf40Ticks ]] && label="Extended: a run of 40 ticks (0.1 test, count-down, motion, ball box), portable against native (median of 9)"
  if [[ -z "$n" || -z "$p" ]]; then
    row "$label" "FAILED" "-" "-" "<= 3 x native" "no"
    continue
  fi
  ratio="$(awk -v p="$p" -v n="$n" 'BEGIN { printf "%.2f", p / n }')"
  met="$(awk -v r="$ratio" 'BEGIN { print (r <= 3.0) ? "yes" : "no" }')"
  row "$label" "$p ns" "$n ns native" "$ratio" "<= 3 x native" "$met"
done
# A tick's share of a core at one tick per 100 ms, in the slower build.
p="$(extended_median bench_extended_portable RunOf40Ticks)"
rm -f "$samples"
if [[ -n "$p" ]]; then
  share="$(awk -v p="$p" 'BEGIN { printf "%.5f", p / 40 / 100e6 * 100 }')"
  met="$(awk -v s="$share" 'BEGIN { print (s < 2) ? "yes" : "no" }')"
  row "Extended arithmetic of one tick, portable, share of a core at 100 ms" "$share %" "2 %" \
    "$(awk -v s="$share" 'BEGIN { printf "%.5f", s / 2 }')" "< 2 % of a core" "$met"
fi
fi  # all_rows

echo "run_all: start-up and memory, offscreen" >&2
# The yardsticks: a window that paints the same texts as the program's window
# in the same faces, sizes and places (any window with this much Japanese text
# pays that font work), and the same window as a Qt programmer writes it
# straight on Qt Widgets. The bare window is reported beside them, for reading.
# Every start of the program is paired with a start of one yardstick.
anchors=("text window:1.10:1.05" "Qt version:0.97:0.97" "bare window")
first_frame=(-- "$bin/probe_velmora" --first-frame -- "$bin/baseline_window" --first-frame --texts
  -- "$bin/qt_window" --first-frame -- "$bin/baseline_window" --first-frame)
QT_QPA_PLATFORM=offscreen collect "$bin/compare_runner" first-frame offscreen 21 "${anchors[@]}" "${first_frame[@]}"

# A display of our own; Xvfb picks a free number and tells it.
if ! launch_xvfb display "$xvfb_log" -screen 0 1280x800x24 || ! kill -0 "${xvfb_pids[-1]}" 2>/dev/null; then
  display=""
  stop_xvfb
fi
if all_rows; then
echo "run_all: per tick: CPU against the Qt floor, offscreen (about 50 s)" >&2
ticks=(-- "$bin/tick_floor" --ticks 50 -- "$bin/probe_velmora" --ticks 50)
# Its rows go to a file of their own, so that the table keeps its order.
(rows="$rows.ticks"; QT_QPA_PLATFORM=offscreen collect "$bin/compare_runner" ticks offscreen 9 "${ticks[@]}") &
ticks_pid=$!
# The idle programs sleep, and CPU time does not depend much on what else the
# machine does, so the two share the time.
QT_QPA_PLATFORM=offscreen collect "$bin/compare_runner" idle offscreen 5000 3 -- "$bin/baseline_window" -- "$bin/probe_velmora"
wait "$ticks_pid"
cat "$rows.ticks" >>"$rows" 2>/dev/null
fi  # all_rows
if [[ -n "$display" ]]; then
  echo "run_all: start-up and memory, Xvfb $display, from the server's damage reports" >&2
  (unset QT_QPA_PLATFORM; DISPLAY="$display" collect "$bin/compare_runner" first-frame "Xvfb" 21 damage "${anchors[@]}" "${first_frame[@]}")
  # The same in a session that keeps dconf's settings store (its runtime
  # file there), where the program reads the desktop's contrast setting.
  echo "run_all: start-up and memory, Xvfb, with a dconf store in the session" >&2
  store="$runtime/store"
  mkdir -p -m 700 "$store/dconf" && : >"$store/dconf/user"
  (unset QT_QPA_PLATFORM; export XDG_RUNTIME_DIR="$store"
    DISPLAY="$display" collect "$bin/compare_runner" first-frame "Xvfb, with a dconf store" 21 damage "${anchors[@]}" "${first_frame[@]}")
  echo "run_all: instructions to the first frame, Xvfb, under callgrind (about 20 s)" >&2
  (unset QT_QPA_PLATFORM; DISPLAY="$display" instructions Xvfb)
  if all_rows; then
  echo "run_all: instructions per tick, Xvfb, under callgrind (about 30 s)" >&2
  (unset QT_QPA_PLATFORM; DISPLAY="$display" tick_instructions Xvfb)
  echo "run_all: per tick: CPU of the program and the X server against two floors, Xvfb (about 2 min)" >&2
  # The still ball against the floor that fills and blits the whole picture;
  # the rolling ball (from 160 cm, 40 ticks to the foot) against the floor
  # that repaints only the ball's box.
  x_ticks=(-- "$bin/probe_velmora" --ticks 40 -- "$bin/tick_floor" --ticks 40
    -- "$bin/probe_velmora" --ticks 40 --mark 160 -- "$bin/tick_floor" --ticks 40 --ball)
  (unset QT_QPA_PLATFORM; export VELMORA_BENCH_XSERVER_PID="${xvfb_pids[-1]}"
    DISPLAY="$display" collect "$bin/compare_runner" ticks-x "Xvfb" 7 "Qt floor:1.00" "ball-only floor:1.00" "${x_ticks[@]}")
  fi  # all_rows
  stop_xvfb
else
  row "Start-up to first drawn frame, Xvfb" "NO DISPLAY" "-" "-" "<= 1.10 x text window" "no"
  row "CPU per tick, program + X server, Xvfb" "NO DISPLAY" "-" "-" "<= 1.00 x ball-only floor" "no"
  echo "run_all: instructions to the first frame, offscreen, under callgrind (about 20 s)" >&2
  QT_QPA_PLATFORM=offscreen instructions offscreen
fi

export QT_QPA_PLATFORM=offscreen
if all_rows; then
echo "run_all: runs of 0.1, 2 and 4 s on the real timer (about 35 s)" >&2
collect "$bin/probe_velmora" --timing 5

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

# The page, in headless Chromium: its size, its first picture against a
# baseline page of the same size, the CPU of a 10 s run (./dev bench builds
# both pages in build-web first).
web="${VELMORA_WEB_BUILD:-build-web}"
if [[ -f "$web/velmora.html" && -f "$web/velmora-baseline.html" ]]; then
  echo "run_all: the web page in headless Chromium (about 3 min)" >&2
  collect /usr/bin/python3 "$here/web_page.py" "$web" 15 6
else
  row "Web page" "NOT BUILT" "-" "-" "./dev web, then the target velmora-baseline" "no"
fi
fi  # all_rows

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
