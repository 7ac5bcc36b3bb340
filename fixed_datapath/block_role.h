// blockRole: one gridQuantizer's constants and pending counts copied into
// locals for one block of a sample loop, so that the compiler can keep them
// in registers across the block, and written back at the block's end. Mode
// and Wrap fix the round mode and the overflow mode at compile time (anyMode,
// anyOverflow read them from the role), which drops the bias terms and the
// overflow branch a mode never uses. Rounds says whether the role's step is
// coarser than its grid (a right shift: the value is rounded and may
// underflow) or not (a left shift or none: the value is exact, nonzero stays
// nonzero); anyRounding takes either, as a right shift then a left shift,
// one of them by 0. quantize computes exactly what gridQuantizer::quantize computes;
// times counts the call as that many calls presenting the same value (a
// state whose multiplicand two sums use).
#pragma once

#include "grid_quantizer.h"

constexpr int anyMode = -1;
constexpr int anyOverflow = -1;
constexpr int anyRounding = -1;

template <typename T, int Mode, int Wrap, int Rounds> struct blockRole {
    using unsignedT = typename gridQuantizer<T>::unsignedT;
    static constexpr int bits = gridQuantizer<T>::bits;

    zeroTracker* zero;
    int rightShift;
    bool wrap;
    T multiplier;
    int leftShift; // multiplier = 2^leftShift where it is not 0
    T lowest, highest;
    T lowestBeforeScaling, highestBeforeScaling;
    T constantBias, negativeBias, oddBias;
    unsignedT wordMask;
    uint32_t overflows;
    uint64_t underflows;
    // The range log as its smallest value and its span, the largest being
    // smallest + span (unsigned, so that the empty log's ends, the largest
    // value and its negative, are a span of 2 that no value presented lies
    // in): a value inside needs one comparison.
    T smallest;
    unsignedT span;

    __attribute__((always_inline)) explicit blockRole(const gridQuantizer<T>& g)
        : zero(g.zero), rightShift(g.rightShift), wrap(g.wrap), multiplier(g.multiplier),
          leftShift(trailingZeros(static_cast<unsignedT>(g.multiplier))), lowest(g.lowest),
          highest(g.highest), lowestBeforeScaling(g.lowestBeforeScaling),
          highestBeforeScaling(g.highestBeforeScaling), constantBias(g.constantBias),
          negativeBias(g.negativeBias), oddBias(g.oddBias), wordMask(g.wordMask),
          overflows(g.overflows), underflows(g.underflows), smallest(g.smallest),
          span(static_cast<unsignedT>(g.largest) - static_cast<unsignedT>(g.smallest)) {}

    // 0 for 0; a 128-bit multiplier may lie beyond 2^64.
    static int trailingZeros(unsignedT v) {
        const uint64_t low = static_cast<uint64_t>(v);
        if constexpr (bits > 64) {
            if (low == 0) {
                const uint64_t high = static_cast<uint64_t>(v >> 64);
                return high == 0 ? 0 : 64 + __builtin_ctzll(high);
            }
        }
        return low == 0 ? 0 : __builtin_ctzll(low);
    }

    void writeBack(gridQuantizer<T>& g) const {
        g.overflows = overflows;
        g.underflows = underflows;
        g.smallest = smallest;
        g.largest = largest();
    }

    // The terms of gridQuantizer's bias that Mode can make nonzero (the
    // role's configuration leaves the others zero).
    __attribute__((always_inline)) T bias(T v) const {
        const T negative = v >> (bits - 1);
        if constexpr (Mode == anyMode) {
            return constantBias + (negativeBias & negative) + (oddBias & (v >> rightShift));
        } else if constexpr (Mode == static_cast<int>(roundMode::floor)) {
            return 0;
        } else if constexpr (Mode == static_cast<int>(roundMode::ceil) ||
                             Mode == static_cast<int>(roundMode::nearest)) {
            return constantBias;
        } else if constexpr (Mode == static_cast<int>(roundMode::round)) {
            // A role that rounds has negativeBias -1.
            return constantBias + (Rounds == 1 ? negative : negativeBias & negative);
        } else if constexpr (Mode == static_cast<int>(roundMode::fix)) {
            return negativeBias & negative;
        } else {
            // A role that rounds has oddBias 1.
            return constantBias + ((Rounds == 1 ? 1 : oddBias) & (v >> rightShift));
        }
    }

    bool wraps() const {
        if constexpr (Wrap == anyOverflow) {
            return wrap;
        } else {
            return Wrap != 0;
        }
    }

    // gridQuantizer::inRange: the range test of a rounded value k (steps)
    // that came from a nonzero value, taken in 128 bits as there.
    T inRange(int128 k) {
        if (__builtin_expect(k < lowest || k > highest, 0)) {
            ++overflows;
            if (wraps()) {
                return wrappedIntoRange(static_cast<unsignedT>(k), lowest, wordMask);
            }
            return k < lowest ? lowest : highest;
        }
        underflows += k == 0 ? 1 : 0;
        return static_cast<T>(k);
    }

    // quantize for a role whose step may be coarser or finer than its grid,
    // known at run time (rightShift > 0: it rounds), for an instantiation
    // with Rounds false, whose bias terms are read from the role's
    // configuration: one branch on the shift, the same on every call, which
    // the branch predictor learns, in place of anyRounding's two shifts.
    __attribute__((always_inline)) T quantizeEither(T v, bool negativeZero = false,
                                                    uint32_t times = 1) {
        static_assert(Rounds == 0, "the bias terms come from the role's configuration");
        log(v);
        if (__builtin_expect(v == 0, 0)) {
            if (!zero->seen) {
                zero->seen = true;
                zero->negative = negativeZero;
            }
            return 0;
        }
        if (rightShift > 0) {
            const T t = (v + bias(v)) >> rightShift;
            if (__builtin_expect(t < lowestBeforeScaling || t > highestBeforeScaling, 0)) {
                return overflowOf(t, times);
            }
            underflows += t == 0 ? times : 0;
            return t;
        }
        if (__builtin_expect(v < lowestBeforeScaling || v > highestBeforeScaling, 0)) {
            return overflowOf(v, times);
        }
        return static_cast<T>(static_cast<unsignedT>(v) << leftShift);
    }
    __attribute__((noinline)) T overflowOf(T t, uint32_t times) {
        overflows += times;
        if (wraps()) {
            const unsignedT k = static_cast<unsignedT>(t) * static_cast<unsignedT>(multiplier);
            return wrappedIntoRange(k, lowest, wordMask);
        }
        return t < lowestBeforeScaling ? lowest : highest;
    }

    __attribute__((always_inline)) T quantize(T v, bool negativeZero = false, uint32_t times = 1) {
        log(v);
        return quantizeUnlogged(v, negativeZero, times);
    }

    // The range log's part of quantize, for the extremes of values presented
    // apart: low <= high.
    __attribute__((always_inline)) void log(T low, T high) {
        const T top = largest();
        smallest = low < smallest ? low : smallest;
        span = static_cast<unsignedT>(high > top ? high : top) - static_cast<unsignedT>(smallest);
    }
    __attribute__((always_inline)) void log(T v) {
        if (__builtin_expect(static_cast<unsignedT>(v) - static_cast<unsignedT>(smallest) > span,
                             0)) {
            log(v, v);
        }
    }
    T largest() const { return static_cast<T>(static_cast<unsignedT>(smallest) + span); }

    // quantize but for the range log, which the caller keeps (the zeros are
    // tracked here, in the order they come).
    __attribute__((always_inline)) T quantizeUnlogged(T v, bool negativeZero = false,
                                                      uint32_t times = 1) {
        if (__builtin_expect(v == 0, 0)) {
            if (!zero->seen) {
                zero->seen = true;
                zero->negative = negativeZero;
            }
            return 0;
        }
        return quantizeSeen(v, times);
    }

    // quantizeUnlogged once the object has seen its first zero: a zero then
    // needs no tracking and rounds to zero as any small value does, but is
    // no underflow.
    __attribute__((always_inline)) T quantizeSeen(T v, uint32_t times = 1) {
        // A role that does not round has no bias and a right shift of 0.
        const T t = Rounds != 0 ? (v + bias(v)) >> rightShift : v;
        if (__builtin_expect(t < lowestBeforeScaling || t > highestBeforeScaling, 0)) {
            overflows += times;
            if (wraps()) {
                const unsignedT k = static_cast<unsignedT>(t) * static_cast<unsignedT>(multiplier);
                return wrappedIntoRange(k, lowest, wordMask);
            }
            return t < lowestBeforeScaling ? lowest : highest;
        }
        if constexpr (Rounds == 1) {
            // The multiplier of a right shift is 1.
            underflows += t == 0 && v != 0 ? times : 0;
            return t;
        } else if constexpr (Rounds == 0) {
            // In range after a left shift of 64 bits or more is no value.
            return static_cast<T>(static_cast<unsignedT>(t) << leftShift);
        } else {
            // t is v where the role does not round; a right shift's
            // leftShift is 0.
            underflows += t == 0 && v != 0 ? times : 0;
            return static_cast<T>(static_cast<unsignedT>(t) << leftShift);
        }
    }

    // quantizeSeen for a value known to lie within the range after rounding.
    __attribute__((always_inline)) T quantizeInRange(T v) {
        const T t = Rounds != 0 ? (v + bias(v)) >> rightShift : v;
        if constexpr (Rounds == 1) {
            underflows += t == 0 && v != 0 ? 1 : 0;
            return t;
        } else if constexpr (Rounds == 0) {
            return static_cast<T>(static_cast<unsignedT>(t) << leftShift);
        } else {
            underflows += t == 0 && v != 0 ? 1 : 0;
            return static_cast<T>(static_cast<unsignedT>(t) << leftShift);
        }
    }
};
