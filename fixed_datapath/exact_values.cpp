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
    // Most values fit one double exactly: fewer than 54 bits, and a result
    // in the normal range.
    const int128 limit = static_cast<int128>(1) << 53;
    if (v > -limit && v < limit && e >= -1022 && e <= 1023 - 53) {
        return numberOf(
            std::ldexp(static_cast<double>(static_cast<int64_t>(v)), static_cast<int>(e)));
    }
    // Three pieces of at most 42 bits, each exact as a double.
    constexpr int piece = 42;
    const uint128 mask = (static_cast<uint128>(1) << piece) - 1;
    const double low = static_cast<double>(static_cast<int64_t>(static_cast<uint128>(v) & mask));
    const double middle =
        static_cast<double>(static_cast<int64_t>((static_cast<uint128>(v) >> piece) & mask));
    const double high = static_cast<double>(static_cast<int64_t>(v >> (2 * piece)));
    number result = numberOf(std::ldexp(high, 2 * piece));
    result += numberOf(std::ldexp(middle, piece));
    result += numberOf(low);
    result *= numberOf(std::ldexp(1.0, static_cast<int>(e)));
    return result;
}

int128 integerOf(const number& value, int64_t e) {
    number rest = value;
    rest *= numberOf(std::ldexp(1.0, static_cast<int>(-e)));
    // Each double takes the nearest 53 bits; three of them cover 126.
    int128 v = 0;
    for (int k = 0; k < 3; ++k) {
        const double part = rest.todouble();
        v += static_cast<int128>(part);
        rest -= numberOf(part);
    }
    return v;
}
