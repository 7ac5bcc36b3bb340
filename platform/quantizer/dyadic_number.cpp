#include "dyadic_number.h"

#include <algorithm>

static_assert(sizeof(unsigned long) == 8, "an unsigned long holds a uint64_t");

void setScaledIntegerWide(number& target, std::int64_t k, std::int64_t exponent) {
    mpfr_ptr value = target.mpfr();
    if (k == 0) {
        mpfr_set_prec(value, MPFR_PREC_MIN);
        mpfr_set_zero(value, 1);
        return;
    }
    std::uint64_t magnitude = k < 0 ? 0 - static_cast<std::uint64_t>(k) : k;
    const int trailingZeros = __builtin_ctzll(magnitude);
    magnitude >>= trailingZeros;
    const mpfr_prec_t bits = 64 - __builtin_clzll(magnitude);
    mpfr_set_prec(value, bits);
    mpfr_set_ui_2exp(value, magnitude, static_cast<mpfr_exp_t>(exponent + trailingZeros),
                     MPFR_RNDN);
    if (k < 0) {
        mpfr_neg(value, value, MPFR_RNDN);
    }
}

void setScaledInteger(number& target, mpz_srcptr k, std::int64_t exponent) {
    mpfr_ptr value = target.mpfr();
    if (mpz_sgn(k) == 0) {
        setScaledInteger(target, std::int64_t{0}, 0);
        return;
    }
    const mpfr_prec_t bits = static_cast<mpfr_prec_t>(mpz_sizeinbase(k, 2));
    mpfr_set_prec(value, std::max<mpfr_prec_t>(bits, MPFR_PREC_MIN));
    mpfr_set_z_2exp(value, k, exponent, MPFR_RNDN);
    target.normalize();
}

number scaledInteger(mpz_srcptr k, std::int64_t exponent) {
    number value;
    setScaledInteger(value, k, exponent);
    return value;
}

number powerOfTwo(std::int64_t exponent) {
    number value;
    setScaledInteger(value, std::int64_t{1}, exponent);
    return value;
}

number infinity(int sign) {
    number value;
    mpfr_set_inf(value.mpfr(), sign);
    return value;
}
