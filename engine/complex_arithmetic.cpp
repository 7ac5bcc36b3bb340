#include "complex_arithmetic.h"

namespace {

// The constants 0, 1 and 2 are made afresh on every use, at the current
// default precision, like every other working value.
number constant(double value) {
    return number(value, number::getDefaultPrecision(), number::getDefaultForceMultiplePrecision());
}

// The pattern shared by the complex product and the division by a complex
// divisor: result := (l.re × r.re − l.im × r.im, l.re × r.im + l.im × r.re),
// the left operand's part on the left of each product. All four products are
// formed before any is quantized; each is product-quantized before it is
// combined and each combination is sum-quantized, real part first. result
// may be the left operand: it is written only after the products are formed.
void fourProducts(const quantizerRoles& roles, cnumber& result, const number& leftRe,
                  const number& leftIm, const number& rightRe, const number& rightIm,
                  complexScratch& scratch) {
    scratch.p1 = leftRe;
    scratch.p1 *= rightRe;
    scratch.p2 = leftIm;
    scratch.p2 *= rightIm;
    scratch.p3 = leftRe;
    scratch.p3 *= rightIm;
    scratch.p4 = leftIm;
    scratch.p4 *= rightRe;
    roles.productQuantize(scratch.p1);
    roles.productQuantize(scratch.p2);
    scratch.p1 -= scratch.p2;
    roles.sumQuantize(scratch.p1);
    roles.productQuantize(scratch.p3);
    roles.productQuantize(scratch.p4);
    scratch.p3 += scratch.p4;
    roles.sumQuantize(scratch.p3);
    result.re = scratch.p1;
    result.im = scratch.p3;
}

} // namespace

cnumber complexAdd(const quantizerRoles& roles, const cnumber& a, const cnumber& b) {
    cnumber sum = a;
    sum.re += b.re;
    roles.sumQuantize(sum.re);
    sum.im += b.im;
    roles.sumQuantize(sum.im);
    return sum;
}

cnumber& complexMultiply(const quantizerRoles& roles, cnumber& f, const cnumber& s) {
    complexScratch scratch;
    return complexMultiply(roles, f, s, scratch);
}

cnumber& complexMultiply(const quantizerRoles& roles, cnumber& f, const cnumber& s,
                         complexScratch& scratch) {
    // The state side is quantized on copies; f, the coefficient side, is not.
    scratch.sr = s.re;
    scratch.si = s.im;
    roles.multiplicandQuantize(scratch.sr);
    roles.multiplicandQuantize(scratch.si);
    fourProducts(roles, f, f.re, f.im, scratch.sr, scratch.si, scratch);
    return f;
}

cnumber& divideByReal(const quantizerRoles& roles, cnumber& z, const number& d) {
    roles.multiplicandQuantize(z.re);
    roles.multiplicandQuantize(z.im);
    const number reciprocal = constant(1.0) / d;
    z.re *= reciprocal;
    roles.productQuantize(z.re);
    z.im *= reciprocal;
    roles.productQuantize(z.im);
    return z;
}

cnumber& divideByComplex(const quantizerRoles& roles, cnumber& z, const cnumber& d) {
    complexScratch scratch;
    return divideByComplex(roles, z, d, scratch);
}

cnumber& divideByComplex(const quantizerRoles& roles, cnumber& z, const cnumber& d,
                         complexScratch& scratch) {
    roles.multiplicandQuantize(z.re);
    roles.multiplicandQuantize(z.im);
    const number t1 = d.im * d.im;
    const number t2 = d.re * d.re;
    const number magnitude = t2 + t1;
    number rr = constant(0.0);
    rr = d.re / magnitude;
    number ri = constant(0.0);
    ri = (-d.im) / magnitude;
    // The receiver was quantized in place above; the reciprocal is not.
    fourProducts(roles, z, z.re, z.im, rr, ri, scratch);
    return z;
}

bool isComplexUnitLead(const quantizerRoles& roles, const cnumber& d) {
    const number one = constant(1.0);
    const number tolerance = constant(2.0) * roles.coefficientQuantizer->eps;
    if (!(d.im == constant(0.0))) {
        return false;
    }
    if (!((one - tolerance) < d.re)) {
        return false;
    }
    return d.re < (one + tolerance);
}
