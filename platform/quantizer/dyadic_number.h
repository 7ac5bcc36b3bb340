// Exact dyadic values k * 2^exponent written into numbers: the results of
// every quantization and the constants of every format.
#pragma once

#include <gmp.h>

#include <cstdint>

#include "number.h"
#include "small_dyadic.h"

// target = k * 2^exponent through MPFR, for exponents beyond the fast write.
void setScaledIntegerWide(number& target, std::int64_t k, std::int64_t exponent);

// target = k * 2^exponent, exactly; k = 0 gives +0. Inline: every
// quantization ends here.
inline void setScaledInteger(number& target, std::int64_t k, std::int64_t exponent) {
    if (smallDyadic::writable(exponent)) {
        // Written at the significand's own width: already normalized.
        smallDyadic::write(target.mpfr(), k, exponent);
    } else {
        setScaledIntegerWide(target, k, exponent);
    }
}
void setScaledInteger(number& target, mpz_srcptr k, std::int64_t exponent);

// For a regular value of at most 63 bits of precision: value = mantissa *
// 2^exponent, and true; false otherwise. The fast read of the int64 paths.
inline bool smallMantissa(const number& value, std::int64_t& mantissa, std::int64_t& exponent) {
    return smallDyadic::read(value.mpfr(), mantissa, exponent);
}

number scaledInteger(mpz_srcptr k, std::int64_t exponent);
number powerOfTwo(std::int64_t exponent);
number infinity(int sign);
