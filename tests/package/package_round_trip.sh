#!/usr/bin/env bash
# The package round trip, as a user makes it: pack morvik-<version>.tar.gz,
# pkg install it into a temporary prefix, load it in a fresh Octave, compare
# a set of calls bit for bit with the build tree's, run its tests and demo,
# then pkg uninstall it and find nothing left.
#
# Usage: package_round_trip.sh <source dir> <build's octave folder> <version> <octave-cli>
set -euo pipefail
source_dir=$1 build_octave=$2 version=$3 octave_cli=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/cwd"

# Every Octave runs fresh, away from the user's home and files; pkg builds
# with four jobs (it reads the count from OMP_NUM_THREADS).
run_octave() {
  (cd "$work/cwd" && HOME="$work/home" OMP_NUM_THREADS=4 \
    "$octave_cli" --norc --no-history --quiet --no-window-system --eval "$1")
}
# pkg's prefix and both its package lists point into the temporary folder,
# and install and uninstall are local ones whoever runs the test: as root,
# pkg would otherwise rewrite the system's global list.
in_prefix="pkg prefix '$work/packages' '$work/packages';
  pkg local_list '$work/octave_packages'; pkg global_list '$work/global_packages';"

tarball=$work/morvik-$version.tar.gz
cmake -DSOURCE_DIR="$source_dir" -DVERSION="$version" -DOUTPUT="$tarball" \
      -P "$source_dir/packaging/make_package.cmake"
run_octave "$in_prefix pkg install -local '$tarball'" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; exit 1; }

expected=$(run_octave "addpath('$build_octave'); addpath('$here'); morvikCallsInHex ()")
actual=$(run_octave "$in_prefix pkg load morvik; addpath('$here');
  assert (strncmp (which ('morvik'), '$work/packages/', numel ('$work/packages/')));
  assert (regexp (which ('morvik'), '\.mex$') > 0);
  morvikCallsInHex ()")
if [ "$expected" != "$actual" ]; then
  echo "the installed package computes other bits than the build tree:"
  diff <(echo "$expected") <(echo "$actual") | head -20
  exit 1
fi

# Every function in the INDEX is there, help and lookfor find morvik, and
# the tests and the demo in the package's files run.
run_octave "$in_prefix pkg load morvik;
  [~, index] = system ('tar xzf ''$tarball'' -O morvik-$version/INDEX');
  names = regexp (index, '(?m)^  (\S+)$', 'tokens');
  assert (numel (names) >= 3);
  for k = 1:numel (names)
    name = names{k}{1};
    assert (any (exist (name) == [2 3]) || ! isempty (meta.class.fromName (name)),
            'missing after pkg load: %s', name);
  end
  [text, format] = get_help_text ('morvik');
  assert (format, 'texinfo');
  assert (! isempty (strfind (text, 'This is morvik $version.')));
  assert (! isempty (strfind (evalc ('lookfor quantiz'), 'morvik')));
  report = evalc ('pkg test morvik');
  assert (! isempty (regexp (report, 'PASS\s+[1-9]')) && ! isempty (regexp (report, 'FAIL\s+0')), report);
  assert (! isempty (strfind (evalc ('demo morvik'), 'difference')));"

run_octave "$in_prefix pkg uninstall -local morvik;
  assert (! any (cellfun (@(p) strcmp (p.name, 'morvik'), pkg ('list'))));"
left=$(find "$work/packages" -mindepth 1 2>/dev/null | head -5)
if [ -n "$left" ]; then
  echo "pkg uninstall morvik left files behind:"
  echo "$left"
  exit 1
fi
echo "package round trip: installed, identical bits, tests passed, uninstalled cleanly"
