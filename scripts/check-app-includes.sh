#!/usr/bin/env bash
# app/ is the composition root: it includes every other folder, and no other
# folder includes an app/ header (the app's own tests in tests/app and
# benchmarks in bench/app, and the track tests in tests/tracks that run the
# track panel in the program's own windows, excepted).
# Prints every include that breaks this and fails; passes silently.
# Usage: scripts/check-app-includes.sh [SOURCE_ROOT]   (default: this tree)
set -euo pipefail

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

found=$(find . \( -path ./app -o -path ./tests/app -o -path ./bench/app -o -path ./tests/tracks -o -path './build*' -o -path ./.git \) -prune \
          -o -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print0 |
        xargs -0 -r grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](\.\./)*app/' || true)

if [ -n "$found" ]; then
  echo "app/ headers are included outside app/ (hand the object its typed parts instead):" >&2
  echo "$found" >&2
  exit 1
fi
