// Exact dyadic values k * 2^exponent written into numbers and read from
// them: the results of every quantization and the constants of every format.
// Values of up to 127 significant bits are read and written in number's
// inline form, in machine integers; only wider ones go through GMP.
#pragma once

#include <gmp.h>

#include <cstdint>

#include "number.h"

// target = k * 2^exponent, exactly; k = 0 gives +0. Inline: every
// quantization ends here.
inline void setScaledInteger(number& target, std::int64_t k, std::int64_t exponent) {
    target.setScaled(k, exponent);
}
inline void setScaledInteger(number& target, number::integer k, std::int64_t exponent) {
    target.setScaled(k, exponent);
}
void setScaledInteger(number& target, mpz_srcptr k, std::int64_t exponent);

// For a regular value whose significand fits 64 bits: value = mantissa *
// 2^exponent, and true; false otherwise. The fast read of the int64 paths.
inline bool smallMantissa(const number& value, std::int64_t& mantissa, std::int64_t& exponent) {
    return value.smallSignificand(mantissa, exponent);
}

// For a finite nonzero value, inline or wide: m and the returned exponent e
// with value = m * 2^e exactly (m may carry trailing zero bits). m's limbs
// are reused: they grow when needed and never shrink.
std::int64_t wideMantissa(const number& value, mpz_ptr m);

number scaledInteger(mpz_srcptr k, std::int64_t exponent);
number powerOfTwo(std::int64_t exponent);
number infinity(int sign);
