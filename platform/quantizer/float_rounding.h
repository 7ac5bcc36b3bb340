// Quantization to a binary floating-point format of word length w and
// exponent length e, laid out as IEEE 754 lays out its formats: a sign, a
// biased exponent (bias 2^(e-1) - 1) and m = w - e - 1 fraction bits, with
// subnormals below 2^(1 - bias).
//
// A value is rounded under the round mode to m + 1 significant bits (fewer
// for subnormals) with an unbounded exponent. A result above realmax in
// magnitude is an overflow, and what it becomes depends on the overflow mode:
//  - wrap follows IEEE 754 (section 7.4): 'fix', and the directed mode that
//    points away from the value's own infinity ('floor' for a positive,
//    'ceil' for a negative value), give +-realmax; 'nearest', 'round',
//    'convergent', and 'ceil' of a positive or 'floor' of a negative value,
//    give +-Inf;
//  - saturate gives +-realmax in every round mode.
// Signed zeros, NaN and +-Inf are kept as they are (an infinite input is no
// overflow).
#pragma once

#include <gmp.h>

#include <cstdint>

#include "number.h"
#include "quantizer_settings.h"
#include "rounding_outcome.h"

// Whether a value beyond realmax of the given sign becomes +-Inf (true) or
// +-realmax (false), by the rules above.
bool overflowsToInfinity(roundMode rounding, overflowMode overflow, bool negative);

class floatRounding {
  public:
    floatRounding(std::uint32_t wordLength, std::uint32_t exponentLength, roundMode rounding,
                  overflowMode overflow);
    ~floatRounding();
    floatRounding(const floatRounding&) = delete;
    floatRounding& operator=(const floatRounding&) = delete;

    // Replaces value by its quantized value.
    roundingOutcome apply(number& value);

    number realmax() const; // (2 - 2^-m) * 2^emax
    number realmin() const; // 2^emin, the smallest positive normal

    // Gives back scratch that an unusually wide value left large.
    void releaseScratch();

  private:
    // value, beyond realmax, becomes what the overflow rules make of it.
    void overflowed(number& value, int sign) const;
    // The roundings of values wider than 63 bits, apart from apply() so
    // that its usual path stays small.
    __attribute__((noinline)) bool roundInt128(number& value, std::int64_t step) const;
    __attribute__((noinline)) bool roundWide(number& value, std::int64_t step);

    std::int64_t fractionBits_; // m
    std::int64_t maxExponent_;  // emax = bias
    std::int64_t minExponent_;  // emin = 1 - bias
    roundMode rounding_;
    overflowMode overflow_;
    bool fitsInt64_;  // significands of m + 2 bits fit an int64
    bool fitsInt128_; // and an int128: the path of every inline value
    mpz_t mantissa_;
    mpz_t integer_;
    number realmax_;
    number lowest_; // -realmax
};
