#!/usr/bin/env bash
# Builds the fuzzers (clang) and runs each for SECONDS (default 600) in parallel, starting from
# the committed corpus in a work directory; prints each one's final figures.
#   fuzz/run.sh [SECONDS] [TARGET...]     work directory: $FUZZ_WORK (default build/fuzz-work)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(settings club_files music keys csv_import)
work=${FUZZ_WORK:-build/fuzz-work}

scripts/setup.sh --fuzz

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

mkdir -p "$work"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t" "$work/$t-findings"
  cp -n fuzz/corpus/"$t"/* "$work/$t/" 2>/dev/null || true
  dict=()
  [ -f "fuzz/dict/$t.dict" ] && dict=(-dict="fuzz/dict/$t.dict")
  build/fuzz/fuzz/fuzz_"$t" "$work/$t" "${dict[@]}" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$t-findings/" \
    >"$work/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
  t=${targets[$i]}
  runs=$(grep -E '^stat::number_of_executed_units' "$work/$t.log" | awk '{print $2}')
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$work/$t.log" | tail -1)
  corpus=$(ls "$work/$t" | wc -l)
  findings=$(ls "$work/$t-findings" | wc -l)
  echo "== $t: $runs runs, $cov, corpus $corpus, findings $findings"
done
exit $status
