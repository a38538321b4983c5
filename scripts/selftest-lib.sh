# The harness of the checks' self-tests, sourced by each: a scratch tree in $work, the check in
# $check, and the two expectations: a clean tree passes, each planted fault is caught.
set -u
check="$(cd "$(dirname "$0")" && pwd)/${1:?the check script}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# The check passes the tree as it is; else the self-test ends at once.
expect_passes() {
  if ! "$check" "$work" > /dev/null 2>&1; then echo "FAIL: $1 was refused"; exit 1; fi
}

# The check fails on the tree as it is; else the planted fault (named by $1) is reported.
expect_caught() {
  if "$check" "$work" > /dev/null 2>&1; then
    echo "FAIL: not caught: $1"
    status=1
  fi
}

# Ends the self-test: says $1 when every fault was caught.
selftest_end() {
  [ $status -eq 0 ] && echo "$1"
  exit $status
}
