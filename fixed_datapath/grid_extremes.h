// The extremes of one role's range logs, gathered from the grids that log
// for it (a role may log on two grids of different steps) on integers: a
// logged value is v·2^e exactly, so two of them compare exactly without
// being made numbers. Only the two extremes that reach the quantizer object
// become numbers, once per role and merge.
#pragma once

#include <cstdint>

#include "exact_values.h"
#include "grid_quantizer.h"
#include "int128.h"
#include "number.h"

// v·2^e; a zero carries the sign that its role's object saw first.
struct gridValue {
    int128 v = 0;
    int64_t e = 0;
    bool negativeZero = false;
};

inline int bitLength(uint128 u) {
    const auto high = static_cast<uint64_t>(u >> 64);
    const auto low = static_cast<uint64_t>(u);
    return high != 0 ? 128 - __builtin_clzll(high) : low != 0 ? 64 - __builtin_clzll(low) : 0;
}

// |a|·2^ea < |b|·2^eb for nonzero magnitudes: by their top bits, and on equal
// top bits by aligning the coarser one to the finer grid, which then fits.
inline bool magnitudeLess(uint128 a, int64_t ea, uint128 b, int64_t eb) {
    const int64_t topA = bitLength(a) + ea;
    const int64_t topB = bitLength(b) + eb;
    if (topA != topB) {
        return topA < topB;
    }
    return ea >= eb ? (a << (ea - eb)) < b : a < (b << (eb - ea));
}

// a < b as values (so -0 and +0 are equal).
inline bool valueLess(const gridValue& a, const gridValue& b) {
    const int signA = (a.v > 0) - (a.v < 0);
    const int signB = (b.v > 0) - (b.v < 0);
    if (signA != signB) {
        return signA < signB;
    }
    if (signA == 0) {
        return false;
    }
    const uint128 magA = a.v < 0 ? -static_cast<uint128>(a.v) : static_cast<uint128>(a.v);
    const uint128 magB = b.v < 0 ? -static_cast<uint128>(b.v) : static_cast<uint128>(b.v);
    return signA > 0 ? magnitudeLess(magA, a.e, magB, b.e) : magnitudeLess(magB, b.e, magA, a.e);
}

inline number numberOf(const gridValue& value) {
    return value.v == 0 ? numberOf(value.negativeZero ? -0.0 : 0.0) : numberOf(value.v, value.e);
}

// The extremes seen so far; a later value replaces one only when strictly
// beyond it, so the first of equal values (and of the two zeros) stays.
struct gridExtremes {
    bool any = false;
    gridValue smallest;
    gridValue largest;

    void add(const gridValue& low, const gridValue& high) {
        if (!any) {
            smallest = low;
            largest = high;
            any = true;
            return;
        }
        if (valueLess(low, smallest)) {
            smallest = low;
        }
        if (valueLess(largest, high)) {
            largest = high;
        }
    }
    template <typename T> void add(gridQuantizer<T>& g) {
        if (g.logIsEmpty()) {
            return;
        }
        const bool negativeZero = g.zero->negative;
        add(gridValue{static_cast<int128>(g.smallest), g.gridExponent, negativeZero},
            gridValue{static_cast<int128>(g.largest), g.gridExponent, negativeZero});
        g.clearLog();
    }
};
