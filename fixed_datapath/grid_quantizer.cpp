/*
 * Holds the setup and bookkeeping of a quantizer working on grid integers. configure turns the
 * format's settings into a range in steps and a way of rounding; overflowLeft then settles values
 * that a left shift would take out of range. Counts gather here until mergeCounts passes them on.
 */
#include "grid_quantizer.h"

void gridQuantizer::configure(formatQuantizer* target, int64_t gridExponentOfValues) {
    object = target;
    const quantizerSettings& settings = target->settings();
    gridExponent = gridExponentOfValues;
    // Fraction length 4 on grid 2^-10 gives 6: a step is 64 grid units.
    shift = -settings.fractionLength - gridExponent;
    rounding = settings.rounding;
    wrap = settings.overflow == overflowMode::wrap;
    const uint32_t w = settings.wordLength;
    wordMask = (static_cast<uint128>(1) << w) - 1;
    if (settings.mode == quantizerMode::fixedPoint) {
        lowest = -(static_cast<int128>(1) << (w - 1));
        highest = (static_cast<int128>(1) << (w - 1)) - 1;
    } else {
        lowest = 0;
        highest = static_cast<int128>(wordMask);
    }
    if (shift == 0) {
        how = kind::exact;
    } else if (shift < 0) {
        how = kind::leftShift;
        // Shifts of 64 bits or more take every nonzero value out of range.
        const int64_t left = -shift;
        // The range in units before the shift: signed 8 bits with left = 3 give -16 to 15, as 15·8
        // = 120 fits but 16·8 = 128 does not.
        lowestBeforeShift = left >= 64 ? 1 : -((-lowest) >> left);
        highestBeforeShift = left >= 64 ? -1 : highest >> left;
    } else if (shift >= 127) {
        how = kind::farShift;
    } else {
        half = static_cast<uint128>(1) << (shift - 1);
        stepMask = (static_cast<uint128>(1) << shift) - 1;
        how = rounding == roundMode::floor     ? kind::floorShift
              : rounding == roundMode::nearest ? kind::nearestShift
              : rounding == roundMode::ceil    ? kind::ceilShift
                                               : kind::otherShift;
    }
}

int128 gridQuantizer::overflowLeft(int128 v) {
    ++overflows;
    if (!wrap) {
        // The value is already out of range, so its sign alone picks the end.
        return v < 0 ? lowest : highest;
    }
    // Only the low w bits of v·2^left survive; none when left >= 64.
    const int64_t left = -shift;
    const uint128 k = left >= 64 ? 0 : static_cast<uint128>(v) << left;
    return wrapped(k);
}

void gridQuantizer::mergeCounts() {
    if (overflows != 0 || underflows != 0 || operations != 0) {
        object->addCounts(overflows, underflows, operations);
    }
    // Cleared so that a second merge adds nothing twice.
    overflows = 0;
    underflows = 0;
    operations = 0;
}

void gridQuantizer::clearLog() {
    smallest = int128Max;
    largest = int128Min;
    zeroSeen = false;
    firstZeroNegative = false;
}
