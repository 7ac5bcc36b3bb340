function lines = formatlines (what, fmts)
  % lines = formatlines (what, fmts): one header line per format of the
  % circuit, e.g. "products: fixed [32 30], round, saturate".
  kinds = {'fixed', 'ufixed'};
  lines = cellfun (@(w, f) sprintf ('%s: %s [%d %d], %s, %s', w, kinds{f.uns + 1}, f.w, f.f, f.round, f.overflow), ...
                   what, fmts, 'UniformOutput', false);
end
