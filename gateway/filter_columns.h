// filterColumns: runs the case's df2 kernel over the columns of x and
// delivers the second output and, in trace mode, the third. One overload per
// arithmetic case; all share one implementation.
//
// Normal mode (trace false): every column is filtered; the final states, an
// nStates-by-nColumns matrix, are stored into *secondOutput, and are not
// built at all when secondOutput is null (fewer than two outputs requested).
// Trace mode: the first column is filtered one sample at a time; *thirdOutput
// receives, per sample, the advance of the multiplicand, product and sum
// quantizers' event counts, and *secondOutput the column's state history,
// nStates-by-(nSamples + 1). Other columns of y keep their zeros.
//
// The caller guarantees nColumns >= 1 in trace mode and that every count,
// (nSamples + 1)·nStates included, fits int32. The roles are the call's.
// Returns how many threads filtered the columns (column_threads.h).
#pragma once

#include <cstdint>

#include "host_interface.h"
#include "quantizer_roles.h"
#include "working_array.h"

// AllReal
int32_t filterColumns(const quantizerRoles& roles, numberArray& y, numberArray& zi,
                      const numberArray& b, const numberArray& a, const numberArray& x, int32_t nb,
                      int32_t na, int32_t nSamples, int32_t nStates, int32_t nColumns, bool trace,
                      mxArray** thirdOutput, mxArray** secondOutput);
// AllComplex
int32_t filterColumns(const quantizerRoles& roles, cnumberArray& y, cnumberArray& zi,
                      const cnumberArray& b, const cnumberArray& a, const cnumberArray& x,
                      int32_t nb, int32_t na, int32_t nSamples, int32_t nStates, int32_t nColumns,
                      bool trace, mxArray** thirdOutput, mxArray** secondOutput);
// ComplexCoefficients
int32_t filterColumns(const quantizerRoles& roles, cnumberArray& y, cnumberArray& zi,
                      const cnumberArray& b, const cnumberArray& a, const numberArray& x,
                      int32_t nb, int32_t na, int32_t nSamples, int32_t nStates, int32_t nColumns,
                      bool trace, mxArray** thirdOutput, mxArray** secondOutput);
// ComplexInput
int32_t filterColumns(const quantizerRoles& roles, cnumberArray& y, cnumberArray& zi,
                      const numberArray& b, const numberArray& a, const cnumberArray& x, int32_t nb,
                      int32_t na, int32_t nSamples, int32_t nStates, int32_t nColumns, bool trace,
                      mxArray** thirdOutput, mxArray** secondOutput);
// ComplexStates
int32_t filterColumns(const quantizerRoles& roles, cnumberArray& y, cnumberArray& zi,
                      const numberArray& b, const numberArray& a, const numberArray& x, int32_t nb,
                      int32_t na, int32_t nSamples, int32_t nStates, int32_t nColumns, bool trace,
                      mxArray** thirdOutput, mxArray** secondOutput);
