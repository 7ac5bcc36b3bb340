// Exact dyadic values k * 2^exponent written into numbers and read from
// them through GMP integers: the results of the roundings' wide paths and
// the constants of every format. Values of up to 127 significant bits go
// through number's inline form (setScaled, smallSignificand, significand),
// which the roundings call directly.
#pragma once

#include <gmp.h>

#include <cstdint>

#include "number.h"

// target = k * 2^exponent, exactly; k = 0 gives +0.
void setScaledInteger(number& target, mpz_srcptr k, std::int64_t exponent);

// For a finite nonzero value, inline or wide: m and the returned exponent e
// with value = m * 2^e exactly (m may carry trailing zero bits). m's limbs
// are reused: they grow when needed and never shrink.
std::int64_t wideMantissa(const number& value, mpz_ptr m);

number scaledInteger(mpz_srcptr k, std::int64_t exponent);
number powerOfTwo(std::int64_t exponent);
number infinity(int sign);
