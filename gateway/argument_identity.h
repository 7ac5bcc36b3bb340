// Which arguments of a call carry the same Octave value. Octave hands a
// module a host array of its own for every argument, even when one variable
// is passed twice; the value inside is shared, and so is the handle object
// that two variables, a cell's element or a struct's field may name. The
// gateway binds such arguments once.
//
// Octave's C++ types and mex.h cannot meet in one file, so host arrays are
// void* here.
#pragma once

// An identity of the value argument carries: equal for two arguments that
// carry one value. It is only ever compared, never read through.
const void* valueIdentity(const void* argument);
