// Quantization to a binary floating-point format of word length w and
// exponent length e, laid out as IEEE 754 lays out its formats: a sign, a
// biased exponent (bias 2^(e-1) - 1) and m = w - e - 1 fraction bits, with
// subnormals below 2^(1 - bias).
//
// A value is rounded under the round mode to m + 1 significant bits (fewer
// for subnormals) with an unbounded exponent; a result above realmax in
// magnitude then becomes +-Inf, an overflow. So directed rounding toward
// zero of a value just above realmax gives realmax, as in IEEE 754. Signed
// zeros, NaN and +-Inf are kept as they are.
#pragma once

#include <gmp.h>

#include <cstdint>

#include "number.h"
#include "quantizer_settings.h"
#include "rounding_outcome.h"

class floatRounding {
  public:
    floatRounding(std::uint32_t wordLength, std::uint32_t exponentLength, roundMode rounding);
    ~floatRounding();
    floatRounding(const floatRounding&) = delete;
    floatRounding& operator=(const floatRounding&) = delete;

    // Replaces value by its quantized value.
    roundingOutcome apply(number& value);

    std::int64_t fractionBits() const { return fractionBits_; }
    number realmax() const; // (2 - 2^-m) * 2^emax
    number realmin() const; // 2^emin, the smallest positive normal
    number eps() const;     // 2^-m, from 1 to the next larger value

  private:
    // The roundings of values wider than 63 bits, apart from apply() so
    // that its usual path stays small.
    __attribute__((noinline)) bool roundInt128(number& value, std::int64_t step) const;
    __attribute__((noinline)) bool roundWide(number& value, std::int64_t step);

    std::int64_t fractionBits_; // m
    std::int64_t maxExponent_;  // emax = bias
    std::int64_t minExponent_;  // emin = 1 - bias
    roundMode rounding_;
    bool fitsInt64_;  // significands of m + 2 bits fit an int64
    bool fitsInt128_; // and an __int128: the path of every inline value
    mpz_t mantissa_;
    mpz_t integer_;
};
