#!/usr/bin/env bash
# The include check fails on an app/ header included outside app/, in any
# spelling of the include, and lets app/ and its own tests include it.
# Usage: AppIncludesCheckTest.sh CHECK_SCRIPT
set -uo pipefail
check=$1
. "$(dirname "$0")/CheckTree.sh"

mkdir -p "$tree/app" "$tree/engine" "$tree/tests/app" "$tree/tests/tracks" "$tree/playback/gui" \
  "$tree/build/app"
echo '#include "app/MainPanel.h"' >"$tree/app/MyApp.cpp"
echo '#include "app/MainPanel.h"' >"$tree/tests/app/MainWindowGuiTest.cpp"
echo '#include "app/Program.h"' >"$tree/tests/tracks/MainWindowTracksGuiTest.cpp"
echo '#include "app/MainPanel.h"' >"$tree/build/app/generated.cpp"
echo '#include "engine/Process.h"' >"$tree/engine/Process.cpp"
expect pass "app/, its tests, the track tests and the build folder may include app/ headers"

for spelling in '#include "app/MainPanel.h"' '#include <app/MyApp.h>' \
  '  #  include "app/Builders.h"' '#include "../../app/MainFrame.h"'; do
  echo "$spelling" >"$tree/playback/gui/SamplePlayer.h"
  expect fail "a header outside app/ with: $spelling"
  rm "$tree/playback/gui/SamplePlayer.h"
done
echo '// the main panel is in "app/MainPanel.h"' >"$tree/engine/Notes.cpp"
expect pass "a comment that names an app/ header"

exit $((failures > 0))
