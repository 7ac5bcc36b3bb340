// Exact reads and writes of values k * 2^exponent whose integer k fits a
// machine integer, straight from and into the limbs of an MPFR value through
// MPFR's custom interface (its documented access to the significand, the
// exponent and the precision).
//
// These are the fast paths of the arithmetic and of the quantizers: the
// values of a fixed-point datapath have a few dozen significant bits, and for
// them a general MPFR call (with its flag handling and rounding machinery)
// costs many times the arithmetic itself. Each result is exactly what the
// general path stores: the same value, at its significant bits only.
#pragma once

#include <mpfr.h>

#include <cstdint>

static_assert(GMP_NUMB_BITS == 64 && sizeof(mp_limb_t) == 8, "64-bit limbs");

namespace smallDyadic {

using wide = __int128;
using wideUnsigned = unsigned __int128;

// The largest exponent magnitude the fast paths write. Well inside MPFR's
// default exponent range (about +-2^30), which nothing in the process
// changes, so a fast result can never overflow or underflow there; values
// beyond it take the general path, which handles the range.
constexpr std::int64_t exponentLimit = std::int64_t{1} << 28;

// For a regular x of at most 63 bits of precision: x = mantissa * 2^exponent
// with |mantissa| < 2^63, and true. False for zero, NaN, Inf and wider x.
inline bool read(mpfr_srcptr x, std::int64_t& mantissa, std::int64_t& exponent) {
    const mpfr_prec_t bits = mpfr_get_prec(x);
    if (bits > 63 || !mpfr_regular_p(x)) {
        return false;
    }
    // One limb, its top bit set, the bits below the precision zero.
    const mp_limb_t limb = *static_cast<const mp_limb_t*>(mpfr_custom_get_significand(x));
    const std::int64_t magnitude = static_cast<std::int64_t>(limb >> (64 - bits));
    mantissa = mpfr_signbit(x) ? -magnitude : magnitude;
    exponent = static_cast<std::int64_t>(mpfr_custom_get_exp(x)) - bits;
    return true;
}

// Whether write() may store k * 2^exponent for |k| < 2^127.
inline bool writable(std::int64_t exponent) {
    return exponent >= -exponentLimit && exponent <= exponentLimit;
}

// x = k * 2^exponent exactly, for writable(exponent). x keeps exactly the
// significant bits of k (its trailing zero bits dropped), and k = 0 gives +0
// at MPFR_PREC_MIN: the storage the general path leaves.
inline void write(mpfr_ptr x, std::int64_t k, std::int64_t exponent) {
    mp_limb_t* limbs = static_cast<mp_limb_t*>(mpfr_custom_get_significand(x));
    if (k == 0) {
        mpfr_custom_init_set(x, MPFR_ZERO_KIND, 0, MPFR_PREC_MIN, limbs);
        return;
    }
    // Every MPFR value owns at least one limb, which a 64-bit k fits.
    std::uint64_t magnitude = k < 0 ? 0 - static_cast<std::uint64_t>(k) : k;
    const int trailingZeros = __builtin_ctzll(magnitude);
    magnitude >>= trailingZeros;
    const int leadingZeros = __builtin_clzll(magnitude);
    const int bits = 64 - leadingZeros;
    limbs[0] = magnitude << leadingZeros;
    // The value is 0.1... * 2^top in MPFR's terms.
    const mpfr_exp_t top = static_cast<mpfr_exp_t>(exponent + trailingZeros + bits);
    mpfr_custom_init_set(x, k < 0 ? -MPFR_REGULAR_KIND : MPFR_REGULAR_KIND, top, bits, limbs);
}

// The same for |k| < 2^127; x is resized through MPFR only when the result
// needs a second limb.
inline void write(mpfr_ptr x, wide k, std::int64_t exponent) {
    if (static_cast<std::int64_t>(k) == k) {
        write(x, static_cast<std::int64_t>(k), exponent);
        return;
    }
    wideUnsigned magnitude = k < 0 ? -static_cast<wideUnsigned>(k) : static_cast<wideUnsigned>(k);
    const std::uint64_t lowLimb = static_cast<std::uint64_t>(magnitude);
    const int trailingZeros =
        lowLimb != 0 ? __builtin_ctzll(lowLimb)
                     : 64 + __builtin_ctzll(static_cast<std::uint64_t>(magnitude >> 64));
    magnitude >>= trailingZeros;
    const std::uint64_t high = static_cast<std::uint64_t>(magnitude >> 64);
    const int bits = high != 0 ? 128 - __builtin_clzll(high)
                               : 64 - __builtin_clzll(static_cast<std::uint64_t>(magnitude));
    const mpfr_exp_t top = static_cast<mpfr_exp_t>(exponent + trailingZeros + bits);
    mp_limb_t* limbs;
    if (bits > 64) {
        mpfr_set_prec(x, bits);
        limbs = static_cast<mp_limb_t*>(mpfr_custom_get_significand(x));
        magnitude <<= 128 - bits;
        limbs[0] = static_cast<mp_limb_t>(magnitude);
        limbs[1] = static_cast<mp_limb_t>(magnitude >> 64);
    } else {
        limbs = static_cast<mp_limb_t*>(mpfr_custom_get_significand(x));
        limbs[0] = static_cast<mp_limb_t>(magnitude) << (64 - bits);
    }
    mpfr_custom_init_set(x, k < 0 ? -MPFR_REGULAR_KIND : MPFR_REGULAR_KIND, top, bits, limbs);
}

} // namespace smallDyadic
