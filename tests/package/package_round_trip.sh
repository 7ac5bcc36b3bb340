#!/usr/bin/env bash
# The package round trip, as a user makes it: pack morvik-<version>.tar.gz,
# pkg install it into a temporary prefix (the build shows its progress and
# compiles no test), load it in a fresh Octave, compare a set of calls bit
# for bit with the build tree's, run its tests, its demo and an example it
# ships, then pkg uninstall it and find nothing left. Each step's time is
# printed as it ends.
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

# step NAME: ends the step that began at the last call (or at the start),
# printing its time, and starts the next. Times in microseconds, from bash.
microseconds() { echo "${EPOCHREALTIME/[.,]/}"; }
seconds() { printf '%d.%d s' $(($1 / 1000000)) $(($1 % 1000000 / 100000)); }
started=$(microseconds) begun=$started
step() {
  local now
  now=$(microseconds)
  printf '%-42s %s\n' "$1" "$(seconds $((now - begun)))"
  begun=$now
}

tarball=$work/morvik-$version.tar.gz
cmake -DSOURCE_DIR="$source_dir" -DVERSION="$version" -DOUTPUT="$tarball" \
      -P "$source_dir/packaging/make_package.cmake"
step "packed"
run_octave "$in_prefix pkg install -local '$tarball'" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; exit 1; }
step "installed (pkg install)"
# What pkg install showed: the build's steps and the compiler's progress,
# and no unit test or benchmark among what it compiled.
for shown in 'morvik: compiling with 4 jobs' 'Building CXX object fixed_datapath/' 'Built target morvik$'; do
  grep -q "$shown" "$work/install.log" ||
    { echo "pkg install did not show '$shown':"; cat "$work/install.log"; exit 1; }
done
if grep -E 'Built target .*(_tests|bench)' "$work/install.log"; then
  echo "pkg install compiled tests or benchmarks"
  exit 1
fi
# pkg indexes every folder of the package for lookfor, the examples' too,
# and warns of a file there named like one of Octave's functions.
if grep -B1 -A1 'shadows' "$work/install.log"; then
  echo "pkg install warned of a shadowed function"
  exit 1
fi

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
step "same bits as the build tree"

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
  assert (! isempty (strfind (evalc ('demo morvik'), 'difference')));
  examples = fullfile (pkg ('list', 'morvik'){1}.dir, 'examples');
  shipped = dir (fullfile (examples, '*.m'));
  assert (sort ({shipped.name}), sort ({$(cd "$source_dir/examples" && printf "'%s' " *.m)}));
  assert (! isempty (strfind (evalc ('run (fullfile (examples, ''quantizer_demo.m''))'), 'overflows')));"
step "tests, demo and an example of the package"

run_octave "$in_prefix pkg uninstall -local morvik;
  assert (! any (cellfun (@(p) strcmp (p.name, 'morvik'), pkg ('list'))));"
left=$(find "$work/packages" -mindepth 1 2>/dev/null | head -5)
if [ -n "$left" ]; then
  echo "pkg uninstall morvik left files behind:"
  echo "$left"
  exit 1
fi
step "uninstalled"
echo "package round trip: installed, identical bits, tests passed, uninstalled cleanly" \
     "in $(seconds $(($(microseconds) - started)))"
