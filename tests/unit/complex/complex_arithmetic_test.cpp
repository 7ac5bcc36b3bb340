/*
 * Checks the complex add, multiply and divide helpers one call at a time: each test compares the
 * numeric result and, in all but the unit-lead test, the quantize calls behind it. The recording
 * quantizers log a value before they round it, so an expected log entry is the raw sum or product
 * while the expected result is built from the rounded ones. Rounding is switched on per role
 * inside a test; without it a quantizer only records. The last test covers the unit-lead
 * predicate, which must not quantize at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bound_quantizers.h"
#include "complex_arithmetic.h"
#include "complex_values.h"

namespace {

using complexArithmetic = boundQuantizers;
using calls = std::vector<quantizeCall>;

TEST_F(complexArithmetic, addQuantizesRealThenImaginaryAndKeepsOperands) {
    sum.roundTo(1, rounding::floor);
    const cnumber a = cnum(0.75, -0.5);
    const cnumber b = cnum(0.5, 0.25);
    EXPECT_EQ(todouble(complexAdd(roles, a, b)), std::complex<double>(1.0, -0.5));
    EXPECT_EQ(log, (calls{{'s', 1.25}, {'s', -0.25}}));
    EXPECT_EQ(todouble(a), std::complex<double>(0.75, -0.5));
    EXPECT_EQ(todouble(b), std::complex<double>(0.5, 0.25));

    // Adding to zero still quantizes both parts.
    log.clear();
    EXPECT_EQ(todouble(complexAdd(roles, cnum(0, 0), cnum(0.75, 0.25))),
              std::complex<double>(0.5, 0.0));
    EXPECT_EQ(log, (calls{{'s', 0.75}, {'s', 0.25}}));
}

// The coefficient f is both the first factor and the destination, so the four products must be
// formed from its old parts before either is overwritten. Only s passes the multiplicand
// quantizer; f is used as it is.
TEST_F(complexArithmetic, multiplyQuantizesStateCopiesThenAllFourProducts) {
    multiplicand.roundTo(1, rounding::floor); // s becomes (0.5, -0.5)
    product.roundTo(2, rounding::floor);
    cnumber f = cnum(0.5, 0.25);
    const cnumber s = cnum(0.75, -0.375);
    cnumber& result = complexMultiply(roles, f, s);
    EXPECT_EQ(&result, &f);
    // p1 = 0.25, p2 = -0.125 -> -0.25, p3 = -0.25, p4 = 0.125 -> 0.
    EXPECT_EQ(todouble(f), std::complex<double>(0.5, -0.25));
    // Each part is summed as soon as its two products exist: p, p, s for the real part, then p, p,
    // s for the imaginary one. The real sum is 0.25 - (-0.25) = 0.5, which uses the rounded second
    // product.
    EXPECT_EQ(log, (calls{{'m', 0.75},
                          {'m', -0.375},
                          {'p', 0.25},
                          {'p', -0.125},
                          {'s', 0.5},
                          {'p', -0.25},
                          {'p', 0.125},
                          {'s', -0.25}}));
    // The state keeps its value although its multiplicand-quantized copy differs.
    EXPECT_EQ(todouble(s), std::complex<double>(0.75, -0.375));
}

// A zero imaginary part in f gives no shortcut: the two products with it are still quantized and
// summed, so the call count does not depend on the coefficient's value. The log compares doubles,
// so a negative zero product also matches 0.0.
TEST_F(complexArithmetic, multiplyByPromotedRealCoefficientQuantizesZeroCrossProducts) {
    cnumber f = cnum(0.5, 0.0);
    complexMultiply(roles, f, cnum(0.75, -0.375));
    EXPECT_EQ(todouble(f), std::complex<double>(0.375, -0.1875));
    EXPECT_EQ(log, (calls{{'m', 0.75},
                          {'m', -0.375},
                          {'p', 0.375},
                          {'p', 0.0},
                          {'s', 0.375},
                          {'p', -0.1875},
                          {'p', 0.0},
                          {'s', -0.1875}}));
}

// The product quantizer rounds up here so that an excess too small to see in a double becomes a
// whole step of 2^-8. That tells multiplication by a reciprocal apart from direct division.
TEST_F(complexArithmetic, divideByRealMultipliesByTheRoundedReciprocal) {
    product.roundTo(8, rounding::ceil);
    cnumber z = cnum(3.0, 6.0);
    const number three = num(3.0);
    cnumber& result = divideByReal(roles, z, three);
    EXPECT_EQ(&result, &z);

    // 1/3 is rounded by the number library's division; its product with 3
    // is not exactly 1, so the ceiling quantizer moves it one step up, where
    // a direct division would have given exactly 1 and 2.
    const number reciprocal = num(1.0) / three;
    // The expected parts repeat the reciprocal and the rounding with the same number type, so the
    // comparison below is made on numbers and not on values already narrowed to double.
    number re = num(3.0) * reciprocal;
    number im = num(6.0) * reciprocal;
    // A separate log keeps these reference calls out of the fixture's log, whose size is checked
    // below.
    std::vector<quantizeCall> scratch;
    recordingQuantizer expected('e', scratch);
    expected.roundTo(8, rounding::ceil);
    expected.quantize(re);
    expected.quantize(im);
    EXPECT_TRUE(z.re == re);
    EXPECT_TRUE(z.im == im);
    EXPECT_EQ(todouble(z),
              std::complex<double>(1.0 + std::ldexp(1.0, -8), 2.0 + std::ldexp(1.0, -8)));
    EXPECT_EQ(todouble(cnumber{num(3.0) / three, num(6.0) / three}),
              std::complex<double>(1.0, 2.0));

    // Two multiplicand calls and two product calls, no sum: a real divisor needs no cross
    // products. For the products only the role is checked, because the tiny excess over 1 and 2
    // may vanish in the logged double.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], (quantizeCall{'m', 3.0}));
    EXPECT_EQ(log[1], (quantizeCall{'m', 6.0}));
    EXPECT_EQ(log[2].role, 'p');
    EXPECT_EQ(log[3].role, 'p');
    EXPECT_EQ(three.todouble(), 3.0);
}

// Unlike the state in a multiplication, the dividend is itself rounded before use: 1.75 becomes
// 1.5 and -0.25 becomes -0.5, and halving those gives 0.75 and -0.25.
TEST_F(complexArithmetic, divideByRealQuantizesTheReceiverInPlaceFirst) {
    multiplicand.roundTo(1, rounding::floor);
    cnumber z = cnum(1.75, -0.25); // becomes (1.5, -0.5)
    divideByReal(roles, z, num(2.0));
    EXPECT_EQ(todouble(z), std::complex<double>(0.75, -0.25));
    EXPECT_EQ(log, (calls{{'m', 1.75}, {'m', -0.25}, {'p', 0.75}, {'p', -0.25}}));
}

TEST_F(complexArithmetic, divideByComplexWithRealValuedDivisorTakesTheFullPattern) {
    multiplicand.roundTo(1, rounding::floor); // z becomes (3, -1.5)
    cnumber z = cnum(3.25, -1.25);
    const cnumber d = cnum(2.0, 0.0);
    cnumber& result = divideByComplex(roles, z, d);
    EXPECT_EQ(&result, &z);
    // Reciprocal (2 / 4, -0 / 4): the cross products are zeros and still pass
    // the product quantizer and the sums.
    EXPECT_EQ(todouble(z), std::complex<double>(1.5, -0.75));
    // Eight calls, against four for divideByReal with the same divisor value. The divisor's type
    // decides the pattern, not whether its imaginary part happens to be zero.
    EXPECT_EQ(log, (calls{{'m', 3.25},
                          {'m', -1.25},
                          {'p', 1.5},
                          {'p', 0.0},
                          {'s', 1.5},
                          {'p', 0.0},
                          {'p', -0.75},
                          {'s', -0.75}}));
    EXPECT_EQ(todouble(d), std::complex<double>(2.0, 0.0));
}

// Here the cross products matter: (2 + 4i)(0.5 - 0.5i) has the real part 1 - (-2) = 3 and the
// imaginary part -1 + 2 = 1. A reciprocal without the conjugate would give -1 + 3i.
TEST_F(complexArithmetic, divideByComplexMultipliesByTheConjugateOverTheSquaredMagnitude) {
    cnumber z = cnum(2.0, 4.0);
    divideByComplex(roles, z, cnum(1.0, 1.0)); // reciprocal (0.5, -0.5)
    EXPECT_EQ(todouble(z), std::complex<double>(3.0, 1.0));
    EXPECT_EQ(log, (calls{{'m', 2.0},
                          {'m', 4.0},
                          {'p', 1.0},
                          {'p', -2.0},
                          {'s', 3.0},
                          {'p', -1.0},
                          {'p', 2.0},
                          {'s', 1.0}}));
}

// A lead counts as one when its real part is less than 2 eps away from 1. With eps 1/16 the edges
// 0.875 and 1.125 are therefore outside, and with eps 0 even an exact 1 is.
TEST_F(complexArithmetic, unitLeadBandIsStrictAndNeedsAnExactlyZeroImaginaryPart) {
    struct leadCase {
        double eps, re, im;
        bool unit;
    };
    const double eps = 0.0625;
    // Far smaller than eps, so these cases fail if the imaginary part is compared with the band
    // instead of with exact zero.
    const double tiny = std::ldexp(1.0, -60);
    const leadCase cases[] = {
        {eps, 1.0, 0.0, true},
        {eps, 1.0 + eps, 0.0, true},
        {eps, 1.0 - eps, 0.0, true},
        {eps, 1.0, tiny, false},
        {eps, 1.0, -tiny, false},
        {eps, 1.0 + 2 * eps, 0.0, false},
        {eps, 1.0 - 2 * eps, 0.0, false},
        {eps, -1.0, 0.0, false},
        {0.0, 1.0, 0.0, false},
    };
    for (const leadCase& c : cases) {
        setEps(c.eps);
        EXPECT_EQ(isComplexUnitLead(roles, cnum(c.re, c.im)), c.unit)
            << "eps " << c.eps << ", lead " << c.re << " + " << c.im << "i";
    }
    // The log is not cleared in the loop, so this covers every case above.
    EXPECT_TRUE(log.empty());
}

} // namespace
