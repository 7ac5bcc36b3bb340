#!/usr/bin/env bash
# The build's octave folder copied elsewhere works from another working
# directory, with the same bits, and loads the shared libraries of the copy,
# not those of the build.
#
# Usage: relocated_build.sh <build's octave folder> <octave-cli>
set -euo pipefail
build_octave=$1 octave_cli=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/elsewhere" "$work/cwd"
copy=$work/elsewhere/octave
cp -r "$build_octave" "$copy"

run_octave() {
  (cd "$work/cwd" && "$octave_cli" --norc --no-history --quiet --no-window-system --eval "$1")
}
expected=$(run_octave "addpath('$build_octave'); addpath('$here'); morvikCallsInHex ()")
actual=$(run_octave "addpath('$copy'); addpath('$here'); morvikCallsInHex ();
  libraries = regexp (fileread ('/proc/self/maps'), '\S+/lib(number|quantizer)\.so', 'match');
  assert (numel (unique (libraries)), 2);
  assert (all (strncmp (libraries, '$copy/', numel ('$copy/'))), strjoin (unique (libraries), ' '));")
if [ "$expected" != "$actual" ]; then
  echo "the copied folder computes other bits than the build tree:"
  diff <(echo "$expected") <(echo "$actual") | head -20
  exit 1
fi
echo "relocated build: identical bits, libraries loaded from the copy"
