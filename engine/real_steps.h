// The quantized real steps from which the real kernel is built, and the
// unit-lead test that decides whether a real leading coefficient counts as
// exactly one. None of them alters its operands. The roles are the call's.
#pragma once

#include "number.h"
#include "quantizer_roles.h"

// Q_s(lhs + rhs).
number realAdd(const quantizerRoles& roles, const number& lhs, const number& rhs);

// Q_p(f × Q_m(copy of s)): the state side s is multiplicand-quantized on a
// copy, so a stored state keeps its value; the coefficient f is not quantized.
number realMultiply(const quantizerRoles& roles, const number& f, const number& s);

// Q_p(Q_m(copy of s) ÷ d): a true division, d is not quantized.
number realDivide(const quantizerRoles& roles, const number& s, const number& d);

// The same steps writing into values that the caller keeps, so that a kernel
// reuses their storage across terms and samples instead of allocating a
// number per step. Quantize calls and values are those of the steps above.

// product := Q_p(f × Q_m(multiplicand)), multiplicand := copy of s.
void multiplyInto(const quantizerRoles& roles, number& product, number& multiplicand,
                  const number& f, const number& s);

// value := Q_p(Q_m(value) ÷ d), value being a working value, not a state.
void divideInPlace(const quantizerRoles& roles, number& value, const number& d);

// True exactly when 1 - 2·eps < a0 < 1 + 2·eps, eps being the coefficient
// quantizer's. Such a leading coefficient counts as one and nothing is
// divided. Calls no quantizer.
bool isUnitLead(const quantizerRoles& roles, const number& a0);
