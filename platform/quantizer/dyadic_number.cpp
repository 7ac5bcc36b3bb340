/*
 * Moves exact values k * 2^exponent between GMP integers and number. Writing picks a route by the
 * bit length of k: the inline form up to 127 bits, otherwise limbs aligned the way MPFR keeps
 * them, with MPFR's own conversion left for exponents outside its range. Reading reverses this,
 * taking m from the inline significand or from the raw MPFR limbs.
 */
#include "dyadic_number.h"

#include <algorithm>
#include <cstring>
#include <vector>

static_assert(GMP_NUMB_BITS == 64 && sizeof(mp_limb_t) == 8, "64-bit limbs");

void setScaledInteger(number& target, mpz_srcptr k, std::int64_t exponent) {
    const int sign = mpz_sgn(k);
    if (sign == 0) {
        target.setScaled(std::int64_t{0}, 0);
        return;
    }
    const std::size_t bits = mpz_sizeinbase(k, 2);
    // With |k| < 2^127, both m and -m fit the signed 128-bit type.
    if (bits <= 127) {
        const uint128 low = mpz_getlimbn(k, 0);
        const uint128 high = mpz_size(k) > 1 ? mpz_getlimbn(k, 1) : 0;
        const auto m = static_cast<number::integer>((high << 64) | low);
        target.setScaled(sign < 0 ? -m : m, exponent);
        return;
    }
    // An MPFR value over k's limbs shifted up to a set top bit, MPFR's form,
    // when its exponent lies in MPFR's range; else MPFR makes it (and
    // overflows or underflows as it does).
    const std::int64_t top = exponent + static_cast<std::int64_t>(bits);
    // MPFR's significand lies in [1/2, 1), so its exponent is top: k = 2^127 with exponent -10 has
    // 128 bits and top 118.
    if (top >= mpfr_get_emin() && top <= mpfr_get_emax()) {
        const mp_size_t count = static_cast<mp_size_t>(mpz_size(k));
        constexpr mp_size_t onStack = 16;
        mp_limb_t stackLimbs[onStack];
        std::vector<mp_limb_t> heapLimbs;
        mp_limb_t* limbs = stackLimbs;
        if (count > onStack) {
            heapLimbs.resize(static_cast<std::size_t>(count));
            limbs = heapLimbs.data();
        }
        const mp_limb_t* source = mpz_limbs_read(k);
        const unsigned zeros = static_cast<unsigned>(64 * count - static_cast<mp_size_t>(bits));
        // mpn_lshift requires a shift of 1 to 63, so already aligned limbs are copied instead.
        if (zeros != 0) {
            mpn_lshift(limbs, source, count, zeros);
        } else {
            std::copy(source, source + count, limbs);
        }
        __mpfr_struct view;
        // The view borrows limbs from the stack or the vector, so it is never cleared and must not
        // outlive this block.
        mpfr_custom_init_set(&view, sign < 0 ? -MPFR_REGULAR_KIND : MPFR_REGULAR_KIND,
                             static_cast<mpfr_exp_t>(top), static_cast<mpfr_prec_t>(64 * count),
                             limbs);
        target.assignExact(&view);
        return;
    }
    target.setZero(false);
    mpfr_ptr value = target.mpfr();
    // At this precision k itself needs no rounding; MPFR_RNDN matters only when the exponent
    // leaves the range.
    mpfr_set_prec(value, static_cast<mpfr_prec_t>(bits));
    mpfr_set_z_2exp(value, k, exponent, MPFR_RNDN);
    target.normalize();
}

std::int64_t wideMantissa(const number& value, mpz_ptr m) {
    if (value.isRegular()) {
        const number::integer k = value.significand();
        const uint128 magnitude = k < 0 ? -static_cast<uint128>(k) : static_cast<uint128>(k);
        mp_limb_t* limbs = mpz_limbs_write(m, 2);
        limbs[0] = static_cast<mp_limb_t>(magnitude);
        limbs[1] = static_cast<mp_limb_t>(magnitude >> 64);
        const mp_size_t size = limbs[1] != 0 ? 2 : 1;
        mpz_limbs_finish(m, k < 0 ? -size : size);
        return value.exponent();
    }
    // The MPFR significand read as an integer of whole limbs: the value is
    // that integer times 2^(exp - 64 * limbs).
    mpfr_srcptr x = value.mpfr();
    const mp_size_t count = (mpfr_get_prec(x) + 63) / 64;
    mp_limb_t* limbs = mpz_limbs_write(m, count);
    std::memcpy(limbs, mpfr_custom_get_significand(x), count * sizeof(mp_limb_t));
    mpz_limbs_finish(m, mpfr_signbit(x) ? -count : count);
    // For 1 at 128 bits of precision, exp is 1 and m is 2^127, so this returns -127.
    return static_cast<std::int64_t>(mpfr_get_exp(x)) - 64 * static_cast<std::int64_t>(count);
}

number scaledInteger(mpz_srcptr k, std::int64_t exponent) {
    number value;
    setScaledInteger(value, k, exponent);
    return value;
}

number powerOfTwo(std::int64_t exponent) {
    number value;
    value.setScaled(std::int64_t{1}, exponent);
    return value;
}

// A sign of zero counts as positive.
number infinity(int sign) {
    number value;
    value.setInfinity(sign < 0);
    return value;
}
