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
## @deftypefn  {} {[@var{y}, @var{zf}] =} morviksos (@var{sos}, @var{g}, @var{x}, @var{zi}, @var{qcoef}, @var{qaux1}, @var{qaux2}, @var{qmult}, @var{qprod}, @var{qsum}, @var{qout}, @var{qgain})
## @deftypefnx {} {[@var{y}, @var{zf}] =} morviksos (@var{sos}, @var{x}, @var{zi}, @var{qcoef}, @var{qaux1}, @var{qaux2}, @var{qmult}, @var{qprod}, @var{qsum}, @var{qout})
## @deftypefnx {} {[@var{y}, @var{history}, @var{counts}] =} morviksos (@dots{})
## Filter @var{x} through a cascade of second-order sections, bit for bit
## as a fixed-point datapath computes it.
##
## Each row of @var{sos} is one section @code{[b0 b1 b2 a0 a1 a2]}, the
## layout that @code{tf2sos} and @code{zp2sos} return; row 1 is the first
## section the signal meets.  The optional overall gain @var{g}, a real
## scalar (as those functions return it), multiplies the input first.
##
## The datapath, per sample:
##
## @enumerate
## @item
## With a gain: the exact product @var{g}·@var{x}, rounded once by
## @var{qgain} (one quantize operation per real value: two for a complex
## sample, real part and imaginary part).
## @item
## Section @var{k}, @var{k} = 1 @dots{} L: the direct-form II section of
## @code{morvik} with @code{b = sos(k,1:3)}, @code{a = sos(k,4:6)} and the
## six quantizers @var{qcoef} @dots{} @var{qsum}, the same for every section
## (one hardware section reused); its output is then quantized by
## @var{qout} before it feeds section @var{k}+1 or, after the last section,
## leaves the cascade as @var{y}.
## @end enumerate
##
## Between the steps the values are held exactly, never rounded to a
## double, so a section output wider than a double is rounded once, by
## @var{qout}.  Wherever the values fit a double the result is exactly that
## of the chain
## @example
## u = quantize (qgain, g .* x);     # with the product formed exactly
## for k = 1:rows (sos)
##   u = quantize (qout, morvik (sos(k,1:3), sos(k,4:6), u, @dots{}));
## end
## @end example
## and the quantizers count the same operations, overflows and values.
## Use a @code{morvikcascade} to keep the states exactly from call to call
## or to give each section its own formats.
##
## @var{x} is a full double array, real or complex: each column an
## independent channel, each row a sample, as for @code{morvik} (all
## dimensions after the first count as columns, so a row vector is that
## many channels of one sample).  @var{y} has the shape of @var{x}.
##
## @var{zi} holds the initial states, three per section as @code{morvik}
## keeps them (the third is shifted along but never read): a 3-by-L matrix
## for one column of @var{x}, a 3-by-L-by-C array for C columns;
## @code{zi(:,k,c)} are the states of section @var{k} for column @var{c}.
## Use @code{zeros (3, L, C)} to start at rest.  In normal mode @var{zf}
## is the final states in the same layout.
##
## Trace mode (exactly three outputs) filters only the first column of
## @var{x}, as @code{morvik} does; the other columns of @var{y} are zero
## and no quantizer sees them.  @var{history} is 3-by-(N+1)-by-L, N being
## the number of samples: @code{history(:,:,k)} is section @var{k}'s state
## history as @code{morvik}'s trace mode returns it (the states on entry,
## then after each sample).  @var{counts} is N-by-L: @code{counts(n,k)} is
## how many overflows the multiplicand, product and sum quantizers met
## while section @var{k} filtered sample @var{n}.  Overflows of @var{qout}
## and @var{qgain} are not in @var{counts}; read them with
## @code{noverflows}, and the values every quantizer was given with
## @code{minlog} and @code{maxlog}.
##
## Every argument is checked before any quantizer is used, so a call that
## fails leaves the quantizers' counts as they were.  The quantizer
## arguments must be @code{quantum.quantizer} objects (or
## @code{quantum.unitquantizer}).
##
## Example: two low-pass biquads and a gain in a 16-bit datapath.
## @example
## @group
## sos = [0.25 0.5 0.25 1 -0.5 0.25; 0.25 0.5 0.25 1 -0.75 0.5];
## qc = quantum.quantizer ("fixed", "round", "saturate", [16 14]);
## qm = quantum.quantizer ("fixed", "round", "saturate", [16 13]);
## qp = quantum.quantizer ("fixed", "round", "saturate", [32 28]);
## qs = quantum.quantizer ("fixed", "round", "saturate", [40 28]);
## qo = quantum.quantizer ("fixed", "round", "saturate", [16 13]);
## qg = quantum.quantizer ("fixed", "round", "saturate", [16 13]);
## x = quantize (qm, 0.5 * sin (2*pi*0.01*(0:199)'));
## [y, zf] = morviksos (quantize (qc, sos), 0.75, x, zeros (3, 2), ...
##                      qc, qc, qc, qm, qp, qs, qo, qg);
## noverflows (qo)     # 0: no section output saturated
## @end group
## @end example
##
## @seealso{morvik, quantum.quantizer}
## @end deftypefn

