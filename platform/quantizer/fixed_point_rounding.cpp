#include "fixed_point_rounding.h"

#include "dyadic_number.h"
#include "integer_rounding.h"
#include "scratch_integer.h"

namespace {

constexpr std::uint32_t widestInt64Word = 62;
// For an unsigned word the constructor forms 2^w as an int128 before subtracting 1; 2^126 is the
// largest power that fits.
constexpr std::uint32_t widestInt128Word = 126;

} // namespace

fixedPointRounding::fixedPointRounding(std::uint32_t wordLength, std::int64_t fractionLength,
                                       bool isSigned, roundMode rounding, overflowMode overflow)
    : wordLength_(wordLength), fractionLength_(fractionLength), rounding_(rounding),
      overflow_(overflow), fitsInt64_(wordLength <= widestInt64Word),
      fitsInt128_(wordLength <= widestInt128Word),
      magnitudeBits_(isSigned ? wordLength - 1 : wordLength), isSigned_(isSigned) {
    mpz_init(lowest_);
    mpz_init(highest_);
    mpz_init(mantissa_);
    mpz_init(integer_);
    // highest = 2^(w-1) - 1 or 2^w - 1; lowest = -2^(w-1) or 0.
    const std::uint32_t magnitudeBits = isSigned ? wordLength - 1 : wordLength;
    mpz_setbit(highest_, magnitudeBits);
    if (isSigned) {
        mpz_neg(lowest_, highest_);
    }
    mpz_sub_ui(highest_, highest_, 1);
    if (fitsInt64_) {
        lowestInt64_ = mpz_get_si(lowest_);
        highestInt64_ = mpz_get_si(highest_);
    }
    if (fitsInt128_) {
        const int128 top = static_cast<int128>(uint128{1} << magnitudeBits);
        lowestInt128_ = isSigned ? -top : 0;
        highestInt128_ = top - 1;
    }
}

fixedPointRounding::~fixedPointRounding() {
    mpz_clear(integer_);
    mpz_clear(mantissa_);
    mpz_clear(highest_);
    mpz_clear(lowest_);
}

// Touches only the two scratch integers, which carry no result from one call to the next; lowest_
// and highest_ define the range and must stay.
void fixedPointRounding::releaseScratch() {
    releaseIfWide(mantissa_);
    releaseIfWide(integer_);
}

number fixedPointRounding::lowest() const {
    return scaledInteger(lowest_, -fractionLength_);
}

number fixedPointRounding::highest() const {
    return scaledInteger(highest_, -fractionLength_);
}

std::int64_t fixedPointRounding::unitsBound(const number& value, bool ceiling) const {
    // No int64 is above INT64_MAX or below INT64_MIN, so a strict comparison against this bound
    // fails for every k.
    const std::int64_t never = ceiling ? INT64_MAX : INT64_MIN;
    if (value.isInfinity()) {
        return value.isNegative() ? INT64_MIN : INT64_MAX;
    }
    if (value.isZero()) {
        return 0;
    }
    std::int64_t mantissa = 0;
    std::int64_t exponent = 0;
    if (!value.smallSignificand(mantissa, exponent)) {
        return never;
    }
    // With fractionLength_ = 2, the value 1.375 = 11 * 2^-3 gives shift -1, that is 5.5 units:
    // ceiling 6, floor 5.
    const std::int64_t shift = exponent + fractionLength_;
    if (shift < 0) {
        return roundShifted(mantissa, static_cast<std::uint64_t>(-shift),
                            ceiling ? roundMode::ceil : roundMode::floor);
    }
    std::int64_t units = 0;
    // The shift is tested first because 2^63 does not fit the signed factor; the multiplication
    // then catches products that are too large.
    if (shift > 62 || __builtin_mul_overflow(mantissa, std::int64_t{1} << shift, &units)) {
        return mantissa < 0 ? INT64_MIN : INT64_MAX;
    }
    return units;
}

