// The quantized complex operations of the complex kernels. Each one passes
// its intermediate real values through the bound quantizers at fixed points,
// real part before imaginary part, so that the number, the order and the
// values of the quantize calls are those of a fixed-point complex datapath:
// the state-side operand passes the multiplicand quantizer, every real product
// the product quantizer, every real sum or difference the sum quantizer.
// Coefficients, reciprocals, squared magnitudes and the unit-band bounds are
// never quantized. The roles are the call's.
#pragma once

#include "cnumber.h"
#include "number.h"
#include "quantizer_roles.h"

// The working values of one complex operation: the multiplicand-quantized
// copies of the state side and the four real products. A kernel keeps one
// across the terms and samples of a call and passes it to every operation,
// so that their storage is reused instead of allocated per operation; the
// operations assign every value before they read it.
struct complexScratch {
    number sr;
    number si;
    number p1;
    number p2;
    number p3;
    number p4;
};

// (Q_s(a.re + b.re), Q_s(a.im + b.im)); neither operand changes.
cnumber complexAdd(const quantizerRoles& roles, const cnumber& a, const cnumber& b);

// f := f × s, f being a working copy of a coefficient. s is multiplicand-
// quantized on copies, so a stored state never changes; the four real
// products are all formed before any is product-quantized, then combined
// with sum quantization. Returns f.
cnumber& complexMultiply(const quantizerRoles& roles, cnumber& f, const cnumber& s);
cnumber& complexMultiply(const quantizerRoles& roles, cnumber& f, const cnumber& s,
                         complexScratch& scratch);

// z := z / d for a real d: both parts are multiplicand-quantized in place,
// then multiplied by the unquantized reciprocal 1 / d and product-quantized.
// The sum quantizer does not run. Returns z.
cnumber& divideByReal(const quantizerRoles& roles, cnumber& z, const number& d);

// z := z / d for a complex d: both parts are multiplicand-quantized in place,
// then multiplied by the unquantized reciprocal (d.re / m, -d.im / m),
// m = d.re² + d.im², with the four-product pattern of complexMultiply.
// Returns z.
cnumber& divideByComplex(const quantizerRoles& roles, cnumber& z, const cnumber& d);
cnumber& divideByComplex(const quantizerRoles& roles, cnumber& z, const cnumber& d,
                         complexScratch& scratch);

// True when d.im is exactly zero and 1 - 2·eps < d.re < 1 + 2·eps, eps being
// the coefficient quantizer's; such a leading coefficient counts as one.
bool isComplexUnitLead(const quantizerRoles& roles, const cnumber& d);
