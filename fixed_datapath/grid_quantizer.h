// gridQuantizer: one quantizer role of the fixed-point datapath. The values
// presented to it are integers on a binary grid fixed for the call (value =
// v·2^gridExponent), so rounding to the format's step, 2^shift grid units,
// is an addition and a shift, and the counts and the range log live in
// plain integers until they are merged into the formatQuantizer. Value is
// int64_t when every value of the call fits 62 bits, int128 otherwise.
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "format_quantizer.h"
#include "int128.h"
#include "wrapped_into_range.h"

template <typename T> constexpr T largestOf() {
    using U = std::conditional_t<std::is_same_v<T, int128>, uint128, uint64_t>;
    return static_cast<T>(~static_cast<U>(0) >> 1);
}

// Which zero an object saw first: a logged extreme that is zero carries its
// sign, as the exact log keeps the first of equal values. Roles bound to one
// object share one tracker.
struct zeroTracker {
    bool seen = false;
    bool negative = false;
};

template <typename T> struct gridQuantizer {
    using unsignedT = std::conditional_t<std::is_same_v<T, int128>, uint128, uint64_t>;
    static constexpr int bits = std::is_same_v<T, int128> ? 128 : 64;

    formatQuantizer* object = nullptr;
    zeroTracker* zero = nullptr;
    int64_t gridExponent = 0;
    int64_t shift = 0; // the step is 2^shift grid units
    roundMode rounding = roundMode::floor;
    bool wrap = false;
    T lowest = 0; // the range, in steps
    T highest = 0;
    unsignedT wordMask = 0;
    // Rounding: t = (v + bias(v)) >> rightShift, then k = t·multiplier; the
    // range test is made on t, whose bounds are the range's ends in the
    // units of t. A right shift has multiplier 1, a left shift rightShift 0.
    int rightShift = 0;
    T multiplier = 1;
    T lowestBeforeScaling = 0;
    T highestBeforeScaling = 0;
    // bias(v) = constantBias + (v < 0 ? negativeBias : 0) + (floor is odd ?
    // oddBias : 0), which is each round mode's correction before a floor.
    T constantBias = 0;
    T negativeBias = 0;
    T oddBias = 0;

    // Counts and range log not yet merged into object. Operations are
    // counted by the kernels, which know how many quantize calls a sample
    // makes.
    uint32_t overflows = 0;
    uint64_t underflows = 0;
    uint64_t operations = 0;
    T smallest = largestOf<T>();
    T largest = -largestOf<T>();

    void configure(formatQuantizer* target, zeroTracker* tracker, int64_t gridExponentOfValues);

    // The quantized value, in steps, of v grid units; |v| < 2^(bits - 3).
    // negativeZero: a zero presented is -0 (a product of opposite signs).
    __attribute__((always_inline)) T quantize(T v, bool negativeZero = false) {
        if (v < smallest) {
            smallest = v;
        }
        if (v > largest) {
            largest = v;
        }
        if (__builtin_expect(v == 0, 0)) {
            if (!zero->seen) {
                zero->seen = true;
                zero->negative = negativeZero;
            }
            return 0;
        }
        const T bias =
            constantBias + (negativeBias & (v >> (bits - 1))) + (oddBias & (v >> rightShift));
        const T t = (v + bias) >> rightShift;
        if (t < lowestBeforeScaling || t > highestBeforeScaling) {
            return overflow(t);
        }
        if (t == 0) {
            ++underflows;
        }
        return t * multiplier;
    }

    // The range test and overflow handling of a rounded value k (steps),
    // which came from a nonzero value. k is taken in 128 bits: a quotient
    // may lie far beyond T's range, and only the range test may narrow it
    // (a wrap keeps its low bits, which the word's bits are).
    T inRange(int128 k) {
        if (k < lowest || k > highest) {
            ++overflows;
            if (wrap) {
                return wrapped(static_cast<unsignedT>(k));
            }
            return k < lowest ? lowest : highest;
        }
        if (k == 0) {
            ++underflows;
        }
        return static_cast<T>(k);
    }

    // ((k - lowest) mod 2^w) + lowest, k given by its low bits.
    T wrapped(unsignedT k) const { return wrappedIntoRange(k, lowest, wordMask); }

    T overflow(T t) {
        ++overflows;
        if (wrap) {
            // The low w bits of t·2^left; none survive a left shift of 64
            // bits or more, whose multiplier is 0.
            return wrapped(static_cast<unsignedT>(t) * static_cast<unsignedT>(multiplier));
        }
        return t < lowestBeforeScaling ? lowest : highest;
    }

    bool logIsEmpty() const { return smallest > largest; }
    void clearLog() {
        smallest = largestOf<T>();
        largest = -largestOf<T>();
    }
    // Merges the counts into object (the range log is merged by the caller).
    void mergeCounts() {
        if (overflows != 0 || underflows != 0 || operations != 0) {
            object->addCounts(overflows, underflows, operations);
        }
        overflows = 0;
        underflows = 0;
        operations = 0;
    }
};

template <typename T>
void gridQuantizer<T>::configure(formatQuantizer* target, zeroTracker* tracker,
                                 int64_t gridExponentOfValues) {
    object = target;
    zero = tracker;
    const quantizerSettings& settings = target->settings();
    gridExponent = gridExponentOfValues;
    shift = -settings.fractionLength - gridExponent;
    rounding = settings.rounding;
    wrap = wrapsOnOverflow(settings.overflow);
    const uint32_t w = settings.wordLength;
    wordMask = static_cast<unsignedT>((static_cast<uint128>(1) << w) - 1);
    if (isTwosComplementMode(settings.mode)) {
        lowest = -(static_cast<T>(1) << (w - 1));
        highest = (static_cast<T>(1) << (w - 1)) - 1;
    } else {
        lowest = 0;
        highest = static_cast<T>(wordMask);
    }
    lowestBeforeScaling = lowest;
    highestBeforeScaling = highest;
    if (shift < 0) {
        // Shifts of the value's width or more take every nonzero value out
        // of range (words are narrower than T).
        const int64_t left = -shift;
        multiplier = left >= bits ? 0 : static_cast<T>(static_cast<unsignedT>(1) << left);
        lowestBeforeScaling = left >= bits ? 1 : -((-lowest) >> left);
        highestBeforeScaling = left >= bits ? -1 : highest >> left;
    } else if (shift > 0) {
        // Every value lies below 2^(bits - 3) in magnitude, so a step beyond
        // 2^(bits - 2) rounds every value as that step does: within half a
        // step of zero, never on a tie.
        rightShift = static_cast<int>(std::min<int64_t>(shift, bits - 2));
        const T half = static_cast<T>(1) << (rightShift - 1);
        const T stepMask = (static_cast<T>(1) << rightShift) - 1;
        switch (rounding) {
        case roundMode::floor:
            break;
        case roundMode::ceil:
            constantBias = stepMask;
            break;
        case roundMode::nearest:
            constantBias = half;
            break;
        case roundMode::round: // ties away from zero
            constantBias = half;
            negativeBias = -1;
            break;
        case roundMode::fix:
            negativeBias = stepMask;
            break;
        case roundMode::convergent: // ties to even
            constantBias = half - 1;
            oddBias = 1;
            break;
        }
    }
}
