# What every test script shares, sourced: a private work directory removed at exit, and a count
# of failures, each said on standard error.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
