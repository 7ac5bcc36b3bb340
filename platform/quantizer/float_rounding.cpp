#include "float_rounding.h"

#include <algorithm>

#include "dyadic_number.h"
#include "integer_rounding.h"
#include "scratch_integer.h"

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
      rounding_(rounding), overflow_(overflow), fitsInt64_(fractionBits_ <= 61) {
    mpz_init(mantissa_);
    mpz_init(integer_);
    realmax_ = realmax();
    lowest_ = -realmax_;
}

void floatRounding::overflowed(number& value, int sign) const {
    if (overflowsToInfinity(rounding_, overflow_, sign < 0)) {
        mpfr_set_inf(value.mpfr(), sign);
        value.normalize();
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

number floatRounding::eps() const {
    return powerOfTwo(-fractionBits_);
}

roundingOutcome floatRounding::apply(number& value) {
    mpfr_ptr x = value.mpfr();
    if (!mpfr_regular_p(x)) {
        return {}; // +-0, NaN and +-Inf stay
    }
    const int sign = mpfr_sgn(x);
    // 2^top <= |x| < 2^(top + 1)
    const std::int64_t top = static_cast<std::int64_t>(mpfr_get_exp(x)) - 1;
    if (top > maxExponent_) {
        overflowed(value, sign);
        return {true, false};
    }
    // The format's step at this magnitude: x is rounded to k * 2^step.
    const std::int64_t step = std::max(top, minExponent_) - fractionBits_;
    roundingOutcome outcome;
    std::int64_t mantissa = 0;
    std::int64_t exponent = 0;
    if (fitsInt64_ && smallMantissa(value, mantissa, exponent)) {
        // |k| <= 2^(m+1) <= 2^62: neither the shift nor the rounding overflows.
        const std::int64_t shift = exponent - step;
        const std::int64_t k =
            shift >= 0 ? mantissa * (std::int64_t{1} << shift)
                       : roundShifted(mantissa, static_cast<std::uint64_t>(-shift), rounding_);
        outcome.underflow = k == 0;
        setScaledInteger(value, k, step);
    } else {
        const std::int64_t shift = static_cast<std::int64_t>(mpfr_get_z_2exp(mantissa_, x)) - step;
        if (shift >= 0) {
            mpz_mul_2exp(integer_, mantissa_, static_cast<mp_bitcnt_t>(shift));
        } else {
            roundShifted(integer_, mantissa_, static_cast<std::uint64_t>(-shift), rounding_);
        }
        outcome.underflow = mpz_sgn(integer_) == 0;
        setScaledInteger(value, integer_, step);
    }
    if (outcome.underflow) {
        mpfr_set_zero(x, sign); // the zero keeps the value's sign
    } else if (static_cast<std::int64_t>(mpfr_get_exp(x)) - 1 > maxExponent_) {
        // Rounded up to 2^(emax + 1).
        overflowed(value, sign);
        outcome.overflow = true;
    }
    return outcome;
}
