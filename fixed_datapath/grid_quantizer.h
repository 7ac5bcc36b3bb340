// gridQuantizer: one quantizer role of the fixed-point datapath. The values
// presented to it are integers on a binary grid fixed for the call (value =
// v·2^gridExponent), so rounding to the format's step, 2^shift grid units,
// is an addition and a shift, and the counts and the range log live in
// plain integers until they are merged into the formatQuantizer. Value is
// int64_t when every value of the call fits 62 bits, __int128 otherwise.
#pragma once

#include <cstdint>
#include <type_traits>

#include "format_quantizer.h"

using int128 = __int128;
using uint128 = unsigned __int128;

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

    // How the step relates to the grid, fixed for the call.
    enum class kind { exact, leftShift, rightShift, farShift };

    formatQuantizer* object = nullptr;
    zeroTracker* zero = nullptr;
    int64_t gridExponent = 0;
    int64_t shift = 0;
    kind how = kind::exact;
    roundMode rounding = roundMode::floor;
    bool wrap = false;
    T lowest = 0; // the range, in steps
    T highest = 0;
    T lowestBeforeShift = 0; // the range in grid units, for left shifts
    T highestBeforeShift = 0;
    unsignedT wordMask = 0;
    T half = 0; // half a step, and a step less one grid unit
    T stepMask = 0;

    // Counts and range log not yet merged into object. Operations are
    // counted by the kernels, which know how many quantize calls a sample
    // makes.
    uint32_t overflows = 0;
    uint64_t underflows = 0;
    uint64_t operations = 0;
    T smallest = largestOf<T>();
    T largest = -largestOf<T>();

    void configure(formatQuantizer* target, zeroTracker* tracker, int64_t gridExponentOfValues);

    // The quantized value, in steps, of v grid units; |v| < 2^(bits - 2).
    // negativeZero: a zero presented is -0 (a product of opposite signs).
    __attribute__((always_inline)) T quantize(T v, bool negativeZero = false) {
        if (v < smallest) {
            smallest = v;
        }
        if (v > largest) {
            largest = v;
        }
        if (v == 0) {
            if (!zero->seen) {
                zero->seen = true;
                zero->negative = negativeZero;
            }
            return 0;
        }
        T k;
        switch (how) {
        case kind::exact:
            k = v;
            break;
        case kind::leftShift:
            if (v < lowestBeforeShift || v > highestBeforeShift) {
                return overflowLeft(v);
            }
            return v * (static_cast<T>(1) << -shift);
        case kind::rightShift:
            k = (v + bias(v)) >> shift;
            break;
        default:
            k = far(v);
            break;
        }
        return inRange(k);
    }

    // What the round mode adds before the shift (floor division).
    __attribute__((always_inline)) T bias(T v) const {
        switch (rounding) {
        case roundMode::floor:
            return 0;
        case roundMode::ceil:
            return stepMask;
        case roundMode::nearest:
            return half;
        case roundMode::round: // ties away from zero
            return half - (v < 0 ? 1 : 0);
        case roundMode::fix:
            return v < 0 ? stepMask : 0;
        default: // convergent: ties to even
            return half - 1 + ((v >> shift) & 1);
        }
    }

    // A shift beyond the width: |v| is below half a step, so a negative v
    // lies above the half below zero and a positive one below the half.
    T far(T v) const {
        if (v < 0) {
            return rounding == roundMode::floor ? -1 : 0;
        }
        return rounding == roundMode::ceil ? 1 : 0;
    }

    // The range test and overflow handling of a rounded value k (steps),
    // which came from a nonzero value.
    __attribute__((always_inline)) T inRange(T k) {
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
        return k;
    }

    // ((k - lowest) mod 2^w) + lowest, k given by its low bits.
    T wrapped(unsignedT k) const {
        return static_cast<T>((k - static_cast<unsignedT>(lowest)) & wordMask) + lowest;
    }

    T overflowLeft(T v) {
        ++overflows;
        if (!wrap) {
            return v < 0 ? lowest : highest;
        }
        // Only the low w bits of v·2^left survive; none when left >= 64.
        const int64_t left = -shift;
        const unsignedT k = left >= 64 ? 0 : static_cast<unsignedT>(v) << left;
        return wrapped(k);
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
    wrap = settings.overflow == overflowMode::wrap;
    const uint32_t w = settings.wordLength;
    wordMask = static_cast<unsignedT>((static_cast<uint128>(1) << w) - 1);
    if (settings.mode == quantizerMode::fixedPoint) {
        lowest = -(static_cast<T>(1) << (w - 1));
        highest = (static_cast<T>(1) << (w - 1)) - 1;
    } else {
        lowest = 0;
        highest = static_cast<T>(wordMask);
    }
    if (shift == 0) {
        how = kind::exact;
    } else if (shift < 0) {
        how = kind::leftShift;
        // Shifts of 64 bits or more take every nonzero value out of range.
        const int64_t left = -shift;
        lowestBeforeShift = left >= 64 ? 1 : -((-lowest) >> left);
        highestBeforeShift = left >= 64 ? -1 : highest >> left;
    } else if (shift >= bits - 1) {
        how = kind::farShift;
    } else {
        how = kind::rightShift;
        half = static_cast<T>(1) << (shift - 1);
        stepMask = (static_cast<T>(1) << shift) - 1;
    }
}
