// df2: the quantized direct-form II recursion over one column, one overload
// per arithmetic case. y (nSamples outputs) is written, zi (nStates states)
// is updated in place; b, a and x are read only. Throws filterError when
// nStates != max(nb, na) or when the leading coefficient is zero outside the
// unit band.
#pragma once

#include <cstdint>

#include "cnumber.h"
#include "number.h"

// AllReal
void df2(number* y, number* zi, const number* b, const number* a, const number* x, int32_t nb,
         int32_t na, int32_t nSamples, int32_t nStates);
// AllComplex
void df2(cnumber* y, cnumber* zi, const cnumber* b, const cnumber* a, const cnumber* x, int32_t nb,
         int32_t na, int32_t nSamples, int32_t nStates);
// ComplexCoefficients
void df2(cnumber* y, cnumber* zi, const cnumber* b, const cnumber* a, const number* x, int32_t nb,
         int32_t na, int32_t nSamples, int32_t nStates);
// ComplexInput
void df2(cnumber* y, cnumber* zi, const number* b, const number* a, const cnumber* x, int32_t nb,
         int32_t na, int32_t nSamples, int32_t nStates);
// ComplexStates
void df2(cnumber* y, cnumber* zi, const number* b, const number* a, const number* x, int32_t nb,
         int32_t na, int32_t nSamples, int32_t nStates);
