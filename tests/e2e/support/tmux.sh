# Sourced by the end-to-end scripts: a private tmux server and a work
# directory that are removed afterwards, and waiting for what the screen
# shows. Set PANE to the session the program runs in before using screen.
SOCK="pelmorin-$(basename "$0" .sh)-$$"
WORK=$(mktemp -d /tmp/pel-e2e-XXXXXX)
PANE=${PANE:-run}
tm() { tmux -L "$SOCK" -f /dev/null "$@"; }
cleanup() {
  tm kill-server >/dev/null 2>&1
  rm -rf "$WORK"
}
trap cleanup EXIT
screen() { tm capture-pane -p -t "$PANE" 2>/dev/null; }
fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  screen
  exit 1
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Polls the pane until the extended regular expression appears; returns 1
# after `limit` milliseconds (default 5000).
wait_for() {
  local pattern=$1 limit=${2:-5000} start
  start=$(now_ms)
  until screen | grep -qE -- "$pattern"; do
    (($(now_ms) - start > limit)) && return 1
    sleep 0.02
  done
}
# Waits until the screen shows the text (a fixed string); fails the test
# when it has not appeared within 10 seconds.
expect_screen() {
  local start
  start=$(now_ms)
  until screen | grep -qF -- "$1"; do
    (($(now_ms) - start > 10000)) && fail "the screen never showed: $1"
    sleep 0.05
  done
}
# Screens empty the keyboard before they wait for a key, so a key is sent
# only once the program has had time to reach its wait.
settle() { sleep 0.3; }
press() {
  settle
  tm send-keys -t "$PANE" "$@"
}
type_text() {
  settle
  tm send-keys -t "$PANE" -l -- "$1"
}
