/*
 * Rounds integers divided by a power of two, once for 128-bit values and once for GMP integers.
 * Both overloads take the floor, sort the dropped bits by how they compare with one half, and let
 * roundsUpFromFloor decide whether to add one. The shift must be at least 1, since both compute
 * shift - 1.
 */
#include "integer_rounding.h"

int128 roundShifted(int128 m, std::uint64_t shift, roundMode mode) {
    const bool negative = m < 0;
    int128 floor;
    droppedPart dropped;
    if (shift >= 128) {
        // |m| < 2^127 <= 2^(shift-1), as in the 64-bit case.
        floor = negative ? -1 : 0;
        dropped = negative ? droppedPart::aboveHalf : droppedPart::belowHalf;
    } else {
        const uint128 bits = static_cast<uint128>(m);
        const uint128 rest = bits & ((uint128{1} << shift) - 1);
        // With m = -5 and shift = 1 the floor is -3 and rest equals half; convergent sees an odd
        // floor and returns -2.
        const uint128 half = uint128{1} << (shift - 1);
        floor = m >> shift;
        dropped = rest == 0      ? droppedPart::zero
                  : rest < half  ? droppedPart::belowHalf
                  : rest == half ? droppedPart::half
                                 : droppedPart::aboveHalf;
    }
    const bool floorIsOdd = (floor & 1) != 0;
    return floor + (roundsUpFromFloor(mode, dropped, negative, floorIsOdd) ? 1 : 0);
}

void roundShifted(mpz_ptr result, mpz_srcptr m, std::uint64_t shift, roundMode mode) {
    // The dropped part is the low `shift` bits of m in two's complement,
    // which is how GMP's bit functions see negative integers.
    const mp_bitcnt_t halfBit = shift - 1;
    const bool halfBitSet = mpz_tstbit(m, halfBit) != 0;
    // mpz_scan1 gives the lowest set bit, so an index under halfBit means the dropped part is not
    // exactly zero or half.
    const bool belowHalfSet = mpz_scan1(m, 0) < halfBit;
    const droppedPart dropped = halfBitSet
                                    ? (belowHalfSet ? droppedPart::aboveHalf : droppedPart::half)
                                    : (belowHalfSet ? droppedPart::belowHalf : droppedPart::zero);
    const bool negative = mpz_sgn(m) < 0;
    mpz_fdiv_q_2exp(result, m, shift);
    if (roundsUpFromFloor(mode, dropped, negative, mpz_odd_p(result) != 0)) {
        mpz_add_ui(result, result, 1);
    }
}