function [y, zf, counts] = morviksos (sos, varargin)
  if (nargin == 12)
    g = varargin{1};
    args = varargin(2:end);
    names = {'X', 'ZI', 'QCOEF', 'QAUX1', 'QAUX2', 'QMULT', 'QPROD', 'QSUM', ...
             'QOUT', 'QGAIN'};
  elseif (nargin == 10)
    g = [];
    args = varargin;
    names = {'X', 'ZI', 'QCOEF', 'QAUX1', 'QAUX2', 'QMULT', 'QPROD', 'QSUM', ...
             'QOUT'};
  else
    error ('morvik:badArgument', 'morviksos: Incorrect number of inputs: 10 without a gain, 12 with one.');
  endif
  hasGain = (nargin == 12);
  traceMode = (nargout == 3);
  x = args{1};
  zi = args{2};
  section = args(3:8);            # qcoef, qaux1, qaux2, qmult, qprod, qsum
  qout = args{9};

  nSections = checkSos (sos);
  if (hasGain && ! (isa (g, 'double') && isscalar (g) && isreal (g) && ! issparse (g)))
    error ('morvik:badArgument', ...
           'morviksos: G must be a real scalar double (fold a complex gain into the first section).');
  endif
  if (! (isa (x, 'double') && ! issparse (x)) || ! (isa (zi, 'double') && ! issparse (zi)))
    error ('morvik:badArgument', 'morviksos: X and ZI must be full double arrays.');
  endif
  nColumns = prod (size (x)(2:end));
  wanted = [3, nSections, nColumns];
  if (nColumns == 1)
    wanted = wanted(1:2);        # Octave drops a trailing singleton dimension
  endif
  if (! isequal (size (zi), wanted))
    error ('morvik:badArgument', ...
           'morviksos: ZI must be 3-by-L-by-C (L sections, C columns of X; 3-by-L for one column): expected %s, got %s.', ...
           sizeText (wanted), sizeText (size (zi)));
  endif
  for k = 3:numel (args)
    checkQuantizer (args{k}, names{k});
  endfor
  if (traceMode && nColumns == 0)
    error ('morvik:badArgument', 'morviksos: Trace mode needs at least one column of X.');
  endif

  ## The cascade's native object (the one behind morvikcascade), made for
  ## this call from the arguments checked above; it holds every interstage
  ## value exactly.
  try
    id = __morvik_filter__ ('create');
    cleanup = onCleanup (@() __morvik_filter__ ('destroy', id));
    ids = cellfun (@(q) q.id, section);
    for k = 1:nSections
      __morvik_filter__ ('addsection', id, sos(k,1:3), sos(k,4:6), ids);
      __morvik_filter__ ('setoutput', id, k, qout.id);
      __morvik_filter__ ('setstates', id, k, reshape (zi(:,k,:), 3, nColumns), '');
    endfor
    if (hasGain)
      __morvik_filter__ ('setscale', id, 1, g, args{10}.id);
    endif
    if (traceMode)
      [y, history, counts] = __morvik_filter__ ('filter', id, x, 0, '', '', true);
      zf = cat (3, history{:});
      if (any (cellfun (@iscomplex, history)))
        zf = complex (zf);
      endif
    else
      y = __morvik_filter__ ('filter', id, x, 0, '', '', false);
      zf = zeros (3, nSections, nColumns);
      complexStates = false;
      for k = 1:nSections
        zk = __morvik_filter__ ('states', id, k, 'double');
        zf(:,k,:) = reshape (zk, 3, 1, nColumns);
        complexStates = complexStates || iscomplex (zk);
      endfor
      if (complexStates)
        zf = complex (zf);    # an assignment narrows an all-real complex array
      endif
    endif
  catch err
    ## The module's errors keep their identifier (morvik:filterObject).
    identifier = err.identifier;
    if (isempty (identifier))
      identifier = 'morvik:filterObject';
    endif
    error (identifier, 'morviksos: %s', regexprep (err.message, '^__morvik_filter__: ', ''));
  end_try_catch
endfunction

