// A double taken apart into its IEEE 754 binary64 fields, and a double made
// from a bit pattern: the one place that reads a double's bits. Inline, since
// the number library's conversion from a double and the fixed-point
// datapath's reads of every input sample run through it.
#pragma once

#include <cstdint>
#include <cstring>

inline std::uint64_t doubleBits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline double doubleFromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

struct doubleFields {
    bool negative;               // the sign bit, for every double
    std::int64_t biasedExponent; // 0 for zeros and subnormals, 0x7ff for +-Inf and NaN
    std::uint64_t fraction;      // the 52 bits below the exponent field

    bool isFinite() const { return biasedExponent != 0x7ff; }
    // For a finite double: |value| = significand() * 2^exponent(), the
    // significand below 2^53 and 0 for a zero.
    std::uint64_t significand() const {
        return biasedExponent != 0 ? fraction | std::uint64_t{1} << 52 : fraction;
    }
    std::int64_t exponent() const { return biasedExponent != 0 ? biasedExponent - 1075 : -1074; }
};

inline doubleFields fieldsOf(double value) {
    const std::uint64_t bits = doubleBits(value);
    return {(bits >> 63) != 0, static_cast<std::int64_t>((bits >> 52) & 0x7ff),
            bits & ((std::uint64_t{1} << 52) - 1)};
}
