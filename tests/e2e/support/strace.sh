# Sourced after support/tmux.sh by the end-to-end scripts that put faults
# into the system calls of a running program with strace. Without strace
# the script is skipped.
command -v strace >/dev/null || { echo "SKIP: no strace"; exit 0; }
# LeakSanitizer cannot work in a program strace is attached to: a build
# with the sanitizers leaves its leak check out here.
TRACED_ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# start_with_pid for a program strace will be attached to.
start_traceable() { start_with_pid "ASAN_OPTIONS=$TRACED_ASAN_OPTIONS"; }
# Attaches strace to the program started last, with the options given
# (the calls to trace, the fault to put in, the paths); waits until it is
# in place. Its process id is in `tracer`. The calls it traced go to the
# file STRACE_LOG names (none unless set).
attach_strace() {
  strace -f -qq -o "${STRACE_LOG:-/dev/null}" -p "$(cat "$WORK/pid")" "$@" &
  tracer=$!
  sleep 0.5
}
# Ends the strace attached last.
detach_strace() {
  kill "$tracer" 2>/dev/null
  wait "$tracer" 2>/dev/null
}
