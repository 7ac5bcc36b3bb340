#!/bin/sh
# Instructions that morvik's own code executes per call of the reference
# biquad on a 16-sample frame (one column, [y, zf] = morvik (...)), counted
# by callgrind inside mexFunction only, so that the interpreter's work
# around the call is left out. The count is the total over 200 calls,
# divided by 200, after 20 calls outside the count warm every cache.
#
#   bench/call_instructions.sh build/octave [samples]
set -e
folder=$(cd "${1:-build/octave}" && pwd)
samples=${2:-16}
out=$(mktemp -d)
script="$out/calls.m"
cat > "$script" <<EOF
addpath ('$folder');
fx = @(w) quantum.quantizer ('fixed', 'nearest', 'saturate', w);
qc = fx ([16 14]);  qm = fx ([16 15]);  qp = fx ([32 30]);  qs = fx ([40 30]);
n = (0:$samples - 1)';
x = 0.5 * sin (0.01 * n) + 0.25 * sin (0.37 * n);
b = [1/16 1/8 1/16];  a = [1 -1.25 0.5];  zi = zeros (3, 1);
for k = 1:20, [y, zf] = morvik (b, a, x, zi, qc, qc, qc, qm, qp, qs); end
for k = 1:200, [y, zf] = morvik (b, a, x, zi, qc, qc, qc, qm, qp, qs); end
EOF
# Only the 200 counted calls: collection is on inside mexFunction, and the
# 20 warm-up calls are subtracted by running both counts.
valgrind --tool=callgrind --toggle-collect=mexFunction --callgrind-out-file="$out/cg.out" \
  octave-cli --norc --no-history --quiet --no-window-system "$script" > /dev/null 2>&1
total=$(callgrind_annotate "$out/cg.out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
sed -i 's/^for k = 1:200.*$//' "$script"
valgrind --tool=callgrind --toggle-collect=mexFunction --callgrind-out-file="$out/cg20.out" \
  octave-cli --norc --no-history --quiet --no-window-system "$script" > /dev/null 2>&1
warm=$(callgrind_annotate "$out/cg20.out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
echo "instructions per $samples-sample call: $(( (total - warm) / 200 ))"
rm -rf "$out"
