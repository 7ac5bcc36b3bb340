// Quantization to a fixed-point format: two's complement ("fixed", range
// [-2^(w-1), 2^(w-1)-1] * 2^-f) or unsigned ("ufixed", [0, 2^w-1] * 2^-f),
// any word length w >= 1 and any fraction length f.
//
// A value is rounded to a multiple of 2^-f under the round mode; a result
// outside the range is an overflow, saturated to the nearer end or wrapped
// modulo 2^w into the range. There is one zero (never -0); NaN becomes 0 and
// +-Inf the range's ends, both overflows, whatever the overflow mode.
#pragma once

#include <gmp.h>

#include <cstdint>

#include "dyadic_number.h"
#include "int128.h"
#include "integer_rounding.h"
#include "number.h"
#include "quantizer_settings.h"
#include "rounding_outcome.h"
#include "wrapped_into_range.h"

class fixedPointRounding {
  public:
    fixedPointRounding(std::uint32_t wordLength, std::int64_t fractionLength, bool isSigned,
                       roundMode rounding, overflowMode overflow);
    ~fixedPointRounding();
    fixedPointRounding(const fixedPointRounding&) = delete;
    fixedPointRounding& operator=(const fixedPointRounding&) = delete;

    // Replaces value by its quantized value: any value, and the path of
    // every value that roundInt64() does not take.
    roundingOutcome applyBeyondRange(number& value) {
        if (value.isZero()) {
            value.setZero(false); // one zero: -0 becomes +0
            return {};
        }
        std::int64_t mantissa = 0;
        std::int64_t exponent = 0;
        if (fitsInt64_ && value.smallSignificand(mantissa, exponent)) {
            return applyInt64(value, mantissa, exponent + fractionLength_);
        }
        return applyGeneral(value);
    }

    // applyBeyondRange for a value in the wide form. Most values of a wide
    // datapath (its sums and multiplicands) lie on the grid already, which
    // is read here without a call.
    roundingOutcome applyWideValue(number& value) {
        value.normalize(); // after raw access a value may not be normalized
        if (!value.isWide()) {
            return applyGeneral(value);
        }
        if (wideOnGridInRange(value.wideValue()) || roundWideInPlace(value)) {
            return {};
        }
        return applyGeneral(value);
    }

    // The usual case of a filter, read without writing: a value of at most
    // 63 bits into a format of at most 62, and its rounded integer k (in
    // units of 2^-f): bits below the format's step are rounded off, or the
    // value already lies on the grid. inRange when k lies in the range
    // (write() completes it), outOfRange when it does not (applyOutOfRange()
    // completes it), none for any other value, which applyBeyondRange()
    // takes.
    enum class int64Rounding { none, inRange, outOfRange };
    int64Rounding roundInt64(const number& value, std::int64_t& k) const {
        std::int64_t mantissa = 0;
        std::int64_t exponent = 0;
        if (!fitsInt64_ || !value.smallSignificand(mantissa, exponent)) {
            return int64Rounding::none;
        }
        // value = mantissa * 2^shift units.
        const std::int64_t shift = exponent + fractionLength_;
        if (shift < 0) {
            k = roundShifted(mantissa, static_cast<std::uint64_t>(-shift), rounding_);
        } else if (shift > 62 || __builtin_mul_overflow(mantissa, std::int64_t{1} << shift, &k)) {
            return int64Rounding::none;
        }
        return k >= lowestInt64_ && k <= highestInt64_ ? int64Rounding::inRange
                                                       : int64Rounding::outOfRange;
    }
    // value := the overflow result for a k outside the range: the nearer
    // end when saturating, else ((k - lowest) mod 2^w) + lowest.
    roundingOutcome applyOutOfRange(number& value, std::int64_t k) const {
        std::int64_t result;
        if (overflow_ == overflowMode::saturate) {
            result = k < 0 ? lowestInt64_ : highestInt64_;
        } else {
            const std::uint64_t mask = (std::uint64_t{1} << wordLength_) - 1;
            result = wrappedIntoRange(static_cast<std::uint64_t>(k), lowestInt64_, mask);
        }
        write(value, result);
        return {true, false};
    }
    // value := k units of 2^-f, the in-range result that roundInt64() found.
    void write(number& value, std::int64_t k) const { value.setScaled(k, -fractionLength_); }

    // The ceiling (or floor) of value in units of 2^-f as an int64: a value
    // within one unit of an integer strictly above the ceiling of the
    // smallest logged value (below the floor of the largest) lies strictly
    // inside the log. Where the bound does not fit 64 bits (or the value is
    // wider than 63 bits) it is replaced by one that never admits a value,
    // or, beyond the far end, by one that admits every integer.
    std::int64_t unitsBound(const number& value, bool ceiling) const;
    number lowest() const;
    number highest() const;

    // Gives back scratch that an unusually wide value left large.
    void releaseScratch();

  private:
    roundingOutcome applyGeneral(number& value);
    roundingOutcome applyInt64(number& value, std::int64_t mantissa, std::int64_t shift);
    roundingOutcome applyInt128(number& value, int128 mantissa, std::int64_t shift);
    bool roundWideInPlace(number& value) const;
    // A regular MPFR value at least one unit in magnitude, in range, whose
    // bits below the unit are all zero (MPFR holds it as sign and an
    // integer of n limbs times 2^(exp - 64 n); the lowest limb of a
    // normalized wide value is not zero, which settles most values).
    bool wideOnGridInRange(mpfr_srcptr x) const {
        if (!mpfr_regular_p(x) || (mpfr_signbit(x) != 0 && !isSigned_)) {
            return false;
        }
        const std::int64_t top = std::int64_t{mpfr_get_exp(x)} + fractionLength_;
        if (top <= 0 || top > magnitudeBits_) {
            return false;
        }
        const std::int64_t droppedBits = 64 * ((mpfr_get_prec(x) + 63) / 64) - top;
        const mp_limb_t lowest = static_cast<const mp_limb_t*>(mpfr_custom_get_significand(x))[0];
        return droppedBits <= 0 || (lowest != 0 && __builtin_ctzll(lowest) >= droppedBits);
    }
    bool roundInlineIntoWideWord(number& value, roundingOutcome& outcome) const;
    roundingOutcome applyWide(number& value, std::int64_t shift);

    std::uint32_t wordLength_;
    std::int64_t fractionLength_;
    roundMode rounding_;
    overflowMode overflow_;
    // Word lengths up to 62 bits take the int64 path whenever the value's
    // significand has at most 63 bits: the hot path of a filter.
    bool fitsInt64_;
    std::int64_t lowestInt64_ = 0;
    std::int64_t highestInt64_ = 0;
    // Word lengths up to 126 bits take the 128-bit path for every inline
    // value: no GMP call at all.
    bool fitsInt128_;
    int128 lowestInt128_ = 0;
    int128 highestInt128_ = 0;
    // Bits of the range's largest magnitude: w - 1 (fixed) or w (ufixed).
    std::uint32_t magnitudeBits_;
    bool isSigned_;
    // The range's ends as integers (units of 2^-f), and scratch integers
    // kept between calls so that quantizing allocates nothing once warm.
    mpz_t lowest_;
    mpz_t highest_;
    mpz_t mantissa_;
    mpz_t integer_;
};
