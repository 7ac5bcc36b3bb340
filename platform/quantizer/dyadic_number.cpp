#include "dyadic_number.h"

#include <algorithm>

static_assert(sizeof(long) == 8, "a long holds an int64_t");

void setScaledInteger(number& target, std::int64_t k, std::int64_t exponent) {
    mpfr_ptr value = target.mpfr();
    if (k == 0) {
        mpfr_set_zero(value, 1);
        return;
    }
    // 64 bits hold any k; one limb, so this keeps the storage already there.
    mpfr_set_prec(value, 64);
    mpfr_set_si_2exp(value, static_cast<long>(k), static_cast<mpfr_exp_t>(exponent), MPFR_RNDN);
    target.normalize();
}

void setScaledInteger(number& target, mpz_srcptr k, std::int64_t exponent) {
    mpfr_ptr value = target.mpfr();
    if (mpz_sgn(k) == 0) {
        mpfr_set_zero(value, 1);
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
