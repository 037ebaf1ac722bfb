#!/usr/bin/env bash
# Fuzzes the readers of untrusted input with libFuzzer: builds every target of fuzz/ with clang
# and the sanitizers in build-fuzz/, then runs each for SECONDS (default 60) of its own time,
# starting from a copy of its seed corpus in fuzz/corpus/. New inputs the fuzzer finds stay in
# build-fuzz/corpus/NAME/; a crash or a leak leaves its input in build-fuzz/findings/NAME/ and
# fails the script (replay it with the target of an ordinary build: koma_fuzz_NAME FILE).
#   scripts/fuzz.sh [SECONDS] [NAME...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
jobs=${KOMA_JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOMA_FUZZ=ON \
  -DKOMA_BUILD_TESTS=OFF -DKOMA_BUILD_BENCH=OFF >/dev/null
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for source in fuzz/targets/*.cpp; do names+=("$(basename "$source" .cpp)"); done
fi
targets=()
for name in "${names[@]}"; do targets+=("koma_fuzz_$name"); done
cmake --build build-fuzz -j "$jobs" --target "${targets[@]}"

# One target's run; its findings and log in build-fuzz/.
fuzz_one() {
  local name=$1 corpus=build-fuzz/corpus/$1 findings=build-fuzz/findings/$1
  mkdir -p "$corpus" "$findings"
  cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  if ! build-fuzz/fuzz/koma_fuzz_"$name" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
       -artifact_prefix="$findings/" -print_final_stats=1 >"build-fuzz/$name.log" 2>&1; then
    tail -n 40 "build-fuzz/$name.log" >&2
    echo "fuzz: $name failed; its input is in $findings/" >&2
    return 1
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "build-fuzz/$name.log" | sed "s/^/  $name: /"
}

# The targets run side by side, one core each (KOMA_JOBS at a time at most).
failed=0
pids=()
for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  echo "fuzzing $name for $seconds s"
  fuzz_one "$name" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit $failed
