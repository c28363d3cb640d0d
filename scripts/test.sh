#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (unit, gui
# and e2e) with the services they need.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
scripts/with-test-services.sh \
  ctest --test-dir build --output-on-failure --timeout 120 -j"$jobs"
