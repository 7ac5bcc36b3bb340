// The exact values of the float loop in the one form its roundings read: a
// finite nonzero value as |value| = (significand + f)·2^exponent, 0 <= f < 1,
// with inexact = (f != 0). Every value presented to a quantizer is one of
// four kinds, each made here from doubles in integer code, exactly:
//  - a double (a state, an input's first term);
//  - a sum a + b: s = RN(a + b) and its error t (TwoSum), s finite and
//    nonzero, so that s + t is the sum;
//  - a product c × m of two finite nonzero doubles: their significands'
//    128-bit product;
//  - a quotient n / d of two finite nonzero doubles: a 64-bit integer
//    quotient of their significands and whether a remainder is left.
// A rounding to a step 2^q from this form needs the bit below the step and
// whether anything lies below that bit: rounding (2·significand + inexact)
// by q - exponent + 1 bits sees both exactly when that shift is at least 2,
// or at least 1 for an exact value. The kinds guarantee it as each says.
#pragma once

#include <algorithm>
#include <cstdint>

#include "double_fields.h"
#include "int128.h"

struct scaledValue {
    uint64_t significand; // 1 <= significand < 2^61
    int64_t exponent;
    uint64_t inexact; // 0 or 1
    bool negative;
};

// A finite nonzero double's significand (below 2^53) and the exponent of its
// lowest bit, whether it is normal or subnormal.
struct doubleSignificand {
    uint64_t significand;
    int64_t exponent;
    bool negative;
};

inline doubleSignificand significandOf(double value) {
    const uint64_t bits = doubleBits(value);
    const int64_t biased = static_cast<int64_t>((bits >> 52) & 0x7ff);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    return {fraction | (static_cast<uint64_t>(biased != 0) << 52),
            std::max<int64_t>(biased, 1) - 1075, (bits >> 63) != 0};
}

// True for +-0, +-Inf and NaN: the values no scaled form holds.
inline bool isZeroOrSpecial(double value) {
    const uint64_t magnitude = doubleBits(value) << 1;
    return magnitude - 1 >= (uint64_t{0x7ff} << 53) - 1;
}

// A finite nonzero double, exact. Its significand has at most 53 bits, so
// the shift of any rounding to a grid no finer than its own is at least 1.
inline scaledValue scaledDouble(double value) {
    const doubleSignificand d = significandOf(value);
    return {d.significand, d.exponent, 0, d.negative};
}

// s + t for s = RN(a + b) finite and nonzero and t = a + b - s, in units of
// an eighth of s's lowest bit: |t| is at most half that bit, four units, so
// t adds or takes at most four units and its bits below the unit become
// inexact. A sum that rounded has a normal s of 53 bits, so the shift of a
// rounding to a step no finer than s's own bit is at least 3.
inline scaledValue scaledSum(double s, double t) {
    const doubleSignificand high = significandOf(s);
    const uint64_t base = high.significand << 3;
    const int64_t unit = high.exponent - 3;
    if (t == 0.0) {
        return {base, unit, 0, high.negative};
    }
    const doubleSignificand low = significandOf(t);
    const int64_t drop = unit - low.exponent;
    uint64_t units;
    uint64_t below;
    if (drop <= 0) {
        units = low.significand << -drop;
        below = 0;
    } else if (drop < 64) {
        units = low.significand >> drop;
        below = low.significand & ((uint64_t{1} << drop) - 1);
    } else {
        units = 0;
        below = low.significand;
    }
    const uint64_t inexact = below != 0 ? 1 : 0;
    // t toward zero: take its units and, for a remainder, one more, which
    // leaves the fraction 1 - remainder.
    const bool inward = low.negative != high.negative;
    const uint64_t significand = inward ? base - units - inexact : base + units;
    return {significand, unit, inexact, high.negative};
}

