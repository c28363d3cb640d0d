#!/usr/bin/env bash
# The seams check fails on the engine lock named outside engine/ and on the
# application object recovered by a cast, in the spellings they take, and
# lets engine/, the tests, comments and the typed wxGetApp() pass.
# Usage: SeamsCheckTest.sh CHECK_SCRIPT
set -uo pipefail
check=$1
. "$(dirname "$0")/CheckTree.sh"

mkdir -p "$tree/engine" "$tree/playback" "$tree/app" "$tree/tests/engine" "$tree/bench/engine" \
  "$tree/build/playback"
echo 'std::lock_guard<std::mutex> hold(engineLock);' >"$tree/engine/SendOut.cpp"
echo 'std::lock_guard<std::mutex> hold(Process::engineLock);' >"$tree/tests/engine/SendOutTest.cpp"
echo 'std::lock_guard<std::mutex> hold(Process::engineLock);' >"$tree/bench/engine/Bench.cpp"
echo 'std::lock_guard<std::mutex> hold(Process::engineLock);' >"$tree/build/playback/generated.cpp"
echo '// posted under Process::engineLock by the engine' >"$tree/playback/Notes.h"
echo 'MyApp& app = wxGetApp(); wxTheApp->CallAfter(f);' >"$tree/app/MyApp.cpp"
expect pass "engine/, tests, benchmarks, the build folder, comments and wxGetApp()"

for spelling in 'std::lock_guard<std::mutex> hold(Process::engineLock);' \
  'Process::engineLock.lock();' '  std::unique_lock<std::mutex> held{Process::engineLock};'; do
  echo "$spelling" >"$tree/playback/PlaybackTimer.cpp"
  expect fail "outside engine/: $spelling"
  rm "$tree/playback/PlaybackTimer.cpp"
done

for spelling in 'auto* app = dynamic_cast<MyApp*>(wxTheApp);' \
  'return *static_cast<MyApp*>(wxTheApp);' 'MyApp* app = (MyApp*)wxTheApp;' \
  'auto* app = static_cast<MyApp*>( wxApp::GetInstance() );'; do
  echo "$spelling" >"$tree/app/MyApp.cpp"
  expect fail "a cast: $spelling"
  echo "$spelling" >"$tree/tests/engine/SendOutTest.cpp"
  rm "$tree/app/MyApp.cpp"
  expect fail "a cast in a test: $spelling"
  echo '' >"$tree/tests/engine/SendOutTest.cpp"
done

exit $((failures > 0))
