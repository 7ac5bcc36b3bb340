// df2: the quantized direct-form II recursion over one column, one overload
// per arithmetic case. y (nSamples outputs) is written, zi (nStates states)
// is updated in place; b, a and x are read only; every quantize call goes to
// the call's roles. Throws filterError when nStates != max(nb, na) or when
// the leading coefficient is zero outside the unit band.
#pragma once

#include <cstdint>

#include "cnumber.h"
#include "number.h"
#include "quantizer_roles.h"

// AllReal
void df2(const quantizerRoles& roles, number* y, number* zi, const number* b, const number* a,
         const number* x, int32_t nb, int32_t na, int32_t nSamples, int32_t nStates);
// AllComplex
void df2(const quantizerRoles& roles, cnumber* y, cnumber* zi, const cnumber* b, const cnumber* a,
         const cnumber* x, int32_t nb, int32_t na, int32_t nSamples, int32_t nStates);
// ComplexCoefficients
void df2(const quantizerRoles& roles, cnumber* y, cnumber* zi, const cnumber* b, const cnumber* a,
         const number* x, int32_t nb, int32_t na, int32_t nSamples, int32_t nStates);
// ComplexInput
void df2(const quantizerRoles& roles, cnumber* y, cnumber* zi, const number* b, const number* a,
         const cnumber* x, int32_t nb, int32_t na, int32_t nSamples, int32_t nStates);
// ComplexStates
void df2(const quantizerRoles& roles, cnumber* y, cnumber* zi, const number* b, const number* a,
         const number* x, int32_t nb, int32_t na, int32_t nSamples, int32_t nStates);
