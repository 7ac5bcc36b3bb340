function [status, out] = runtool (fn, folder, program, args)
  % [status, out] = runtool (fn, folder, program, args): runs program with
  % the arguments args (a cell array of strings) in folder for function fn;
  % returns its exit status (-1 when it did not exit normally) and what it
  % printed, standard output and standard error together.
  %
  % No argument is parsed by a shell. popen2 starts /bin/sh itself (no
  % command line) with a fixed script that changes into the folder, joins
  % standard error to standard output and replaces itself by the program;
  % the folder, the program and its arguments reach the script as
  % positional parameters, which it passes on as they are. (popen2's third argument makes its pipes
  % blocking, so that the output is read to its end before the wait.)
  script = 'cd -- "$1" && shift && exec "$@" 2>&1';
  [in, from, pid] = popen2 ('/bin/sh', [{'-c', script, 'sh', folder, program}, args(:)'], true);
  if (pid < 0)
    error ('morvik:rtl', '%s: cannot start %s', fn, program);
  end
  fclose (in);
  out = fread (from, Inf, 'uint8=>char')';
  fclose (from);
  [~, state] = waitpid (pid);
  if (WIFEXITED (state))
    status = WEXITSTATUS (state);
  else
    status = -1;
  end
end
