# What the tests of the source checks share, sourced by them: a scratch
# source tree ($tree, removed at exit), `expect` to run the check on it, and
# the count of expectations that failed.
# Set `check` (the check script) before sourcing; end with: exit $((failures > 0))
tree=$(mktemp -d /tmp/korvadin-check.XXXXXX)
trap 'rm -rf "$tree"' EXIT
failures=0

expect() {  # expect pass|fail DESCRIPTION
  local want=$1 what=$2 got=pass
  "$check" "$tree" >/dev/null 2>&1 || got=fail
  if [ "$got" != "$want" ]; then
    echo "FAILED: $what: the check should $want" >&2
    failures=$((failures + 1))
  fi
}