roundingOutcome fixedPointRounding::applyGeneral(number& value) {
    value.normalize(); // after raw access a value may sit in the wide form
    if (!value.isRegular() && !value.isWide()) {
        if (value.isZero()) {
            value.setZero(false); // one zero: -0 becomes +0
            return {};
        }
        if (value.isNaN()) {
            value.setZero(false);
        } else {
            setScaledInteger(value, value.isNegative() ? lowest_ : highest_, -fractionLength_);
        }
        return {true, false};
    }
    if (fitsInt128_ && value.isRegular()) {
        return applyInt128(value, value.significand(), value.exponent() + fractionLength_);
    }
    if (value.isWide() && roundWideInPlace(value)) {
        return {};
    }
    roundingOutcome outcome;
    if (value.isRegular() && roundInlineIntoWideWord(value, outcome)) {
        return outcome;
    }
    const std::int64_t exponent = wideMantissa(value, mantissa_);
    return applyWide(value, exponent + fractionLength_);
}

roundingOutcome fixedPointRounding::applyInt64(number& value, std::int64_t mantissa,
                                               std::int64_t shift) {
    // farOutside: |k| >= 2^63, beyond any range of this path, and the low w
    // bits of k, all that wrapping keeps, are zero. k is taken in 128 bits,
    // wide enough for m * 2^shift with |m| < 2^63 and shift <= 62, so the
    // range test never overflows.
    bool farOutside = false;
    int128 k = 0;
    if (shift > 62) {
        farOutside = true;
    } else if (shift >= 0) {
        k = static_cast<int128>(mantissa) * (static_cast<int128>(1) << shift);
    } else {
        k = roundShifted(mantissa, static_cast<std::uint64_t>(-shift), rounding_);
    }
    roundingOutcome outcome;
    // applyBeyondRange() takes zeros out before this path, so k = 0 here means a nonzero value was
    // rounded away.
    outcome.underflow = !farOutside && k == 0;
    std::int64_t result;
    if (!farOutside && k >= lowestInt64_ && k <= highestInt64_) {
        result = static_cast<std::int64_t>(k);
    } else {
        outcome.overflow = true;
        if (overflow_ == overflowMode::saturate) {
            // When farOutside is set, k was left at 0 and has no sign to test, so the mantissa
            // supplies it.
            const bool below = farOutside ? mantissa < 0 : k < 0;
            result = below ? lowestInt64_ : highestInt64_;
        } else {
            const std::uint64_t mask = (std::uint64_t{1} << wordLength_) - 1;
            const std::uint64_t low = farOutside ? 0 : static_cast<std::uint64_t>(k);
            // For a signed w = 8, k = 200 becomes ((200 + 128) mod 256) - 128 = -56.
            result = wrappedIntoRange(low, lowestInt64_, mask);
        }
    }
    value.setScaled(result, -fractionLength_);
    return outcome;
}

roundingOutcome fixedPointRounding::applyInt128(number& value, int128 mantissa,
                                                std::int64_t shift) {
    // farOutside: |k| >= 2^w, beyond either range, and k's low w bits are
    // zero. A k that does not fit 128 bits lies outside too; wrapped holds
    // its low 128 bits, which include the w that wrapping keeps.
    bool farOutside = false;
    bool fits = true;
    uint128 wrapped = 0;
    int128 k = 0;
    if (shift >= static_cast<std::int64_t>(wordLength_)) {
        farOutside = true;
    } else if (shift >= 0) {
        wrapped = static_cast<uint128>(mantissa) << shift;
        k = static_cast<int128>(wrapped);
        // Shifting back recovers the mantissa only if no significant bit was lost; the left shift
        // is done unsigned so that dropping bits is well defined.
        fits = (k >> shift) == mantissa;
    } else {
        k = roundShifted(mantissa, static_cast<std::uint64_t>(-shift), rounding_);
        wrapped = static_cast<uint128>(k);
    }
    roundingOutcome outcome;
    outcome.underflow = !farOutside && k == 0;
    int128 result;
    if (!farOutside && fits && k >= lowestInt128_ && k <= highestInt128_) {
        result = k;
    } else {
        outcome.overflow = true;
        if (overflow_ == overflowMode::saturate) {
            // A k that did not fit has an arbitrary product bit in its sign position, so the
            // mantissa decides the side.
            const bool below = farOutside || !fits ? mantissa < 0 : k < 0;
            result = below ? lowestInt128_ : highestInt128_;
        } else {
            const uint128 mask = (uint128{1} << wordLength_) - 1;
            result = wrappedIntoRange(farOutside ? uint128{0} : wrapped, lowestInt128_, mask);
        }
    }
    value.setScaled(result, -fractionLength_);
    return outcome;
}

