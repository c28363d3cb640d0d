#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (unit, gui
# and e2e) with the services they need.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
# The tests that stop or kill a JACK server run last, on services of their own:
# a killed server can leave the shared JACK state so that clients of the next
# tests on the same machine fail to activate.
status=0
scripts/with-test-services.sh \
  ctest --test-dir build --output-on-failure --timeout 120 -j"$jobs" -E '^StoppedOrKilled/' ||
  status=$?
scripts/with-test-services.sh \
  ctest --test-dir build --output-on-failure --timeout 120 -R '^StoppedOrKilled/' || status=$?
exit $status
