#!/usr/bin/env bash
# Longer fuzzing runs of the number texts, of Extended and of the layout parse:
# fuzz/run_long.sh BUILD_DIR SECONDS
# BUILD_DIR is a build configured with -DVELMORA_SANITIZE=ON (clang). Each
# target runs SECONDS over its seeds; new inputs and any crash land in
# BUILD_DIR/fuzz, never in the source tree.
set -euo pipefail
if (($# < 1)); then
  echo "usage: $0 BUILD_DIR [SECONDS]" >&2
  exit 2
fi
build="$(cd "$1" && pwd)"
seconds="${2:-300}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
targets=(fuzz_parse_integer fuzz_parse_decimal fuzz_decimal_text fuzz_extended fuzz_parse_layout)

cmake --build "$build" --target "${targets[@]}"
status=0
for target in "${targets[@]}"; do
  work="$build/fuzz/corpus/$target"
  artifacts="$build/fuzz/artifacts"
  mkdir -p "$work" "$artifacts"
  echo "== $target: $seconds s"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$target-" "$work" "$here/corpus/$target" 2>"$build/fuzz/$target.log"; then
    status=1
    tail -n 40 "$build/fuzz/$target.log"
  fi
  grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$build/fuzz/$target.log" || true
done
exit "$status"