function nSections = checkSos (sos)
  if (! (isa (sos, 'double') && ismatrix (sos) && ! issparse (sos) ...
         && columns (sos) == 6 && rows (sos) >= 1))
    error ('morvik:badArgument', ...
           'morviksos: SOS must be an L-by-6 full double matrix, one row [b0 b1 b2 a0 a1 a2] per section (L >= 1); got a %s %s.', ...
           sizeText (size (sos)), class (sos));
  endif
  zeroLead = find (sos(:,4) == 0, 1);
  if (! isempty (zeroLead))
    error ('morvik:badArgument', ...
           'morviksos: a0 = 0 in row %d of SOS: the leading denominator coefficient must not be zero.', ...
           zeroLead);
  endif
  nSections = rows (sos);
endfunction

function checkQuantizer (q, name)
  if (! isa (q, 'quantum.quantizer'))
    error ('morvik:badQuantizer', 'morviksos: %s must be a quantum.quantizer, not a %s.', name, class (q));
  endif
  try
    wordlength (q);
  catch
    error ('morvik:badQuantizer', 'morviksos: %s is no longer valid (its quantizer was deleted).', name);
  end_try_catch
endfunction

function s = sizeText (sz)
  s = strjoin (arrayfun (@num2str, sz, 'UniformOutput', false), '-by-');
endfunction

%!shared sos, q
%! sos = [1 0.5 0.25 1 -0.5 0.25; 0.5 0 -0.5 1 0 0.5];
%! q = quantum.quantizer ('fixed', 'floor', 'saturate', [16 8]);

## With 16-bit quantizers that hold every value, the cascade is the two
## sections one after the other.
%!test
%! x = [1; 2; 0; -1; 0.5];
%! [y1, z1] = morvik (sos(1,1:3), sos(1,4:6), x, zeros (3, 1), q, q, q, q, q, q);
%! [y2, z2] = morvik (sos(2,1:3), sos(2,4:6), y1, zeros (3, 1), q, q, q, q, q, q);
%! [y, zf] = morviksos (sos, x, zeros (3, 2), q, q, q, q, q, q, q);
%! assert (y, y2);
%! assert (zf, [z1 z2]);

## The gain multiplies the input before the first section.
%!test
%! x = [1; 2; 0; -1; 0.5];
%! assert (morviksos (sos, 0.5, x, zeros (3, 2), q, q, q, q, q, q, q, q), ...
%!         morviksos (sos, 0.5 * x, zeros (3, 2), q, q, q, q, q, q, q));

## Trace mode: history per section, counts per sample and section.
%!test
%! [y, h, c] = morviksos (sos, [1 9; 2 9; 3 9], zeros (3, 2, 2), q, q, q, q, q, q, q);
%! assert (size (h), [3 4 2]);
%! assert (size (c), [3 2]);
%! assert (y(:,2), zeros (3, 1));

%!error <a0 = 0 in row 2> morviksos ([1 0 0 1 0 0; 1 0 0 0 1 0], 1, zeros (3, 2), q, q, q, q, q, q, q)
%!error <ZI must be 3-by-L-by-C> morviksos (sos, [1; 2], zeros (3, 1), q, q, q, q, q, q, q)

%!demo
%! ## Two low-pass biquads with a gain and 12-bit signals: the sections' own
%! ## sums hold, but the cascade's output (DC gain 16 in the second section)
%! ## saturates at the 12-bit interstage format, range [-4, 4).
%! sos = [1 2 1 1 -1.2 0.5; 1 2 1 1 -1.5 0.75];
%! qc = quantum.quantizer ('fixed', 'round', 'saturate', [16 14]);
%! qm = quantum.quantizer ('fixed', 'round', 'saturate', [12 9]);
%! qp = quantum.quantizer ('fixed', 'round', 'saturate', [24 20]);
%! qs = quantum.quantizer ('fixed', 'round', 'saturate', [28 20]);
%! qo = quantum.quantizer ('fixed', 'round', 'saturate', [12 9]);
%! qg = quantum.quantizer ('fixed', 'round', 'saturate', [12 11]);
%! x = quantize (qg, 0.9 * sin (2*pi*0.005*(0:99)'));
%! [y, history, counts] = morviksos (quantize (qc, sos), 0.0625, x, zeros (3, 2), ...
%!                                   qc, qc, qc, qm, qp, qs, qo, qg);
%! overflowsPerSection = sum (counts)   # in the sections' quantizers
%! outputOverflows = noverflows (qo)     # at the section outputs
%! outputLog = [minlog(qo) maxlog(qo)]   # what the section outputs reached
%! samples = [x(1:10:end), y(1:10:end)]
