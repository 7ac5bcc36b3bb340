// Working arrays of numbers to and from a format's codes as Octave holds
// them: integer arrays (words up to 64 bits: doubles up to 53, int64 for
// fixed and uint64 otherwise beyond), or hex or binary digit rows, one row
// per value in column-major order, as the quantizers' num2int, num2hex and
// num2bin give them. Exact at any word length; every refusal is a
// filterError naming what was converted, the first offending element and
// why.
#pragma once

#include <cstdint>
#include <string>

#include "format_codes.h"
#include "host_interface.h"
#include "working_array.h"

enum class codeKind { integer, hex, binary };

// "int", "hex" or "bin"; filterError otherwise.
codeKind codeKindNamed(const std::string& name);

// The values of count codes: a real numeric array of count whole numbers,
// or a char matrix of count rows.
numberArray valuesOfCodes(formatCodes& codes, const mxArray* source, codeKind kind, int32_t count,
                          const std::string& what);

// The codes of the values, in dims's shape for integer codes.
mxArray* codesOfValues(formatCodes& codes, const numberArray& values, codeKind kind, int ndims,
                       const mwSize* dims, const std::string& what);