// The exact product of two finite nonzero doubles, its significand brought
// to 60 bits (so that the shift of any rounding to at most 53 bits is at
// least 8).
inline scaledValue scaledProduct(const doubleSignificand& c, double m) {
    const doubleSignificand d = significandOf(m);
    const uint128 product = static_cast<uint128>(c.significand) * d.significand;
    const uint64_t high = static_cast<uint64_t>(product >> 64);
    const uint64_t low = static_cast<uint64_t>(product);
    const int bits = high != 0 ? 128 - __builtin_clzll(high) : 64 - __builtin_clzll(low);
    const int64_t exponent = c.exponent + d.exponent;
    const bool negative = c.negative != d.negative;
    if (bits > 60) {
        const int right = bits - 60;
        const uint128 dropped = product & ((uint128{1} << right) - 1);
        return {static_cast<uint64_t>(product >> right), exponent + right, dropped != 0 ? 1u : 0u,
                negative};
    }
    const int left = 60 - bits;
    return {low << left, exponent - left, 0, negative};
}

// floor((n << 60) / d) for n, d in [2^52, 2^53): below 2^61, so one 128-by-64
// division gives it; the remainder's being nonzero in rest.
inline uint64_t shiftedQuotient(uint64_t n, uint64_t d, bool& rest) {
#if defined(__x86_64__)
    uint64_t quotient;
    uint64_t remainder;
    __asm__("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(n << 60), "d"(n >> 4), "rm"(d));
    rest = remainder != 0;
    return quotient;
#else
    const uint128 dividend = static_cast<uint128>(n) << 60;
    rest = dividend % d != 0;
    return static_cast<uint64_t>(dividend / d);
#endif
}

// The exact quotient of two finite nonzero doubles: their significands
// brought to 53 bits, the 60 or 61-bit integer quotient of one shifted by 60
// and whether a remainder is left (so that the shift of any rounding to at
// most 53 bits is at least 8).
inline scaledValue scaledQuotient(double n, double d) {
    doubleSignificand top = significandOf(n);
    doubleSignificand bottom = significandOf(d);
    const int topShift = __builtin_clzll(top.significand) - 11;
    const int bottomShift = __builtin_clzll(bottom.significand) - 11;
    top.significand <<= topShift;
    bottom.significand <<= bottomShift;
    bool rest = false;
    const uint64_t quotient = shiftedQuotient(top.significand, bottom.significand, rest);
    const int64_t exponent = (top.exponent - topShift) - (bottom.exponent - bottomShift) - 60;
    return {quotient, exponent, rest ? 1u : 0u, top.negative != bottom.negative};
}

// ---- Residual signs: for a value v presented through its nearest double r
// (normal), the sign of |v| - |r|, for the fast rounding (code_rounding.h).

// v = c × m, for c and m finite and nonzero.
inline int64_t productResidual(const doubleSignificand& c, double m, double r) {
    const doubleSignificand d = significandOf(m);
    const doubleSignificand nearest = significandOf(r);
    const int64_t shift = nearest.exponent - (c.exponent + d.exponent);
    if (shift <= 0) {
        return 0; // the product fits 53 bits: r is the product
    }
    const uint128 exact = static_cast<uint128>(c.significand) * d.significand;
    const uint128 rounded = static_cast<uint128>(nearest.significand) << shift;
    return exact > rounded ? 1 : (exact < rounded ? -1 : 0);
}

// v = n / d, for n and d finite and nonzero: |n| against |r|·|d|, the
// significands of n and d brought to 53 bits, so that the shift between the
// two lies within 51 and 54.
inline int64_t quotientResidual(double n, double d, double r) {
    doubleSignificand top = significandOf(n);
    doubleSignificand bottom = significandOf(d);
    const int topShift = __builtin_clzll(top.significand) - 11;
    const int bottomShift = __builtin_clzll(bottom.significand) - 11;
    const doubleSignificand nearest = significandOf(r);
    const uint128 product =
        static_cast<uint128>(nearest.significand) * (bottom.significand << bottomShift);
    const int64_t shift =
        (top.exponent - topShift) - (nearest.exponent + bottom.exponent - bottomShift);
    const uint128 dividend = static_cast<uint128>(top.significand << topShift) << shift;
    return dividend > product ? 1 : (dividend < product ? -1 : 0);
}
