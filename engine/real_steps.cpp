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
    number multiplicand = s;
    multiplicandQuantize(multiplicand);
    number product = f;
    product *= multiplicand;
    productQuantize(product);
    return product;
}

number realDivide(const number& s, const number& d) {
    number quotient = s;
    multiplicandQuantize(quotient);
    quotient /= d;
    productQuantize(quotient);
    return quotient;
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
