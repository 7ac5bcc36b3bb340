// / rounds to nearest, ties to even, at max(2p + 64, 128) bits.
#include "dyadic.h"

namespace {

// (a / b) rounded to nearest-even at the given number of significant bits,
// by integer division: q = a * 2^k / b is scaled to exactly `bits` bits and
// rounded on its remainder.
dyadic roundedQuotient(const dyadic& a, const dyadic& b, long bits) {
    // Division and rounding work on magnitudes; nearest-even is symmetric about zero, so the sign
    // can be put back at the end. b must not be zero, since GMP cannot divide by it.
    const int sign = sgn(a.m) * sgn(b.m);
    const mpz_class n = abs(a.m), d = abs(b.m);
    // For nonzero a this first k gives a quotient of bits or bits + 1 bits, so the loop lowers k
    // at most once. For 1/1 at 128 bits, k = 128 gives q = 2^128 with 129 bits, and k = 127 gives
    // the wanted 128.
    long k = bits - static_cast<long>(bitLength(n)) + static_cast<long>(bitLength(d));
    mpz_class q, r, scaledN, scaledD;
    for (;;) {
        scaledN = k >= 0 ? mpz_class(n * powerOfTwo(k)) : n;
        // For negative k the divisor grows instead of n shrinking, so no low bits are lost from
        // the remainder that decides the rounding.
        scaledD = k >= 0 ? d : mpz_class(d * powerOfTwo(-k));
        mpz_fdiv_qr(q.get_mpz_t(), r.get_mpz_t(), scaledN.get_mpz_t(), scaledD.get_mpz_t());
        if (static_cast<long>(bitLength(q)) <= bits)
            break;
        --k;
    }
    const int half = cmp(2 * r, scaledD);
    // (2^129 + 6) / 1 at 128 bits ends with k = -2, q = 2^127 + 1 and r = 2 out of 4: a tie with q
    // odd, so q goes up. For 2^129 + 2, q = 2^127 is even and stays.
    if (half > 0 || (half == 0 && mpz_odd_p(q.get_mpz_t())))
        q += 1;
    return {sign * q, a.e - b.e - k};
}

struct quotientCase {
    const char* name;
    dyadic a, b;
    unsigned long precision;
    bool forceMultiple;
    long divisionBits;
};

class division : public numberTest {};

TEST_F(division, roundsToNearestEvenAtTheDivisionPrecision) {
    const mpz_class full53 = powerOfTwo(53) - 1;
    const quotientCase cases[] = {
        {"1/3 at 53 bits", {1, 0}, {3, 0}, 53, false, 170},
        {"1/3 at 0 bits", {1, 0}, {3, 0}, 0, false, 128},
        {"1/3 at 32 bits", {1, 0}, {3, 0}, 32, false, 128},
        {"1/3 at 100 bits", {1, 0}, {3, 0}, 100, false, 264},
        {"1/3 at 53 bits forced to 64", {1, 0}, {3, 0}, 53, true, 192},
        {"-2/3 at 53 bits", {-2, 0}, {3, 0}, 53, false, 170},
        {"full significands, mixed signs",
         {full53, 10},
         {-(powerOfTwo(52) + 1), -7},
         53,
         false,
         170},
        {"wide operands", {powerOfTwo(400) - 1, -900}, {powerOfTwo(301) + 7, 1200}, 53, false, 170},
        {"tie below rounds to even", {powerOfTwo(129) + 2, 0}, {1, 0}, 0, false, 128},
        {"tie above rounds to even", {powerOfTwo(129) + 6, 0}, {1, 0}, 0, false, 128},
        {"exact quotient", {45, -3}, {-5, 900}, 53, false, 170},
    };
    for (const quotientCase& c : cases) {
        SCOPED_TRACE(c.name);
        number::setDefaultPrecision(c.precision, c.forceMultiple);
        // The expected quotient is rounded at divisionBits, so the checks below mean nothing if
        // this fails; ASSERT_EQ then ends the whole test.
        ASSERT_EQ(number::divisionPrecision(), c.divisionBits);
        const dyadic expected = roundedQuotient(c.a, c.b, c.divisionBits);

        const number a = fromDyadic(c.a), b = fromDyadic(c.b);
        const number quotient = a / b;
        EXPECT_TRUE(holds(quotient, expected));
        // holds compares values alone, so the width is checked here: the exact quotient -9 *
        // 2^-903 must take 4 bits, not 170.
        EXPECT_EQ(mpfr_get_prec(quotient.mpfr()),
                  static_cast<mpfr_prec_t>(std::max<size_t>(significantBits(expected.m), 1)));
        EXPECT_TRUE(holds(a, c.a)) << "operand changed";
        EXPECT_TRUE(holds(b, c.b)) << "operand changed";

        number inPlace = a;
        EXPECT_EQ(&(inPlace /= b), &inPlace);
        EXPECT_TRUE(holds(inPlace, expected));
    }
}

TEST_F(division, followsTheDefaultPrecisionInForceAtTheTimeOfDivision) {
    const number one(1.0, 53, false), three(3.0, 53, false);
    number::setDefaultPrecision(53, false);
    const number coarse = one / three;
    // The operands stay as they were and only the default moves, which widens the quotient to 2 *
    // 200 + 64 = 464 bits.
    number::setDefaultPrecision(200, false);
    const number fine = one / three;
    EXPECT_TRUE(holds(coarse, roundedQuotient({1, 0}, {3, 0}, 170)));
    EXPECT_TRUE(holds(fine, roundedQuotient({1, 0}, {3, 0}, 464)));
}

} // namespace
