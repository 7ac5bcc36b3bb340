// +, -, * and their compound forms are exact whatever the operands' exponents;
// comparisons are exact.
#include "dyadic.h"

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

// Runs the operators of number on operands given as integer pairs m * 2^e and compares the results
// with the same operations done in GMP integers, so the expected values do not depend on the
// arithmetic under test. In the arithmetic tests fromDyadic builds the operands, exactSum and
// exactProduct give the expectations, and holds compares the values. Where storage matters, a
// separate check looks at the precision kept. Infinities and NaN have no dyadic form, so those
// cases are compared with plain double arithmetic. The random tests use fixed seeds, so a failing
// case comes back on every run.
const mpz_class full53 = powerOfTwo(53) - 1;

// Each pair is both added, subtracted and multiplied, so one row covers several situations. The
// first row sums to (2^2000 + 1) * 2^-1000, which needs 2001 bits. In the carry row, 2^53 - 1 +
// 2^52 = 3 * 2^52 - 1 needs 54 bits.
const std::vector<operands> cases = {
    {"exponent span of 2000 bits", {1, 1000}, {1, -1000}},
    {"smaller operand first", {1, -1000}, {1, 1000}},
    {"full significands far apart", {full53, 500}, {full53, -500}},
    {"cancellation to zero", {3, 0}, {3, 0}},
    {"carry above the top bit, full width below", {full53, 0}, {1, 52}},
    {"carry above the top bit, swapped", {1, 52}, {full53, 0}},
    {"zero and a wide value", {0, 0}, {full53, 10}},
    {"wide value and zero", {full53, 10}, {0, 0}},
    {"beyond the double range", {full53, 971}, {full53, 971}},
    {"wide operand, span over 5000 bits", {-(powerOfTwo(200) + 1), -2100}, {7, 3000}},
    {"subnormal doubles", {1, -1074}, {3, -1074}},
    {"mixed signs", {5, -3}, {-7, 60}},
};

TEST(exactArithmetic, sumsDifferencesAndProductsInEveryForm) {
    for (const operands& c : cases) {
        SCOPED_TRACE(c.name);
        const number a = fromDyadic(c.a);
        const number b = fromDyadic(c.b);
        const dyadic sum = exactSum(c.a, c.b);
        const dyadic difference = exactSum(c.a, negated(c.b));
        const dyadic product = exactProduct(c.a, c.b);

        const number results[] = {a + b, a - b, a * b};
        EXPECT_TRUE(holds(results[0], sum));
        EXPECT_TRUE(holds(results[1], difference));
        EXPECT_TRUE(holds(results[2], product));
        // holds compares values only and would accept a correct result kept at too many bits, so
        // the width needs its own check.
        for (const number& r : results)
            EXPECT_TRUE(storedCompactly(r));
        EXPECT_TRUE(holds(a, c.a)) << "operand changed";
        EXPECT_TRUE(holds(b, c.b)) << "operand changed";

        number s = a, d = a, p = a;
        // Comparing addresses shows that the compound form returns its left operand itself and not
        // a copy.
        EXPECT_EQ(&(s += b), &s);
        EXPECT_EQ(&(d -= b), &d);
        EXPECT_EQ(&(p *= b), &p);
        EXPECT_TRUE(holds(s, sum));
        EXPECT_TRUE(holds(d, difference));
        EXPECT_TRUE(holds(p, product));
        EXPECT_TRUE(storedCompactly(s));
        EXPECT_TRUE(storedCompactly(p));
        EXPECT_TRUE(holds(b, c.b)) << "operand changed";
    }
}

