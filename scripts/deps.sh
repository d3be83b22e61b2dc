#!/usr/bin/env bash
# Makes sure the tools and libraries the build needs are on this machine.
# Installs what is missing from Debian's packages when it can (as root, or
# through sudo without a password); otherwise lists what is missing and
# fails.
#   scripts/deps.sh build   the compiler and CMake (enough to run the program)
#   scripts/deps.sh test    also GoogleTest, Google Benchmark, tmux, clang and libFuzzer,
#                           and the manual page and desktop entry checkers
set -euo pipefail

want=${1:-build}
missing=()

need_cmd() { command -v "$1" >/dev/null 2>&1 || missing+=("$2"); }
need_file() { [ -e "$1" ] || missing+=("$2"); }

need_cmd g++ g++
need_cmd cmake cmake
need_cmd ninja ninja-build
if [ "$want" = test ]; then
  need_file /usr/include/gtest/gtest.h libgtest-dev
  need_file /usr/include/gmock/gmock.h libgmock-dev
  need_file /usr/include/benchmark/benchmark.h libbenchmark-dev
  need_cmd tmux tmux
  # The install test renders the manual page and checks the desktop entry.
  need_cmd man man-db
  need_cmd groff groff-base
  need_cmd desktop-file-validate desktop-file-utils
  need_cmd clang++ clang
  ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || missing+=(libclang-rt-14-dev)
fi

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Missing: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  apt_get=(apt-get)
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  apt_get=(sudo -n apt-get)
else
  echo "Install these Debian packages and run again: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${apt_get[@]}" update -qq || true
if ! "${apt_get[@]}" install -y -qq "${missing[@]}"; then
  echo "Could not install: ${missing[*]}" >&2
  exit 1
fi