roundingOutcome fixedPointRounding::applyWide(number& value, std::int64_t shift) {
    // farOutside: |k| >= 2^w, beyond either range, and k's low w bits are zero.
    bool farOutside = false;
    if (shift >= static_cast<std::int64_t>(wordLength_)) {
        farOutside = true;
    } else if (shift >= 0) {
        mpz_mul_2exp(integer_, mantissa_, static_cast<mp_bitcnt_t>(shift));
    } else {
        roundShifted(integer_, mantissa_, static_cast<std::uint64_t>(-shift), rounding_);
    }
    roundingOutcome outcome;
    // With farOutside set, integer_ was not written above and still holds what an earlier call
    // left, so this line and the range test check the flag first.
    outcome.underflow = !farOutside && mpz_sgn(integer_) == 0;
    if (farOutside || mpz_cmp(integer_, lowest_) < 0 || mpz_cmp(integer_, highest_) > 0) {
        outcome.overflow = true;
        if (overflow_ == overflowMode::saturate) {
            const bool below = (farOutside ? mpz_sgn(mantissa_) : mpz_sgn(integer_)) < 0;
            mpz_set(integer_, below ? lowest_ : highest_);
        } else {
            if (farOutside) {
                mpz_set_ui(integer_, 0);
            }
            // ((k - lowest) mod 2^w) + lowest
            mpz_sub(integer_, integer_, lowest_);
            // The floor remainder is never negative, so a k below the range wraps too: for a
            // signed w = 8, k = -130 gives -2, then 254, then 126.
            mpz_fdiv_r_2exp(integer_, integer_, wordLength_);
            mpz_add(integer_, integer_, lowest_);
        }
    }
    setScaledInteger(value, integer_, -fractionLength_);
    return outcome;
}

namespace {

// Whether rounding the magnitude of a value moves it one up from its
// truncation, in sign and magnitude terms: the signed modes of
// roundsUpFromFloor seen from zero.
bool roundsMagnitudeUp(roundMode mode, droppedPart dropped, bool negative, bool truncatedIsOdd) {
    if (dropped == droppedPart::zero) {
        return false;
    }
    switch (mode) {
    case roundMode::floor:
        return negative;
    case roundMode::ceil:
        return !negative;
    case roundMode::fix:
        return false;
    default:
        break;
    }
    if (dropped != droppedPart::half) {
        return dropped == droppedPart::aboveHalf;
    }
    switch (mode) {
    case roundMode::convergent:
        return truncatedIsOdd;
    case roundMode::nearest:
        return !negative; // ties toward +Inf
    default:              // roundMode::round: ties away from zero
        return true;
    }
}

} // namespace

