// Exact test values: numbers made from 128-bit integers scaled by powers of
// two or from doubles, and a readable form of a number for failure messages.
#pragma once

#include <gmp.h>

#include <cstdint>
#include <string>

#include "int128.h"
#include "number.h"

inline number scaled(int128 k, long exponent) {
    const bool negative = k < 0;
    const uint128 magnitude =
        negative ? static_cast<uint128>(0) - static_cast<uint128>(k) : static_cast<uint128>(k);
    mpz_t z;
    mpz_init_set_ui(z, static_cast<unsigned long>(magnitude >> 64));
    mpz_mul_2exp(z, z, 64);
    mpz_add_ui(z, z, static_cast<unsigned long>(magnitude));
    if (negative) {
        mpz_neg(z, z);
    }
    number value;
    mpfr_set_prec(value.mpfr(), 128);
    mpfr_set_z_2exp(value.mpfr(), z, exponent, MPFR_RNDN);
    value.normalize();
    mpz_clear(z);
    return value;
}

// The double's value, held as a number assigned from it.
inline number fromDouble(double value) {
    number n;
    n = value;
    return n;
}

// Exact binary form, e.g. "-1.101p-3", "@NaN@", "-0".
inline std::string shown(const number& value) {
    if (mpfr_zero_p(value.mpfr())) {
        return mpfr_signbit(value.mpfr()) ? "-0" : "0";
    }
    char* text = nullptr;
    mpfr_asprintf(&text, "%Rb", value.mpfr());
    std::string result = text;
    mpfr_free_str(text);
    return result;
}

// Same value and, for zeros, the same sign; NaN matches NaN.
inline bool identical(const number& a, const number& b) {
    mpfr_srcptr x = a.mpfr();
    mpfr_srcptr y = b.mpfr();
    if (mpfr_nan_p(x) || mpfr_nan_p(y)) {
        return mpfr_nan_p(x) && mpfr_nan_p(y);
    }
    return mpfr_equal_p(x, y) && mpfr_signbit(x) == mpfr_signbit(y);
}

// Stored at the width of its significand, as the number library keeps every
// value: a quantized value must not keep the width it came in with.
inline bool isNormalized(const number& value) {
    const mpfr_prec_t needed = mpfr_min_prec(value.mpfr());
    return mpfr_get_prec(value.mpfr()) == (needed < MPFR_PREC_MIN ? MPFR_PREC_MIN : needed);
}
