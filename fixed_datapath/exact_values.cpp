/*
 * Converts values between the host's doubles, integers on a binary grid and numbers. A double
 * enters through partsOf, which reduces it to an odd mantissa and an exponent; onGrid then places
 * those parts on a grid or refuses them. The other functions lead from a grid integer back to a
 * double or number, or read one out of a number.
 */
#include "exact_values.h"

#include <cmath>

#include "double_fields.h"

doubleParts partsOf(double value) {
    const doubleFields fields = fieldsOf(value);
    doubleParts parts;
    parts.negative = fields.negative;
    if (!fields.isFinite()) {
        parts.finite = false;
        return parts;
    }
    uint64_t significand = fields.significand();
    if (significand == 0) {
        return parts;
    }
    // Dropping the trailing zeros makes the exponent that of the lowest set bit: 12 gives mantissa
    // 3, exponent 2 and top 4.
    const int trailing = __builtin_ctzll(significand);
    significand >>= trailing;
    parts.exponent = fields.exponent() + trailing;
    parts.top = parts.exponent + 64 - __builtin_clzll(significand);
    parts.mantissa =
        parts.negative ? -static_cast<int64_t>(significand) : static_cast<int64_t>(significand);
    return parts;
}

bool onGrid(const doubleParts& parts, int64_t gridExponent, int maxBits, int128& v) {
    if (!parts.finite) {
        return false;
    }
    if (parts.mantissa == 0) {
        v = 0;
        return true;
    }
    if (parts.exponent < gridExponent || parts.top - gridExponent > maxBits) {
        return false;
    }
    // A product, since shifting a negative mantissa left is undefined: 0.75 = 3·2^-2 on grid 2^-4
    // gives 3·4 = 12.
    v = static_cast<int128>(parts.mantissa) *
        (static_cast<int128>(1) << (parts.exponent - gridExponent));
    return true;
}

double doubleOf(int128 v, int64_t e) {
    return std::ldexp(static_cast<double>(v), static_cast<int>(e));
}

number numberOf(double value) {
    return number(value, number::getDefaultPrecision(), number::getDefaultForceMultiplePrecision());
}

number numberOf(int128 v, int64_t e) {
    number result = numberOf(0.0);
    result.setScaled(v, e);
    return result;
}

int128 integerOf(const number& value, int64_t e) {
    if (value.isZero()) {
        return 0;
    }
    // A value of fewer than 127 bits is held inline: significand() ·
    // 2^exponent(), the exponent at or above the grid's.
    return static_cast<int128>(static_cast<uint128>(value.significand()) << (value.exponent() - e));
}