// The common case of a wide word: a wide value at least one unit in
// magnitude that rounds into the range. MPFR holds it as sign and
// magnitude, the magnitude an integer M of n limbs times 2^(exp - 64 n), so
// in units of 2^-f the bits of M below position 64 n - (exp + f) are the
// dropped part: they are read and cleared in place and at most one carry is
// added, with no copy into GMP integers and back. False, having changed
// nothing, for every other value (below one unit, out of range, the lowest
// end -2^(w-1) itself), which applyWide() takes.
bool fixedPointRounding::roundWideInPlace(number& value) const {
    mpfr_ptr x = value.wideInPlace(); // edited in place, at its precision
    if (!mpfr_regular_p(x)) {
        return false;
    }
    const bool negative = mpfr_signbit(x) != 0;
    if (negative && !isSigned_) {
        return false;
    }
    const std::int64_t n = (mpfr_get_prec(x) + 63) / 64;
    mp_limb_t* limbs = static_cast<mp_limb_t*>(mpfr_custom_get_significand(x));
    const std::int64_t exponent = mpfr_get_exp(x);
    // 2^(top - 1) <= |value| < 2^top units.
    const std::int64_t top = exponent + fractionLength_;
    if (top <= 0 || top > magnitudeBits_) {
        return false;
    }
    const std::int64_t droppedBits = 64 * n - top;
    // On the grid already (the lowest limb of a normalized value is not
    // zero, which settles most values here), and in range.
    if (droppedBits <= 0 || (limbs[0] != 0 && __builtin_ctzll(limbs[0]) >= droppedBits)) {
        return true;
    }
    // The dropped part against one half: its top bit and the bits below it.
    const std::int64_t halfBit = droppedBits - 1;
    const std::int64_t halfLimb = halfBit / 64;
    const int halfShift = static_cast<int>(halfBit % 64);
    const bool halfSet = ((limbs[halfLimb] >> halfShift) & 1) != 0;
    bool belowSet = (limbs[halfLimb] & ((mp_limb_t{1} << halfShift) - 1)) != 0;
    for (std::int64_t i = 0; i < halfLimb && !belowSet; ++i) {
        belowSet = limbs[i] != 0;
    }
    if (!halfSet && !belowSet) {
        return true; // no bit below the unit is set: the value lies on the grid
    }
    const droppedPart dropped =
        halfSet ? (belowSet ? droppedPart::aboveHalf : droppedPart::half) : droppedPart::belowHalf;
    const std::int64_t unitLimb = droppedBits / 64;
    const int unitShift = static_cast<int>(droppedBits % 64);
    const bool truncatedIsOdd = ((limbs[unitLimb] >> unitShift) & 1) != 0;
    const bool up = roundsMagnitudeUp(rounding_, dropped, negative, truncatedIsOdd);
    // A carry out of the top limb happens exactly when every kept bit is
    // one: the result is then 2^top units, one bit more.
    bool carriesOut = false;
    if (up) {
        const mp_limb_t keptMask = ~mp_limb_t{0} << unitShift;
        carriesOut = (limbs[unitLimb] & keptMask) == keptMask;
        for (std::int64_t i = unitLimb + 1; i < n && carriesOut; ++i) {
            carriesOut = limbs[i] == ~mp_limb_t{0};
        }
        if (carriesOut && (top + 1 > magnitudeBits_ || exponent + 1 > mpfr_get_emax())) {
            return false;
        }
    }
    for (std::int64_t i = 0; i < unitLimb; ++i) {
        limbs[i] = 0;
    }
    limbs[unitLimb] &= ~mp_limb_t{0} << unitShift;
    if (carriesOut) {
        for (std::int64_t i = unitLimb; i < n - 1; ++i) {
            limbs[i] = 0;
        }
        limbs[n - 1] = mp_limb_t{1} << 63;
        mpfr_set_exp(x, exponent + 1);
    } else if (up) {
        mpn_add_1(limbs + unitLimb, limbs + unitLimb, n - unitLimb, mp_limb_t{1} << unitShift);
    }
    value.normalize();
    return true;
}

// An inline value (below 2^127 in magnitude) into a word wider than the
// 128-bit path: rounded in 128-bit integers, as applyInt128() does, when the
// result lies in the range; a rounded value stays below 2^127 and inline.
// False, having changed nothing, when it does not (or lies at the lowest
// end -2^(w-1)), which applyWide() takes.
bool fixedPointRounding::roundInlineIntoWideWord(number& value, roundingOutcome& outcome) const {
    const int128 mantissa = value.significand();
    const std::int64_t shift = value.exponent() + fractionLength_;
    if (mantissa < 0 && !isSigned_) {
        return false;
    }
    const auto bitLength = [](int128 k) {
        const uint128 m = k < 0 ? -static_cast<uint128>(k) : static_cast<uint128>(k);
        const std::uint64_t high = static_cast<std::uint64_t>(m >> 64);
        return high != 0 ? 128 - __builtin_clzll(high)
                         : (m != 0 ? 64 - __builtin_clzll(static_cast<std::uint64_t>(m)) : 0);
    };
    if (shift >= 0) {
        // On the grid already: 2^(bits + shift - 1) <= |value| < 2^(bits + shift) units.
        return bitLength(mantissa) + shift <= magnitudeBits_;
    }
    const int128 k = roundShifted(mantissa, static_cast<std::uint64_t>(-shift), rounding_);
    if ((k < 0 && !isSigned_) || bitLength(k) > static_cast<int>(magnitudeBits_)) {
        return false;
    }
    outcome.underflow = k == 0;
    value.setScaled(k, -fractionLength_);
    return true;
}