// A wide value times an inline one, the product of a wide filter's
// coefficient and state, which has a path of its own for factors of up to
// 64 bits: random widths, signs and exponents, the factors 1 and 2^64 - 1,
// all-ones significands, and factors just too wide for that path.
TEST(exactArithmetic, wideTimesInlineProductsAreExact) {
    gmp_randclass random(gmp_randinit_default);
    random.seed(64);
    std::mt19937_64 draw(64);
    std::vector<operands> pairs;
    for (int n = 0; n < 400; ++n) {
        // The widths run from 128 to 527 bits, so this factor is always beyond the 127 bits that
        // the inline form can take.
        const unsigned long wideBits = 128 + draw() % 400;
        // Setting the top bit fixes the width at wideBits, and setting the lowest bit leaves no
        // trailing zeros to drop, so the value has exactly that many significant bits.
        mpz_class w = mpz_class(random.get_z_bits(wideBits)) | powerOfTwo(wideBits - 1) | 1;
        if (n % 10 == 0) {
            w = powerOfTwo(wideBits) - 1;
        }
        // Usually 1 to 64 bits; every fifth case draws from 1 to 127, which can pass the 64-bit
        // limit while the factor still fits the inline form.
        const unsigned long smallBits = 1 + draw() % (n % 5 == 0 ? 127 : 64);
        mpz_class k = mpz_class(random.get_z_bits(smallBits)) | powerOfTwo(smallBits - 1) | 1;
        // Multiples of 14 take the factor 1, the other multiples of 7 take 2^64 - 1: the smallest
        // and the largest factor of at most 64 bits.
        if (n % 7 == 0) {
            k = n % 14 == 0 ? mpz_class(1) : powerOfTwo(64) - 1;
        }
        if (n % 2 != 0) {
            w = -w;
        }
        // Together with the sign of w this gives all four sign combinations: n = 0, 1, 2, 3 yield
        // ++, --, +- and -+.
        if (n % 3 != 0) {
            k = -k;
        }
        // The cast comes before the subtraction because the drawn value is unsigned: 10 - 3000
        // would wrap around instead of giving -2990.
        const long we = static_cast<long>(draw() % 6000) - 3000;
        const long ke = static_cast<long>(draw() % 600) - 300;
        pairs.push_back({"wide times inline", {w, we}, {k, ke}});
    }
    for (const operands& c : pairs) {
        const number a = fromDyadic(c.a);
        const number b = fromDyadic(c.b);
        const dyadic product = exactProduct(c.a, c.b);
        number p = a;
        // q starts inline and must turn wide: both significands are odd, so the product is odd and
        // has at least 128 significant bits.
        number q = b;
        p *= b;
        q *= a;
        for (const number& r : {a * b, b * a, p, q}) {
            ASSERT_TRUE(holds(r, product))
                << c.a.m << " * 2^" << c.a.e << " times " << c.b.m << " * 2^" << c.b.e;
            ASSERT_TRUE(storedCompactly(r));
        }
        // holds reads through the raw access, which moves an inline value into MPFR form. Checking
        // the operands before the products were computed would keep b off the inline path.
        ASSERT_TRUE(holds(a, c.a)) << "operand changed";
        ASSERT_TRUE(holds(b, c.b)) << "operand changed";
    }
}

