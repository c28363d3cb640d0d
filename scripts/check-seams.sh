#!/usr/bin/env bash
# Two seams of the layering that a compiler does not guard:
#   - only engine/ names the engine lock (Process::engineLock): every other
#     folder asks the engine to do what needs it (Process::Edit for a change
#     the engine reads, Process::PostLines for lines), so that what is held
#     under it, and for how long, is decided in one place;
#   - the application object is taken typed (wxGetApp(), declared with
#     wxDECLARE_APP), never by casting wxTheApp or wxApp::GetInstance().
# The tests and benchmarks may hold the engine lock (as a settings window
# would); the cast is checked everywhere. Comment lines are not read.
# Prints every line that breaks a seam and fails; passes silently.
# Usage: scripts/check-seams.sh [SOURCE_ROOT]   (default: this tree)
set -euo pipefail

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

sources() {  # sources FOLDER_TO_SKIP...: every C++ file outside them, NUL-separated
  local prune=(-path './build*' -o -path ./.git)
  for skip in "$@"; do prune+=(-o -path "$skip"); done
  find . \( "${prune[@]}" \) -prune -o -type f \
    \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print0
}

code_lines_matching() {  # code_lines_matching REGEX: file:line:text, comment lines left out
  xargs -0 -r grep -nE "$1" | grep -vE '^[^:]+:[0-9]+:[[:space:]]*(//|\*|/\*)' || true
}

failed=0

lock=$(sources ./engine ./tests ./bench | code_lines_matching '\bengineLock\b')
if [ -n "$lock" ]; then
  echo "the engine lock is named outside engine/ (ask the engine: Process::Edit, Process::PostLines):" >&2
  echo "$lock" >&2
  failed=1
fi

cast=$(sources | code_lines_matching \
  '(_cast[[:space:]]*<[^>]*>[[:space:]]*\(|\([[:alnum:]_:]+[[:space:]]*\*[[:space:]]*\))[[:space:]]*(wxTheApp|wxApp::GetInstance[[:space:]]*\()')
if [ -n "$cast" ]; then
  echo "the application object is recovered by a cast (use wxGetApp() of wxDECLARE_APP):" >&2
  echo "$cast" >&2
  failed=1
fi

exit $failed
