#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (unit, gui
# and e2e) with the services they need.
#   scripts/test.sh             the ordinary build, in build/
#   scripts/test.sh --sanitize  the same tests built with AddressSanitizer and
#                               UndefinedBehaviorSanitizer, in build-sanitize/;
#                               any report fails the test that makes it
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  build=build-sanitize
  options+=(-DKORVADIN_ASAN_UBSAN=ON)
  # Leaks that the desktop and sound libraries keep for the life of the
  # process are listed in tests/lsan.supp; the program's own are reported.
  export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
elif [ $# -gt 0 ]; then
  echo "usage: scripts/test.sh [--sanitize]" >&2
  exit 2
fi

bash scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B "$build" "${options[@]}"
cmake --build "$build" -j"$jobs"
# JACK holds 8 servers a machine, whoever runs them. The test services take
# one place and every e2e program one more for its own server; the e2e
# programs run one at a time (they share the one X display), so 2 places
# are needed. Other servers (a user's own, another suite) may hold the rest:
# wait a while for places to free, then leave the e2e tests out rather than
# fail them by the dozen.
needed=2
places=$(scripts/jack-free-places.sh)
for _ in $(seq 1 60); do
  [ "$places" -ge "$needed" ] && break
  sleep 5
  places=$(scripts/jack-free-places.sh)
done
skip_e2e=()
if [ "$places" -ge "$needed" ]; then
  echo "test.sh: $places of 8 JACK server places free: e2e programs run 1 at a time, each beside the shared server"
else
  echo "test.sh: only $places of 8 JACK server places free (other JACK servers hold the rest): the e2e tests, which need $needed, are not run" >&2
  skip_e2e=(-LE e2e)
fi
# The tests that stop or kill a JACK server run last, on services of their own:
# a killed server can leave the shared JACK state so that clients of the next
# tests on the same machine fail to activate.
status=0
scripts/with-test-services.sh \
  ctest --test-dir "$build" --output-on-failure --timeout 120 -j"$jobs" -E '^StoppedOrKilled/' \
  "${skip_e2e[@]}" || status=$?
if [ ${#skip_e2e[@]} -eq 0 ]; then
  # Their servers have fixed names (a killed server's place is freed by the
  # next server of its name), so two suites on one machine take turns here.
  lock=/tmp/korvadin-stop-kill-tests.lock
  pass=0
  flock -w 1200 -E 75 "$lock" scripts/with-test-services.sh \
    ctest --test-dir "$build" --output-on-failure --timeout 120 -R '^StoppedOrKilled/' || pass=$?
  if [ "$pass" -eq 75 ]; then
    echo "test.sh: the server stop/kill tests were not run: another suite held $lock for 20 minutes" >&2
  fi
  [ "$pass" -eq 0 ] || status=$pass
else
  status=1
fi
exit $status
