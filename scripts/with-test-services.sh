#!/usr/bin/env bash
# Runs a command with the services the tests need and stops them afterwards,
# whatever the command's outcome:
#   - an X server (Xvfb) for windows, exported as DISPLAY, with a window
#     manager (openbox) on it, as every drummer's desktop has one: it places
#     windows, frames them and takes close requests, and the windows are
#     tested as they appear there;
#   - a private JACK server with its dummy driver for audio and MIDI,
#     exported as JACK_DEFAULT_SERVER.
# Usage: scripts/with-test-services.sh COMMAND [ARGS...]
set -uo pipefail

workdir=$(mktemp -d /tmp/korvadin-services.XXXXXX)
xvfb_pid=""
wm_pid=""
jack_pid=""

stop_services() {
  # Clients go first (the tests are done by now), then JACK, then X.
  if [ -n "$jack_pid" ]; then
    kill -TERM "$jack_pid" 2>/dev/null
    for _ in $(seq 1 200); do kill -0 "$jack_pid" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$jack_pid" 2>/dev/null; then
      kill -KILL "$jack_pid" 2>/dev/null
      wait "$jack_pid" 2>/dev/null || true
      # A killed server keeps its place in JACK's registry of servers (a few
      # places a machine) until a server of the same name starts: start one
      # and stop it, so that runs to come still find a place.
      jackd -n "$JACK_DEFAULT_SERVER" -r -d dummy >/dev/null 2>&1 &
      local again=$!
      sleep 1
      kill -TERM "$again" 2>/dev/null
      wait "$again" 2>/dev/null || true
    fi
    wait "$jack_pid" 2>/dev/null || true
  fi
  if [ -n "$wm_pid" ]; then
    kill -TERM "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill -TERM "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$workdir"
}
trap stop_services EXIT
trap 'exit 130' INT TERM

# --- Xvfb ---------------------------------------------------------------
# -noreset: by default the server resets each time its last client leaves,
# and a program that connects during the reset cannot open the display
# ("Unable to initialize GTK+"). Tests that start the program one after the
# other leave no client between them, and on a slow machine the reset takes
# long enough for the next program to fall into it.
exec 3>"$workdir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$workdir/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 1 100); do
  [ -s "$workdir/display" ] && break
  sleep 0.05
done
if [ ! -s "$workdir/display" ]; then
  echo "with-test-services: Xvfb did not start" >&2
  cat "$workdir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$workdir/display")"

# --- window manager -------------------------------------------------------
# openbox with its default configuration, kept apart from any user's own
# (XDG_CONFIG_HOME points at an empty folder). Ready when it has set the
# root window's _NET_SUPPORTING_WM_CHECK, before which a window mapped would
# be placed by no one.
mkdir -p "$workdir/wm-config"
XDG_CONFIG_HOME="$workdir/wm-config" openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
wm_pid=$!
wm_ready=0
for _ in $(seq 1 100); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then wm_ready=1; break; fi
  sleep 0.05
done
if [ "$wm_ready" -ne 1 ]; then
  echo "with-test-services: the window manager (openbox) did not start" >&2
  cat "$workdir/openbox.log" >&2
  exit 1
fi
export KV_TEST_WINDOW_MANAGER=openbox

# --- JACK (dummy driver) ------------------------------------------------
export JACK_NO_START_SERVER=1
export JACK_DEFAULT_SERVER="kv-test-$$"
# Real-time priority where the machine allows it, unless the caller set
# KV_TEST_JACK_REALTIME=0 (the thread-sanitizer build: its slowed clients
# would be dropped from a real-time server's cycles).
RT=-r
if [ "${KV_TEST_JACK_REALTIME:-}" != 0 ] && chrt -f 10 true 2>/dev/null; then RT=-R; fi
# The end-to-end tests start servers of their own the same way.
export KV_TEST_JACK_REALTIME=0
if [ "$RT" = -R ]; then KV_TEST_JACK_REALTIME=1; fi
# Before -d: -r/-R is realtime off/on; after -d dummy: -r rate, -p period.
jackd -n "$JACK_DEFAULT_SERVER" $RT -S -d dummy -r 48000 -p 256 -m \
  >"$workdir/jackd.log" 2>&1 &
jack_pid=$!
ready=0
for _ in $(seq 1 100); do
  if jack_lsp >/dev/null 2>&1; then ready=1; break; fi
  sleep 0.05
done
if [ "$ready" -ne 1 ]; then
  echo "with-test-services: JACK did not start" >&2
  cat "$workdir/jackd.log" >&2
  exit 1
fi

echo "with-test-services: DISPLAY=$DISPLAY (openbox) JACK_DEFAULT_SERVER=$JACK_DEFAULT_SERVER"
"$@"
status=$?
exit $status
