/*
 * Builds the quantized real product and quotient in place, in multiplyInto and divideInPlace; the
 * value-returning forms run these on locals of their own, so both forms make the same quantize
 * calls.
 */
#include "real_steps.h"

namespace {

number atDefaultPrecision(double value) {
    return number(value, number::getDefaultPrecision(), number::getDefaultForceMultiplePrecision());
}

} // namespace

number realAdd(const quantizerRoles& roles, const number& lhs, const number& rhs) {
    number sum = lhs;
    sum += rhs;
    roles.sumQuantize(sum);
    return sum;
}

number realMultiply(const quantizerRoles& roles, const number& f, const number& s) {
    number multiplicand;
    number product;
    multiplyInto(roles, product, multiplicand, f, s);
    return product;
}

number realDivide(const quantizerRoles& roles, const number& s, const number& d) {
    number quotient = s;
    divideInPlace(roles, quotient, d);
    return quotient;
}

void multiplyInto(const quantizerRoles& roles, number& product, number& multiplicand,
                  const number& f, const number& s) {
    // f is read only after both outputs are written, so neither product nor multiplicand may be
    // the object f refers to.
    multiplicand = s;
    roles.multiplicandQuantize(multiplicand);
    // Formed as multiplicand × f (exact either way), so that a wide product
    // is written into the storage it already has.
    product = multiplicand;
    product *= f;
    roles.productQuantize(product);
}

void divideInPlace(const quantizerRoles& roles, number& value, const number& d) {
    roles.multiplicandQuantize(value);
    // Divides directly, where divideByReal multiplies by a reciprocal formed first, so the two can
    // round differently.
    value /= d;
    roles.productQuantize(value);
}

bool isUnitLead(const quantizerRoles& roles, const number& a0) {
    const number one = atDefaultPrecision(1.0);
    const number two = atDefaultPrecision(2.0);
    // An eps of 2^-4 gives the open band 0.875 to 1.125; an eps of 0 leaves it empty, so even 1
    // fails.
    const number tolerance = two * roles.coefficientQuantizer->eps;
    if (!(one - tolerance < a0)) {
        return false;
    }
    return a0 < one + tolerance;
}
