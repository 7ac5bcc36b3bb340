% Differential test of how a quantizer's constructor reads its settings: the
% quantizer bridge reads the common forms itself, in one round trip, and
% leaves every other form (and the settings it refuses) to the class's own
% parser. The same random settings go to quantum.quantizer and to
% referenceQuantizer, a subclass that the bridge does not know, so that the
% class's parser always reads its calls; what each makes (settings, step,
% range, a quantized value's bits) or the error each raises must agree
% exactly. Every call also asserts which reader served it: the bridge's
% command 'new', given a deleted quantizer, says whether it reads the
% settings itself. The settings mix names in any case, formats of every
% size, name/value pairs, values the native side refuses, and forms that
% only the class's parser reads (integer formats, names that are empty or
% not printable, a trailing option name, cells, logicals).

%!function token = plainToken ()
%!  % One setting, or one name/value pair, in a form the bridge reads.
%!  names = {{'fixed', 'ufixed', 'float', 'single', 'double', 'none'}, ...
%!           {'ceil', 'convergent', 'fix', 'floor', 'nearest', 'round'}, ...
%!           {'saturate', 'wrap'}};
%!  options = {'Mode', 'RoundMode', 'OverflowMode', 'Format'};
%!  switch (randi (4))
%!    case {1, 2}
%!      group = names{randi (3)};
%!      token = {anyCase(group{randi (numel (group))})};
%!    case 3
%!      token = {randomFormat()};
%!    otherwise
%!      k = randi (4);
%!      if (k == 4)
%!        value = randomFormat ();
%!      elseif (rand () < 0.8)
%!        group = names{k};
%!        value = anyCase (group{randi (numel (group))});
%!      else
%!        value = {'fixd', 'up', 'clip', 'Wrap '}{randi (4)};
%!      endif
%!      token = {anyCase(options{k}), value};
%!  endswitch
%!endfunction

%!function token = oddToken ()
%!  % A setting in a form that only the class's parser reads: half of them
%!  % accepted (formats of other numeric classes, an empty overflow mode,
%!  % which takes the default), half refused.
%!  formats = {int16([16 15]), single([8 4]), uint8([12 11]), int8([6 -2])};
%!  refused = {'', char([102 105 0]), {'fixed'}, true, [16 15i], sparse([16 15]), ...
%!             char([102 200]), 'fixed ', ['fixed'; 'round'], 'Bogus', char(zeros(0, 5))};
%!  switch (randi (6))
%!    case 1
%!      token = formats(randi (numel (formats)));
%!    case 2
%!      token = {anyCase('Format'), formats{randi (numel (formats))}};
%!    case 3
%!      token = {anyCase('OverflowMode'), char(zeros(1, 0))};
%!    case 4
%!      token = {anyCase({'Mode', 'RoundMode', 'OverflowMode'}{randi (3)}), ...
%!               {3, '', true, {'round'}}{randi (4)}};
%!    case 5
%!      token = {anyCase('Format'), {'wide', '', true, {16}}{randi (4)}};
%!    otherwise
%!      token = refused(randi (numel (refused)));
%!  endswitch
%!endfunction

%!function text = anyCase (text)
%!  upper = rand (size (text)) < 0.3;
%!  text(upper) = toupper (text(upper));
%!endfunction

%!function f = randomFormat ()
%!  switch (randi (8))
%!    case {1, 2, 3}
%!      f = [randi([1 70]), randi([-10 70])];
%!    case {4, 5}
%!      f = [randi([4 70]), randi([2 12])];
%!    case 6
%!      f = {[], [16; 15], 16, [16 15 1]}{randi (4)};
%!    case 7
%!      f = {[16 14.5], [-3 2], [0 0], [NaN 4], [1e6 3]}{randi (5)};
%!    otherwise
%!      f = [16 15];
%!  endswitch
%!endfunction

%!function out = outcome (make, args)
%!  % What a constructor makes of args, its class's name taken out of any
%!  % message.
%!  try
%!    q = make (args{:});
%!    out = described (q);
%!    delete (q);
%!  catch err
%!    out = {err.identifier, strrep(err.message, func2str (make), 'CLASS')};
%!  end_try_catch
%!endfunction

%!function d = described (q)
%!  % Everything that tells two quantizers' formats apart.
%!  d = {q.Mode, q.RoundMode, q.OverflowMode, q.Format, num2hex(eps (q)), ...
%!       num2hex(range (q)), num2hex(quantize (q, [1 - 2^-40, -0.3, 1e5]))};
%!endfunction

%!function served = servedByBridge (fast, args)
%!  % Whether the bridge reads args itself, asked of a deleted quantizer of
%!  % the fast class, which takes the new quantizer when it does.
%!  probe = fast ();
%!  delete (probe);
%!  served = __quantum_bridge__ ('new', probe, args);
%!  if (served)
%!    assert (described (probe), described (fast (args{:})));
%!    delete (probe);
%!  endif
%!endfunction

%!function checkClass (fast, reference, cases)
%!  rand ('seed', 19);
%!  counts = zeros (1, 3);   % served by the bridge, by the parser, errors
%!  for c = 1:cases
%!    args = {};
%!    odd = false;
%!    for k = 1:randi ([0 5])
%!      if (rand () < 0.2)
%!        args = [args, oddToken()];
%!        odd = true;
%!      else
%!        args = [args, plainToken()];
%!      endif
%!    endfor
%!    if (rand () < 0.05)
%!      args{end + 1} = anyCase ('Format');   % an option without its value
%!      odd = true;
%!    endif
%!    expected = outcome (reference, args);
%!    got = outcome (fast, args);
%!    shown = disp (args);
%!    assert (isequal (got, expected), 'differs for %s: %s against %s', shown, disp (got), disp (expected));
%!    made = numel (expected) > 2;
%!    served = servedByBridge (fast, args);
%!    assert (served == (made && ! odd), 'served by the bridge: %d for %s', served, shown);
%!    counts += [served, made && ! served, ! made];
%!  endfor
%!  % Each way is taken often.
%!  assert (all (counts > cases / 20), mat2str (counts));
%!endfunction

%!test
%! checkClass (@quantum.quantizer, @referenceQuantizer, 500);

%!test
%! % The unit variant: the same readings, and a value within eps of 1 is 1.
%! checkClass (@quantum.unitquantizer, @referenceUnitQuantizer, 150);
%! assert (quantize (quantum.unitquantizer ('round', [16 15]), 1 - 2^-20), 1);
%! assert (quantize (referenceUnitQuantizer ('round', [16 15]), 1 - 2^-20), 1);

%!test
%! % A subclass's quantizer works through the same methods; the bridge
%! % refuses to give a new quantizer to an object that holds a live one.
%! q = referenceQuantizer ('fixed', 'round', [8 4]);
%! assert ([quantize(q, 0.3), noperations(q)], [5 / 16, 1]);
%! assert (num2hex (q, 5 / 16), '05');
%! fail ('__quantum_bridge__ (''new'', q, {})', 'holds a live quantizer');
%! assert (q.Format, [8 4]);
%! delete (q);
%! fail ('quantize (q, 1)', 'referenceQuantizer: this quantizer object is no longer valid');
