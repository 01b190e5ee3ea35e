#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/fuzz_*.cpp) with clang in ./build-fuzz and
# runs each one for FUZZ_SECONDS seconds (default 60), all at once. A crash,
# a sanitizer report, a hang of one input (more than 10 s) or a memory
# blow-up fails the run; the input that caused it is kept in
# build-fuzz/artifacts/<target>/ and printed.
# Seeds of target fuzz_X: fuzz/seeds/fuzz_X/, plus the examples/*.blif for
# the BLIF targets; a dictionary fuzz/fuzz_X.dict is used when present. The
# corpus each run grows is kept in build-fuzz/corpus/<target>/.
# Each target writes its temporary files under build-fuzz/tmp/<target>/,
# which is emptied after the run.
set -eu
cd "$(dirname "$0")/.."
root=$PWD
seconds=${FUZZ_SECONDS:-60}
CC=clang CXX=clang++ ./scripts/configure.sh build-fuzz fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j"${JOBS:-$(nproc)}"

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
pids=()
names=()
for source in fuzz/fuzz_*.cpp; do
  name=$(basename "$source" .cpp)
  [ "$name" = fuzz_support ] && continue
  corpus=build-fuzz/corpus/$name
  artifacts=build-fuzz/artifacts/$name
  mkdir -p "$corpus" "$artifacts"
  rm -f "$artifacts"/*
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds+=("fuzz/seeds/$name")
  case $name in *blif*) seeds+=(examples) ;; esac
  tmp=build-fuzz/tmp/$name
  rm -rf "$tmp"
  mkdir -p "$tmp"
  dict=()
  [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
  # The whole run is bounded too: a target that stops answering is a fault.
  TMPDIR=$root/$tmp timeout --kill-after=10 $((seconds + 120)) "build-fuzz/$name" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -detect_leaks=0 \
    -print_final_stats=1 -artifact_prefix="$root/$artifacts/" "${dict[@]}" \
    "$corpus" "${seeds[@]}" >"build-fuzz/$name.out" 2>&1 &
  pids+=($!)
  names+=("$name")
done

status=0
for k in "${!pids[@]}"; do
  name=${names[$k]}
  if wait "${pids[$k]}"; then
    echo "fuzz $name: ok ($(grep -a -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/$name.out" | grep -o '[0-9]*$') runs in ${seconds} s)"
  else
    status=1
    echo "fuzz $name: FAILED"
    tail -n 60 "build-fuzz/$name.out"
    for a in build-fuzz/artifacts/"$name"/*; do
      [ -e "$a" ] || continue
      echo "== input $a:"
      od -c "$a" | head -n 40
    done
  fi
done
rm -rf build-fuzz/tmp
exit $status
