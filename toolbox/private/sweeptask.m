## results = sweeptask (file, id, indices): one parcellfun task of a sweep:
## the figures of the candidates indices of the sweep problem in file, or,
## when they fail, a struct whose field failure holds the error's message
## as the serial run gives it (parcellfun's own error handler is handed a
## message that can be another, earlier one).
##
## The sweep writes its problem (design, test signal, ideal output and
## every candidate) once into file; each task carries only its indices,
## so parcellfun's pipe does not carry a copy of the signals per task. A
## worker process runs several tasks of a sweep, so it reads the file at
## its first task and keeps the problem for the next ones, as long as they
## belong to the same sweep (id, which the sweep makes new each time).
function results = sweeptask (file, id, indices)
  persistent problem
  try
    if (isempty (problem) || ! strcmp (problem.id, id))
      problem = [];
      problem = load (file);
      if (! strcmp (problem.id, id))
        error ('morviksweep: %s holds another sweep than the task''s.', file);
      end
    end
    results = sweepchunk (problem, problem.candidates(indices), indices);
  catch err
    results = struct ('failure', err.message);
  end
end
