#!/usr/bin/env bash
# Checks the layer order of the includes, then builds and runs every test:
# the whole suite with warnings as errors, the whole suite again built with
# AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target for
# a bounded time.
#   FUZZ_SECONDS (default 20) sets the time per fuzz target; 0 skips fuzzing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" test
jobs=${JOBS:-$(nproc)}

run_suite() {
  local dir=$1
  shift
  cmake -S "$top" -B "$dir" -G Ninja -DPELMORIN_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300)
}

echo "== layer order of the includes"
"$top/scripts/check-layers.sh"
echo "== tests"
run_suite "$top/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Permission checks do not apply to the superuser: run the unit tests once
# more as an ordinary user so that the read-only cases are tested too.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null 2>&1 && id nobody >/dev/null 2>&1; then
  echo "== unit tests as an ordinary user"
  for t in "$top"/build/test/tests_*; do
    case "$t" in *.cmake) continue ;; esac
    (cd /tmp && HOME=/tmp setpriv --reuid=nobody --regid=nogroup --clear-groups "$t" --gtest_brief=1)
  done
fi
echo "== tests with AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "$top/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DPELMORIN_SANITIZE=ON -DPELMORIN_BENCHMARKS=OFF

fuzz_seconds=${FUZZ_SECONDS:-20}
if [ "$fuzz_seconds" != 0 ] && [ -x "$top/scripts/fuzz.sh" ]; then
  echo "== fuzzing, $fuzz_seconds s per target"
  "$top/scripts/fuzz.sh" "$fuzz_seconds"
fi
echo "== all tests passed"
