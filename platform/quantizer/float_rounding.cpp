#include "float_rounding.h"

#include <algorithm>

#include "dyadic_number.h"
#include "integer_rounding.h"
#include "scratch_integer.h"

namespace {

// Significant bits of a nonzero 64-bit significand.
std::int64_t bitLength(std::int64_t m) {
    const std::uint64_t magnitude = m < 0 ? 0 - static_cast<std::uint64_t>(m) : m;
    return 64 - __builtin_clzll(magnitude);
}

} // namespace

bool overflowsToInfinity(roundMode rounding, overflowMode overflow, bool negative) {
    if (overflow == overflowMode::saturate) {
        return false;
    }
    switch (rounding) {
    case roundMode::fix:
        return false;
    case roundMode::floor:
        return negative;
    case roundMode::ceil:
        return !negative;
    default: // the nearest modes
        return true;
    }
}

floatRounding::floatRounding(std::uint32_t wordLength, std::uint32_t exponentLength,
                             roundMode rounding, overflowMode overflow)
    : fractionBits_(std::int64_t{wordLength} - exponentLength - 1),
      maxExponent_((std::int64_t{1} << (exponentLength - 1)) - 1), minExponent_(1 - maxExponent_),
      rounding_(rounding), overflow_(overflow), fitsInt64_(fractionBits_ <= 61),
      fitsInt128_(fractionBits_ <= 124) {
    mpz_init(mantissa_);
    mpz_init(integer_);
    realmax_ = realmax();
    lowest_ = -realmax_;
}

void floatRounding::overflowed(number& value, int sign) const {
    if (overflowsToInfinity(rounding_, overflow_, sign < 0)) {
        value.setInfinity(sign < 0);
    } else {
        value = sign < 0 ? lowest_ : realmax_;
    }
}

floatRounding::~floatRounding() {
    mpz_clear(integer_);
    mpz_clear(mantissa_);
}

number floatRounding::realmax() const {
    mpz_t significand;
    mpz_init(significand);
    mpz_setbit(significand, static_cast<mp_bitcnt_t>(fractionBits_ + 1));
    mpz_sub_ui(significand, significand, 1);
    number largest = scaledInteger(significand, maxExponent_ - fractionBits_);
    mpz_clear(significand);
    return largest;
}

void floatRounding::releaseScratch() {
    releaseIfWide(mantissa_);
    releaseIfWide(integer_);
}

number floatRounding::realmin() const {
    return powerOfTwo(minExponent_);
}

// value := value rounded to a multiple of 2^step, for an inline value of up
// to 127 bits; true when that is zero. |k| <= 2^(m+1) <= 2^125: neither the
// shift nor the rounding overflows.
bool floatRounding::roundInt128(number& value, std::int64_t step) const {
    const number::integer m = value.significand();
    const std::int64_t shift = value.exponent() - step;
    const number::integer k = shift >= 0
                                  ? static_cast<number::integer>(static_cast<uint128>(m) << shift)
                                  : roundShifted(m, static_cast<std::uint64_t>(-shift), rounding_);
    value.setScaled(k, step);
    return k == 0;
}

// The same for any finite nonzero value, in GMP integers.
bool floatRounding::roundWide(number& value, std::int64_t step) {
    const std::int64_t shift = wideMantissa(value, mantissa_) - step;
    if (shift >= 0) {
        mpz_mul_2exp(integer_, mantissa_, static_cast<mp_bitcnt_t>(shift));
    } else {
        roundShifted(integer_, mantissa_, static_cast<std::uint64_t>(-shift), rounding_);
    }
    const bool zero = mpz_sgn(integer_) == 0;
    setScaledInteger(value, integer_, step);
    return zero;
}

roundingOutcome floatRounding::apply(number& value) {
    // The value is read once: as a 64-bit significand when it fits (the
    // usual case), else from the number.
    std::int64_t mantissa = 0;
    std::int64_t exponent = 0;
    const bool small = fitsInt64_ && value.smallSignificand(mantissa, exponent);
    if (!small) {
        value.normalize(); // after raw access a value may sit in the wide form
        if (!value.isRegular() && !value.isWide()) {
            return {}; // +-0, NaN and +-Inf stay
        }
    }
    const bool negative = small ? mantissa < 0 : value.isNegative();
    const int sign = negative ? -1 : 1;
    // 2^top <= |x| < 2^(top + 1)
    const std::int64_t top = (small ? exponent + bitLength(mantissa) : value.topExponent()) - 1;
    if (top > maxExponent_) {
        overflowed(value, sign);
        return {true, false};
    }
    // The format's step at this magnitude: x is rounded to k * 2^step.
    const std::int64_t step = std::max(top, minExponent_) - fractionBits_;
    roundingOutcome outcome;
    // The rounded value's top exponent, read from what was written.
    std::int64_t roundedTop = top + 1;
    if (small) {
        // |k| <= 2^(m+1) <= 2^62: neither the shift nor the rounding overflows.
        const std::int64_t shift = exponent - step;
        // A value already on the format's grid (shift >= 0) is its own
        // result and is left as it is.
        if (shift < 0) {
            const std::int64_t k =
                roundShifted(mantissa, static_cast<std::uint64_t>(-shift), rounding_);
            outcome.underflow = k == 0;
            value.setScaled(k, step);
            roundedTop = k != 0 ? step + bitLength(k) : roundedTop;
        }
    } else if (fitsInt128_ && value.isRegular()) {
        outcome.underflow = roundInt128(value, step);
        roundedTop = value.topExponent();
    } else {
        outcome.underflow = roundWide(value, step);
        roundedTop = value.topExponent();
    }
    if (outcome.underflow) {
        value.setZero(negative); // the zero keeps the value's sign
    } else if (roundedTop - 1 > maxExponent_) {
        // Rounded up to 2^(emax + 1).
        overflowed(value, sign);
        outcome.overflow = true;
    }
    return outcome;
}
