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

#include "number.h"
#include "quantizer_settings.h"
#include "rounding_outcome.h"

class fixedPointRounding {
  public:
    fixedPointRounding(std::uint32_t wordLength, std::int64_t fractionLength, bool isSigned,
                       roundMode rounding, overflowMode overflow);
    ~fixedPointRounding();
    fixedPointRounding(const fixedPointRounding&) = delete;
    fixedPointRounding& operator=(const fixedPointRounding&) = delete;

    // Replaces value by its quantized value.
    roundingOutcome apply(number& value);

    number lowest() const;
    number highest() const;

  private:
    roundingOutcome applyInt64(number& value, std::int64_t mantissa, std::int64_t shift);
    roundingOutcome applyInt128(number& value, __int128 mantissa, std::int64_t shift);
    roundingOutcome applyWide(number& value, std::int64_t shift);

    std::uint32_t wordLength_;
    std::int64_t fractionLength_;
    bool isSigned_;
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
    __int128 lowestInt128_ = 0;
    __int128 highestInt128_ = 0;
    // The range's ends as integers (units of 2^-f), and scratch integers
    // kept between calls so that quantizing allocates nothing once warm.
    mpz_t lowest_;
    mpz_t highest_;
    mpz_t mantissa_;
    mpz_t integer_;
};
