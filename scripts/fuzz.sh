#!/usr/bin/env bash
# Builds the libFuzzer targets of the data file readers with clang and runs
# each for a bounded time over its seed corpus (tests/fixtures/data/<name>),
# failing on the first crash or broken check:
#   scripts/fuzz.sh [seconds per target, default 20] [target ...]
# The build goes to build/fuzz; what each run finds is kept in
# build/fuzz/corpus/<name>, and a crashing input in build/fuzz/crashes.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
shift || true
build="$top/build/fuzz"

cxx=""
for candidate in clang++ clang++-18 clang++-17 clang++-16 clang++-15 clang++-14; do
  if command -v "$candidate" >/dev/null 2>&1; then cxx=$(command -v "$candidate"); break; fi
done
if [ -z "$cxx" ]; then
  echo "fuzz.sh: clang++ is needed (for example: apt-get install clang)" >&2
  exit 1
fi
# libFuzzer comes with clang's runtime libraries.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/t.cpp"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe/t.cpp" -o "$probe/t" >/dev/null 2>&1; then
  echo "fuzz.sh: $cxx cannot link libFuzzer; install clang's runtime libraries" >&2
  echo "         (for clang 14 on Debian or Ubuntu: apt-get install libclang-rt-14-dev, or the llvm-14 packages)" >&2
  exit 1
fi

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
  -DPELMORIN_FUZZERS=ON -DPELMORIN_TESTS=OFF -DPELMORIN_BENCHMARKS=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(class_list phrase_list subject_descriptions pupil_record reference_data settings_file style_file
    terminal_input help_file)
fi
ninja -C "$build" -j2 "${targets[@]/#/fuzz_}"

mkdir -p "$build/crashes"
failed=0
for name in "${targets[@]}"; do
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  if [ -d "$top/tests/fixtures/data/$name" ]; then seeds=("$top/tests/fixtures/data/$name"); fi
  echo "== fuzz_$name for ${seconds}s"
  if ! "$build/fuzz_$name" -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=1024 \
      -artifact_prefix="$build/crashes/$name-" -print_final_stats=0 "$corpus" "${seeds[@]}" 2>"$build/$name.log"; then
    tail -40 "$build/$name.log" >&2
    echo "fuzz.sh: fuzz_$name failed; the input is in $build/crashes/" >&2
    failed=1
  else
    grep -E "^#[0-9]+.*DONE" "$build/$name.log" | tail -1 || true
  fi
done
exit $failed
