% Random complex filters through morvik in each of the four complex cases,
% compared bit for bit with the plain-Octave reference model, which keeps
% real and imaginary parts as separate doubles and follows the quantized
% complex operations step by step: outputs, final states, trace-mode
% histories and per-sample counts, and the counts each run leaves in the
% quantizers.
%
% The leading coefficients that divide are chosen so that their
% reciprocals are exact in double: a real a0 is divided through the
% unquantized reciprocal 1/a0 and a complex one through (re/m, -im/m) with
% m = re^2 + im^2, and the model forms those in double where morvik keeps
% more bits. A signed power of two, 1+1i, -0.5i and the like have exact
% reciprocals, so both agree; 3 or 1+0.5i would not.

## Leading coefficients, cycling with k: the unit band first (1 and
## 1 +- eps, which divide by nothing), then leads with exact reciprocals.
%!function a0 = realLead (k, e)
%!  leads = [1, 1 + e, 1 - e, 2, 0.5, -1, -0.25, 4];
%!  a0 = leads(mod (k - 1, numel (leads)) + 1);
%!endfunction

%!function a0 = complexLead (k, e)
%!  leads = [1, 1 + e, 1 - e, 1+1i, 1-1i, 2, -0.5i, 0.5+0.5i, -2+2i, -1, 0.25i];
%!  a0 = leads(mod (k - 1, numel (leads)) + 1);
%!endfunction

%!function v = randomComplex (sz, fractionBits, magnitude)
%!  v = complex (randomDyadic (sz, fractionBits, magnitude), ...
%!               randomDyadic (sz, fractionBits, magnitude));
%!endfunction

## Random filters of orders 0 to 4 in one complex case, for every round
## mode and both overflow modes. Where the case allows, b or a alone may be
## complex and zi may be real. Returns the overflows seen.
%!function overflows = randomFilters (whichCase, seed)
%!  rand ('state', seed);
%!  roundModes = {'ceil', 'convergent', 'fix', 'floor', 'nearest', 'round'};
%!  overflowModes = {'saturate', 'wrap'};
%!  overflows = 0;
%!  k = 0;
%!  for o = 1:2
%!    for r = 1:numel (roundModes)
%!      for repeat = 1:2
%!        k += 1;
%!        q = randomDatapath (roundModes{r}, overflowModes{o});
%!        e = eps (q.c);
%!        nb = randi ([1 5]);  na = randi ([1 5]);
%!        nSamples = randi ([1 12]);  nColumns = randi ([1 2]);
%!        nStates = max (nb, na);
%!        b = randomDyadic (nb, 12, 2);
%!        a = [realLead(k, e); randomDyadic(na - 1, 12, 2)];
%!        x = randomDyadic ([nSamples nColumns], 10, 8);
%!        zi = randomDyadic ([nStates nColumns], 10, 4);
%!        coefficientsComplex = any (strcmp (whichCase, {'AllComplex', 'ComplexCoefficients'}));
%!        if (coefficientsComplex)
%!          switch (mod (k, 3))
%!            case 0   # both complex
%!              b = randomComplex (nb, 12, 2);
%!              a = [complexLead(k, e); randomComplex(na - 1, 12, 2)];
%!            case 1   # only a complex
%!              a = [complexLead(k, e); randomComplex(na - 1, 12, 2)];
%!            case 2   # only b complex, a real
%!              b = randomComplex (nb, 12, 2);
%!          end
%!          a = complex (real (a), imag (a));
%!          if (mod (k, 3) == 2)
%!            a = real (a);
%!          end
%!        end
%!        if (any (strcmp (whichCase, {'AllComplex', 'ComplexInput'})))
%!          x = randomComplex ([nSamples nColumns], 10, 8);
%!        end
%!        if (strcmp (whichCase, 'ComplexStates') || mod (k, 2) == 0)
%!          zi = randomComplex ([nStates nColumns], 10, 4);
%!          if (mod (k, 4) == 0)
%!            zi = complex (real (zi), 0);   # complex, all imaginary parts 0
%!          end
%!        end
%!        label = sprintf ('%s %s/%s filter %d (nb %d, na %d, a0 %s)', whichCase, ...
%!                         roundModes{r}, overflowModes{o}, k, nb, na, num2str (a(1)));
%!        overflows += checkAgainstReference (b, a, x, zi, q, label);
%!      end
%!    end
%!  end
%!endfunction

%!test
%! assert (randomFilters ('AllComplex', 11) > 0);

%!test
%! assert (randomFilters ('ComplexCoefficients', 22) > 0);

%!test
%! assert (randomFilters ('ComplexInput', 33) > 0);

%!test
%! assert (randomFilters ('ComplexStates', 44) > 0);
