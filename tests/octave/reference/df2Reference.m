## Copyright (C) 2026 The morvik developers
##
## This program is free software: you can redistribute it and/or modify
## it under the terms of the GNU General Public License as published by
## the Free Software Foundation, either version 3 of the License, or
## (at your option) any later version.
##
## This program is distributed in the hope that it will be useful,
## but WITHOUT ANY WARRANTY; without even the implied warranty of
## MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.  See the
## GNU General Public License for more details.
##
## You should have received a copy of the GNU General Public License
## along with this program; see the file COPYING.  If not, see
## <https://www.gnu.org/licenses/>.

## -*- texinfo -*-
## @deftypefn  {} {[@var{y}, @var{zf}] =} df2Reference (@var{b}, @var{a}, @var{x}, @var{zi}, @var{qc}, @var{qm}, @var{qp}, @var{qs}, false)
## @deftypefnx {} {[@var{y}, @var{history}, @var{counts}] =} df2Reference (@var{b}, @var{a}, @var{x}, @var{zi}, @var{qc}, @var{qm}, @var{qp}, @var{qs}, true)
## A plain-Octave model of
## @code{morvik (@var{b}, @var{a}, @var{x}, @var{zi}, @var{qc}, @var{aux1}, @var{aux2}, @var{qm}, @var{qp}, @var{qs})}
## for formats small enough that double arithmetic is exact.  It selects
## the arithmetic case from the complexity of @var{b}, @var{a}, @var{x} and
## @var{zi} as @code{morvik} does, filters every column of @var{x} (the
## columns are all dimensions after the first) and returns @var{y} in
## @var{x}'s shape and the final states, complex in every case but the
## all-real one.
##
## With @var{trace} true it filters only the first column, one sample at a
## time, and returns @var{y} (zero in the other columns), the state history
## of that column (nStates by nSamples+1: the states on entry, then after
## each sample) and per sample the advance of
## @code{noverflows (@var{qm}) + noverflows (@var{qp}) + noverflows (@var{qs})}.
##
## The quantizers' counts advance as @code{morvik}'s calls would advance
## them.
## @end deftypefn

function [y, states, counts] = df2Reference (b, a, x, zi, qc, qm, qp, qs, trace)

  ## Complexity is taken from the arguments as given: Octave drops a zero
  ## imaginary part from the result of reshape and of indexing.
  coefComplex = iscomplex (b) || iscomplex (a);
  inputComplex = iscomplex (x);
  allReal = ! (coefComplex || inputComplex || iscomplex (zi));
  xSize = size (x);
  nSamples = xSize(1);
  nColumns = prod (xSize(2:end));
  nStates = rows (zi);
  x = reshape (x, nSamples, nColumns);
  zi = reshape (zi, nStates, nColumns);

  if (allReal)
    b = b(:);  a = a(:);
    kernel = @(xcol, z) refDf2Real (b, a, xcol, z, qc, qm, qp, qs);
    xColumn = @(c, n) x(n, c);
    z = zi;
  else
    b = parts (b(:), coefComplex);
    a = parts (a(:), coefComplex);
    kernel = @(xcol, z) refDf2Complex (b, a, xcol, z, qc, qm, qp, qs);
    if (inputComplex)
      xColumn = @(c, n) [real(x(n, c)), imag(x(n, c))];
    else
      xColumn = @(c, n) x(n, c);
    endif
    z = zeros (nStates, nColumns, 2);
    z(:, :, 1) = real (zi);
    z(:, :, 2) = imag (zi);
  endif

  yParts = zeros (nSamples, nColumns, 1 + ! allReal);
  counts = [];
  if (! trace)
    for c = 1:nColumns
      [yc, zc] = kernel (xColumn (c, 1:nSamples), squeeze2 (z(:, c, :)));
      yParts(:, c, :) = reshape (yc, nSamples, 1, []);
      z(:, c, :) = reshape (zc, nStates, 1, []);
    endfor
    states = joinParts (z, allReal, [nStates nColumns]);
  else
    zc = squeeze2 (z(:, 1, :));
    history = zeros (nStates, nSamples + 1, 1 + ! allReal);
    history(:, 1, :) = reshape (zc, nStates, 1, []);
    counts = zeros (nSamples, 1);
    for n = 1:nSamples
      before = noverflows (qs) + noverflows (qp) + noverflows (qm);
      [yn, zc] = kernel (xColumn (1, n), zc);
      counts(n) = noverflows (qs) + noverflows (qp) + noverflows (qm) - before;
      yParts(n, 1, :) = reshape (yn, 1, 1, []);
      history(:, n + 1, :) = reshape (zc, nStates, 1, []);
    endfor
    states = joinParts (history, allReal, [nStates nSamples+1]);
  endif
  y = joinParts (yParts, allReal, xSize);
endfunction

function p = parts (v, isComplex)
  ## Real and imaginary parts side by side when complex, the values alone
  ## otherwise.
  if (isComplex)
    p = [real(v), imag(v)];
  else
    p = real (v);
  endif
endfunction

function m = squeeze2 (v)
  ## An nStates-by-1-by-k slice as an nStates-by-k matrix.
  m = reshape (v, rows (v), []);
endfunction

function c = joinParts (p, allReal, sz)
  ## A real array of size sz, or a complex one from the parts along the
  ## third dimension, complex even when every imaginary part is zero (so
  ## the parts are reshaped before they are joined).
  if (allReal)
    c = reshape (p, sz);
  else
    c = complex (reshape (p(:, :, 1), sz), reshape (p(:, :, 2), sz));
  endif
endfunction
