#include "complex_arithmetic.h"

#include <utility>

#include "quantizer_roles.h"

namespace {

// The constants 0, 1 and 2 are made afresh on every use, at the current
// default precision, like every other working value.
number constant(double value) {
    return number(value, number::getDefaultPrecision(), number::getDefaultForceMultiplePrecision());
}

// The shared tail of a complex product: (p1 - p2, p3 + p4), each product
// quantized before it is combined and each combination sum-quantized.
void combineProducts(cnumber& result, number& p1, number& p2, number& p3, number& p4) {
    productQuantize(p1);
    productQuantize(p2);
    p1 -= p2;
    sumQuantize(p1);
    productQuantize(p3);
    productQuantize(p4);
    p3 += p4;
    sumQuantize(p3);
    result.re = std::move(p1);
    result.im = std::move(p3);
}

} // namespace

cnumber complexAdd(const cnumber& a, const cnumber& b) {
    cnumber sum = a;
    sum.re += b.re;
    sumQuantize(sum.re);
    sum.im += b.im;
    sumQuantize(sum.im);
    return sum;
}

cnumber& complexMultiply(cnumber& f, const cnumber& s) {
    number sr = s.re;
    number si = s.im;
    multiplicandQuantize(sr);
    multiplicandQuantize(si);
    number p1 = f.re * sr;
    number p2 = f.im * si;
    number p3 = f.re * si;
    number p4 = f.im * sr;
    combineProducts(f, p1, p2, p3, p4);
    return f;
}

cnumber& divideByReal(cnumber& z, const number& d) {
    multiplicandQuantize(z.re);
    multiplicandQuantize(z.im);
    const number reciprocal = constant(1.0) / d;
    z.re *= reciprocal;
    productQuantize(z.re);
    z.im *= reciprocal;
    productQuantize(z.im);
    return z;
}

cnumber& divideByComplex(cnumber& z, const cnumber& d) {
    multiplicandQuantize(z.re);
    multiplicandQuantize(z.im);
    const number t1 = d.im * d.im;
    const number t2 = d.re * d.re;
    const number magnitude = t2 + t1;
    number rr = constant(0.0);
    rr = d.re / magnitude;
    number ri = constant(0.0);
    ri = (-d.im) / magnitude;
    number p1 = z.re * rr;
    number p2 = z.im * ri;
    number p3 = z.re * ri;
    number p4 = z.im * rr;
    combineProducts(z, p1, p2, p3, p4);
    return z;
}

bool isComplexUnitLead(const cnumber& d) {
    const number one = constant(1.0);
    const number tolerance = constant(2.0) * coefficientQuantizer->eps;
    if (!(d.im == constant(0.0))) {
        return false;
    }
    if (!((one - tolerance) < d.re)) {
        return false;
    }
    return d.re < (one + tolerance);
}
