// gridQuantizer: one quantizer role of the fixed-point datapath. The values
// presented to it are integers on a binary grid fixed for the call (value =
// v·2^gridExponent), so rounding to the format's step, 2^shift grid units,
// is a shift with the round mode's correction, and the counts and the range
// log live in plain integers until they are merged into the formatQuantizer.
#pragma once

#include <cstdint>

#include "format_quantizer.h"
#include "integer_rounding.h"

using int128 = __int128;
using uint128 = unsigned __int128;

constexpr int128 int128Max = static_cast<int128>(~static_cast<uint128>(0) >> 1);
constexpr int128 int128Min = -int128Max - 1;

struct gridQuantizer {
    // How the step relates to the grid, fixed for the call.
    enum class kind { exact, leftShift, floorShift, nearestShift, ceilShift, otherShift, farShift };

    formatQuantizer* object = nullptr;
    int64_t gridExponent = 0;
    int64_t shift = 0;
    kind how = kind::exact;
    roundMode rounding = roundMode::floor;
    bool wrap = false;
    int128 lowest = 0; // the range, in steps
    int128 highest = 0;
    int128 lowestBeforeShift = 0; // the range in grid units, for left shifts
    int128 highestBeforeShift = 0;
    uint128 wordMask = 0;
    uint128 half = 0; // half a step and a step less one unit, for right shifts
    uint128 stepMask = 0;

    // Counts and range log not yet merged into object.
    uint32_t overflows = 0;
    uint64_t underflows = 0;
    uint64_t operations = 0;
    int128 smallest = int128Max;
    int128 largest = int128Min;
    // The sign of the first zero presented decides the sign of a logged
    // zero extreme, as the exact log keeps the first of equal values.
    bool zeroSeen = false;
    bool firstZeroNegative = false;

    void configure(formatQuantizer* target, int64_t gridExponentOfValues);

    // The quantized value, in steps, of v grid units. |v| < 2^126.
    // negativeZero: a zero presented is -0 (a product of opposite signs).
    int128 quantize(int128 v, bool negativeZero = false) {
        ++operations;
        if (v < smallest) {
            smallest = v;
        }
        if (v > largest) {
            largest = v;
        }
        if (v == 0) {
            if (!zeroSeen) {
                zeroSeen = true;
                firstZeroNegative = negativeZero;
            }
            return 0;
        }
        int128 k;
        switch (how) {
        case kind::exact:
            k = v;
            break;
        case kind::leftShift:
            if (v < lowestBeforeShift || v > highestBeforeShift) {
                return overflowLeft(v);
            }
            return v * (static_cast<int128>(1) << -shift);
        case kind::floorShift:
            k = v >> shift;
            break;
        case kind::nearestShift:
            k = (v + static_cast<int128>(half)) >> shift;
            break;
        case kind::ceilShift:
            k = (v + static_cast<int128>(stepMask)) >> shift;
            break;
        case kind::otherShift: {
            const int128 floor = v >> shift;
            const uint128 rest = static_cast<uint128>(v) & stepMask;
            const droppedPart dropped = rest == 0      ? droppedPart::zero
                                        : rest < half  ? droppedPart::belowHalf
                                        : rest == half ? droppedPart::half
                                                       : droppedPart::aboveHalf;
            k = floor + (roundsUpFromFloor(rounding, dropped, v < 0, (floor & 1) != 0) ? 1 : 0);
            break;
        }
        default: { // farShift: |v| < 2^126 <= half a step
            const int128 floor = v < 0 ? -1 : 0;
            const droppedPart dropped = v < 0 ? droppedPart::aboveHalf : droppedPart::belowHalf;
            k = floor + (roundsUpFromFloor(rounding, dropped, v < 0, floor != 0) ? 1 : 0);
            break;
        }
        }
        return inRange(k);
    }

    // The range test and overflow handling of a rounded value k (steps),
    // which came from a nonzero value.
    int128 inRange(int128 k) {
        if (k < lowest || k > highest) {
            ++overflows;
            if (wrap) {
                return wrapped(static_cast<uint128>(k));
            }
            return k < lowest ? lowest : highest;
        }
        if (k == 0) {
            ++underflows;
        }
        return k;
    }

    // ((k - lowest) mod 2^w) + lowest, k given by its low bits.
    int128 wrapped(uint128 k) const {
        return static_cast<int128>((k - static_cast<uint128>(lowest)) & wordMask) + lowest;
    }

    int128 overflowLeft(int128 v);

    // Merges the counts into object (the range log separately, mergeLog).
    void mergeCounts();
    bool logIsEmpty() const { return smallest > largest && !zeroSeen; }
    void clearLog();
};
