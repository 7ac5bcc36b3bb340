// The commands of __morvik_filter__, the module behind the Octave classes
// morviksection and morvikcascade. Each takes the arguments after the
// command's name and stores its results; errors are filterErrors.
//
//   id = ('create')                        an empty filter object
//   ('addsection', id, b, a, qids)         a section at rest; qids: six ids
//   ('copysection', id, source)            copies of source's sections
//   ('setscale', id, k, g, qid)            scale value k (1..L+1)
//   ('setoutput', id, k, qid)              output quantizer after section k
//   [y, h, c] = ('filter', id, x, qin, inkind, outkind, trace)
//   ('reset', id)                          states at rest, records emptied
//   z = ('states', id, k, kind)            section k's states
//   ('setstates', id, k, z, kind)
//   r = ('records', id)                    per section and role
//   s = ('info', id)
//   ('destroy', id); tf = ('exists', id); n = ('count')
//
// and, with no command name, the short call:
//
//   y = (id, x)      as ('filter', id, x, 0, '', '', false): x and y doubles
//   y = (obj, x)     the same, obj an object whose property id is the id
#pragma once

#include <string>

#include "host_interface.h"

struct filterCommand {
    const char* name;
    int inputs;  // exactly this many after the name
    int outputs; // at most this many
    void (*run)(int nlhs, mxArray* results[], const mxArray* args[]);
};

// The command called name, or nullptr.
const filterCommand* findFilterCommand(const std::string& name);

// The short call: the common filter call with as little work around it as
// it takes (no name to read, no option to parse), for calls on short frames.
void filterShortCall(int nlhs, mxArray* results[], int nrhs, const mxArray* args[]);