// Sums and differences with a wide operand, which have a path of their own
// when the aligned operands span at most 12 limbs: random widths, signs and
// exponent gaps from none to beyond that span, exact cancellation, carries
// out of all-ones significands, and inline operands beside wide ones.
TEST(exactArithmetic, wideSumsAndDifferencesAreExact) {
    gmp_randclass random(gmp_randinit_default);
    random.seed(12);
    std::mt19937_64 draw(12);
    std::vector<operands> pairs;
    for (int n = 0; n < 600; ++n) {
        const unsigned long bitsA = 128 + draw() % 400;
        // From 1 to 500 bits, so the second operand falls on either side of the 127-bit inline
        // limit.
        const unsigned long bitsB = 1 + draw() % 500;
        mpz_class m = mpz_class(random.get_z_bits(bitsA)) | powerOfTwo(bitsA - 1) | 1;
        mpz_class k = mpz_class(random.get_z_bits(bitsB)) | powerOfTwo(bitsB - 1) | 1;
        const long ea = static_cast<long>(draw() % 2000) - 1000;
        // The gap runs from -500 to 499. With 527 bits in m and a gap of -500 the operands span
        // 1027 bits, well past 12 limbs of 64 bits (768).
        long eb = ea + static_cast<long>(draw() % 1000) - 500;
        switch (n % 6) {
        case 1: // the same value: cancels exactly when subtracted
            k = m;
            eb = ea;
            break;
        case 2: // all ones, aligned so that the sum carries into a new top bit
            m = powerOfTwo(bitsA) - 1;
            k = 1;
            eb = ea;
            break;
        case 3: // close exponents: partial cancellation
            eb = ea + static_cast<long>(draw() % 8) - 4;
            break;
        default:
            break;
        }
        if (n % 2 != 0) {
            m = -m;
        }
        // The random sign decides which operation meets the special case. With k = m, equal signs
        // cancel in the differences and opposite signs in the sum; with m all ones, k = 1 carries
        // in the sum and k = -1 in the difference.
        if (draw() % 2 != 0) {
            k = -k;
        }
        pairs.push_back({"wide sum", {m, ea}, {k, eb}});
    }
    for (const operands& c : pairs) {
        const number a = fromDyadic(c.a);
        const number b = fromDyadic(c.b);
        const dyadic sum = exactSum(c.a, c.b);
        const dyadic difference = exactSum(c.a, negated(c.b));
        const dyadic reversed = exactSum(c.b, negated(c.a));
        number s = a;
        number d = a;
        // Starting from b puts the wide operand on the right of the subtraction, with a left
        // operand that may be inline.
        number r = b;
        s += b;
        d -= b;
        r -= a;
        // The first element names its type because the nested braces after it give the compiler
        // nothing to deduce one from.
        for (const auto& [result, expected] : {std::pair<number, dyadic>{a + b, sum},
                                               {a - b, difference},
                                               {b - a, reversed},
                                               {s, sum},
                                               {d, difference},
                                               {r, reversed}}) {
            ASSERT_TRUE(holds(result, expected))
                << c.a.m << " * 2^" << c.a.e << " and " << c.b.m << " * 2^" << c.b.e;
            ASSERT_TRUE(storedCompactly(result));
            // mpfr_equal_p treats -0 and +0 as equal, so holds cannot see the sign of a zero.
            if (expected.m == 0) {
                ASSERT_FALSE(result.isNegative()) << "an exact cancellation gives +0";
            }
        }
        ASSERT_TRUE(holds(a, c.a)) << "operand changed";
        ASSERT_TRUE(holds(b, c.b)) << "operand changed";
    }
}

TEST(exactArithmetic, longChainsStayExact) {
    // Alternating terms spread over about 3000 bits of exponent.
    dyadic expected{0, 0};
    // The 53 bits given here must not limit the sum: the terms run from 1 * 2^-1480 to 161 *
    // 2^1480.
    number accumulator(0.0, 53, false);
    for (long k = -40; k <= 40; ++k) {
        const dyadic term{(k % 2 == 0 ? 1 : -1) * mpz_class(2 * k + 81), 37 * k};
        expected = exactSum(expected, term);
        accumulator += fromDyadic(term);
    }
    EXPECT_TRUE(holds(accumulator, expected));

    dyadic power{1, 0};
    number running(1.0, 53, false);
    const number factor = fromDyadic({full53, -53});
    for (int k = 0; k < 12; ++k) {
        power = exactProduct(power, {full53, -53});
        running = running * factor;
    }
    EXPECT_TRUE(holds(running, power));
    // The significand (2^53 - 1)^12 is odd and just below 2^636, so exactly 636 bits must be
    // stored.
    EXPECT_EQ(mpfr_get_prec(running.mpfr()), static_cast<mpfr_prec_t>(significantBits(power.m)));
}

TEST(exactArithmetic, oneObjectAsBothOperands) {
    const dyadic x{powerOfTwo(300) + 1, -150};
    number a = fromDyadic(x);
    EXPECT_TRUE(holds(a * a, exactProduct(x, x)));
    EXPECT_TRUE(holds(a / a, {1, 0}));
    EXPECT_TRUE(holds(a + a, {x.m, x.e + 1}));
    EXPECT_TRUE(holds(a - a, {0, 0}));

    number sum = a, difference = a, product = a, quotient = a;
    // The destination is also the right operand here, so an operator that overwrote it before
    // reading it to the end would give a wrong value.
    sum += sum;
    difference -= difference;
    product *= product;
    quotient /= quotient;
    EXPECT_TRUE(holds(sum, {x.m, x.e + 1}));
    EXPECT_TRUE(holds(difference, {0, 0}));
    EXPECT_TRUE(holds(product, exactProduct(x, x)));
    EXPECT_TRUE(holds(quotient, {1, 0}));
}

