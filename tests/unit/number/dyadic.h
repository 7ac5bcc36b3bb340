// Test support: exact dyadic values m * 2^e built and checked with GMP
// integers, without going through number's arithmetic.
#pragma once

#include "number.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

struct dyadic {
    mpz_class m;
    long e;
};

inline size_t bitLength(const mpz_class& m) {
    return m == 0 ? 0 : mpz_sizeinbase(m.get_mpz_t(), 2);
}

inline mpz_class powerOfTwo(unsigned long k) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 2, k);
    return p;
}

// Significant bits of m once its trailing zero bits are dropped.
inline size_t significantBits(const mpz_class& m) {
    if (m == 0)
        return 0;
    return bitLength(m) - mpz_scan1(m.get_mpz_t(), 0);
}

// Writes m * 2^e into n through the raw access that quantizers use.
inline number fromDyadic(const dyadic& d) {
    number n;
    mpfr_set_prec(n.mpfr(), std::max<mpfr_prec_t>(bitLength(d.m), MPFR_PREC_MIN));
    mpfr_set_z_2exp(n.mpfr(), d.m.get_mpz_t(), d.e, MPFR_RNDN);
    n.normalize();
    return n;
}

// Exact sums, negations and products of dyadics, in integer arithmetic.
inline dyadic exactSum(const dyadic& a, const dyadic& b) {
    const long e = std::min(a.e, b.e);
    return {a.m * powerOfTwo(a.e - e) + b.m * powerOfTwo(b.e - e), e};
}

inline dyadic negated(const dyadic& d) {
    return {-d.m, d.e};
}

inline dyadic exactProduct(const dyadic& a, const dyadic& b) {
    return {a.m * b.m, a.e + b.e};
}

// A named pair of operands, for tables of cases.
struct operands {
    const char* name;
    dyadic a, b;
};

// The storage of a result is the significant bits of its value, no more.
inline testing::AssertionResult storedCompactly(const number& n) {
    const mpfr_prec_t bits = mpfr_get_prec(n.mpfr());
    const mpfr_prec_t needed = std::max<mpfr_prec_t>(mpfr_min_prec(n.mpfr()), MPFR_PREC_MIN);
    if (bits == needed)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << bits << " bits stored for " << needed << " significant";
}

inline std::string hexOf(mpfr_srcptr x) {
    char* text = nullptr;
    mpfr_asprintf(&text, "%Ra", x);
    std::string result(text);
    mpfr_free_str(text);
    return result;
}

// n holds exactly m * 2^e.
inline testing::AssertionResult holds(const number& n, const dyadic& d) {
    mpfr_t expected;
    mpfr_init2(expected, std::max<mpfr_prec_t>(bitLength(d.m), MPFR_PREC_MIN));
    mpfr_set_z_2exp(expected, d.m.get_mpz_t(), d.e, MPFR_RNDN);
    const bool same = mpfr_equal_p(n.mpfr(), expected);
    const std::string want = hexOf(expected);
    mpfr_clear(expected);
    if (same)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "holds " << hexOf(n.mpfr()) << ", expected " << want;
}

inline uint64_t bitsOf(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// Saves and restores the process-wide defaults around each test.
class numberTest : public testing::Test {
  protected:
    void SetUp() override {
        savedPrecision = number::getDefaultPrecision();
        savedFlag = number::getDefaultForceMultiplePrecision();
    }
    void TearDown() override { number::setDefaultPrecision(savedPrecision, savedFlag); }

  private:
    unsigned long savedPrecision = 0;
    bool savedFlag = false;
};
