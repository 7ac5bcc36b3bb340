// Exact dyadic values k * 2^exponent written into numbers: the results of
// every quantization and the constants of every format.
#pragma once

#include <gmp.h>

#include <cstdint>

#include "number.h"

// target = k * 2^exponent, exactly; k = 0 gives +0.
void setScaledInteger(number& target, std::int64_t k, std::int64_t exponent);
void setScaledInteger(number& target, mpz_srcptr k, std::int64_t exponent);

number scaledInteger(mpz_srcptr k, std::int64_t exponent);
number powerOfTwo(std::int64_t exponent);
number infinity(int sign);