TEST(exactArithmetic, unaryMinusIsExactAndLeavesTheOperand) {
    const dyadic x{-(powerOfTwo(90) + 3), 700};
    const number a = fromDyadic(x);
    EXPECT_TRUE(holds(-a, negated(x)));
    EXPECT_TRUE(holds(a, x));
    // The sign is read from the double, since holds would accept either zero.
    EXPECT_TRUE(std::signbit((-number(0.0, 53, false)).todouble()));
    EXPECT_TRUE(std::isnan((-number(NAN, 53, false)).todouble()));
}

// Zeros, infinities and NaN behave as in IEEE-754 double arithmetic, which is
// exact for these operands; the double result is the expectation.
TEST(exactArithmetic, specialValuesFollowIeeeRules) {
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0, -0.0, inf, -inf, NAN, 1.0, -4.0};
    for (double x : values) {
        for (double y : values) {
            SCOPED_TRACE(testing::Message() << x << " and " << y);
            const number a(x, 53, false), b(y, 53, false);
            const double expected[] = {x + y, x - y, x * y, x / y};
            number compound[] = {a, a, a, a};
            compound[0] += b;
            compound[1] -= b;
            compound[2] *= b;
            compound[3] /= b;
            const number results[] = {a + b, a - b, a * b, a / b};
            for (int op = 0; op < 4; ++op) {
                // The cast gives both pointers the same type, which the braced list requires.
                for (const number* r : {&results[op], static_cast<const number*>(&compound[op])}) {
                    const double got = r->todouble();
                    // NaN is matched by kind only, as its sign and payload may differ between the
                    // two sides. Other results are compared by bits, which keeps -0 apart from +0.
                    if (std::isnan(expected[op]))
                        EXPECT_TRUE(std::isnan(got)) << "operation " << op;
                    else
                        EXPECT_EQ(bitsOf(got), bitsOf(expected[op])) << "operation " << op;
                }
            }
        }
    }
}

TEST(exactArithmetic, comparisonsAreExact) {
    const double inf = std::numeric_limits<double>::infinity();
    struct comparison {
        const char* name;
        number a, b;
        bool less, equal;
    };
    // This table hides the operand table of the same name. In the first rows the values differ by
    // 2^-1000 beside 2^1000, so a comparison rounded to double would call them equal. Both flags
    // are false when a is greater and when either side is NaN.
    const comparison cases[] = {
        {"2^1000 + 2^-1000 against 2^1000", fromDyadic({powerOfTwo(2000) + 1, -1000}),
         fromDyadic({1, 1000}), false, false},
        {"2^1000 against 2^1000 + 2^-1000", fromDyadic({1, 1000}),
         fromDyadic({powerOfTwo(2000) + 1, -1000}), true, false},
        {"equal values built apart", fromDyadic({powerOfTwo(300) + 1, -300}),
         number(1.0, 53, false) + fromDyadic({1, -300}), false, true},
        {"tiny negative against zero", fromDyadic({-1, -5000}), number(0.0, 53, false), true,
         false},
        {"-0 against +0", number(-0.0, 53, false), number(0.0, 53, false), false, true},
        {"-Inf against -max", number(-inf, 53, false), number(-1.7976931348623157e308, 53, false),
         true, false},
        {"Inf against Inf", number(inf, 53, false), number(inf, 53, false), false, true},
        {"NaN against 1", number(NAN, 53, false), number(1.0, 53, false), false, false},
        {"1 against NaN", number(1.0, 53, false), number(NAN, 53, false), false, false},
        {"NaN against NaN", number(NAN, 53, false), number(NAN, 53, false), false, false},
    };
    for (const comparison& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a < c.b, c.less);
        EXPECT_EQ(c.a == c.b, c.equal);
    }
}

TEST(exactArithmetic, normalizeDropsTrailingZeroBitsOfARawWrite) {
    number n(0.0, 53, false);
    // The precision is set before the value, because mpfr_set_prec discards what the variable
    // held.
    mpfr_set_prec(n.mpfr(), 300);
    mpfr_set_ui_2exp(n.mpfr(), 12, 400, MPFR_RNDN);
    n.normalize();
    // 12 * 2^400 is 3 * 2^402, so 2 of the 300 bits remain.
    EXPECT_EQ(mpfr_get_prec(n.mpfr()), 2);
    EXPECT_TRUE(holds(n, {3, 402}));
}

} // namespace
