#include "real_steps.h"

#include "quantizer_roles.h"

namespace {

number atDefaultPrecision(double value) {
    return number(value, number::getDefaultPrecision(), number::getDefaultForceMultiplePrecision());
}

} // namespace

number realAdd(const number& lhs, const number& rhs) {
    number sum = lhs;
    sum += rhs;
    sumQuantize(sum);
    return sum;
}

number realMultiply(const number& f, const number& s) {
    number multiplicand;
    number product;
    multiplyInto(product, multiplicand, f, s);
    return product;
}

number realDivide(const number& s, const number& d) {
    number quotient = s;
    divideInPlace(quotient, d);
    return quotient;
}

void multiplyInto(number& product, number& multiplicand, const number& f, const number& s) {
    multiplicand = s;
    multiplicandQuantize(multiplicand);
    product = f;
    product *= multiplicand;
    productQuantize(product);
}

void divideInPlace(number& value, const number& d) {
    multiplicandQuantize(value);
    value /= d;
    productQuantize(value);
}

bool isUnitLead(const number& a0) {
    const number one = atDefaultPrecision(1.0);
    const number two = atDefaultPrecision(2.0);
    const number tolerance = two * coefficientQuantizer->eps;
    if (!(one - tolerance < a0)) {
        return false;
    }
    return a0 < one + tolerance;
}
