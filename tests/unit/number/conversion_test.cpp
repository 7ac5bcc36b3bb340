// Conversions from and to double, the process-wide defaults, and the value
// semantics of copies and moves.
#include "dyadic.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

const double inf = std::numeric_limits<double>::infinity();
const mpz_class full53 = powerOfTwo(53) - 1;

class conversion : public numberTest {};

TEST_F(conversion, doublesAreHeldExactly) {
    // The list reaches both ends of the double range: 2^-1074 is the smallest subnormal,
    // 2.2250738585072014e-308 the smallest normal value and 1.7976931348623157e308 the largest
    // finite one.
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             0.1,
                             std::ldexp(1.0, -1074),
                             -std::ldexp(3.0, -1070),
                             2.2250738585072014e-308,
                             1.7976931348623157e308,
                             inf,
                             -inf};
    for (double x : values) {
        SCOPED_TRACE(x);
        const number constructed(x, 53, false);
        number assigned(5.0, 53, false);
        assigned = x;
        EXPECT_EQ(bitsOf(constructed.todouble()), bitsOf(x));
        EXPECT_EQ(bitsOf(assigned.todouble()), bitsOf(x));
    }
    // The double nearest to 0.1 is exactly 3602879701896397 * 2^-55, so this checks the stored
    // value itself and not just the round trip.
    EXPECT_TRUE(holds(number(0.1, 53, false), {mpz_class("3602879701896397"), -55}));
    EXPECT_TRUE(std::isnan(number(NAN, 53, false).todouble()));
    number assigned(5.0, 53, false);
    assigned = NAN;
    EXPECT_TRUE(std::isnan(assigned.todouble()));
}

TEST_F(conversion, todoubleRoundsToNearestEvenAndOverflowsToInfinity) {
    struct rounding {
        const char* name;
        dyadic value;
        double expected;
    };
    // Ties lie halfway between two neighbouring doubles. (2^53 + 1) * 2^-53 is 1 + 2^-53, midway
    // between 1 and 1 + 2^-52, and goes to 1, whose last bit is even; 3 * 2^-1075 is 1.5 subnormal
    // steps and goes to 2 steps, 2^-1073. At the top, the largest double is (2^55 - 4) * 2^969 and
    // the overflow tie is (2^55 - 2) * 2^969, so 2^55 - 3 still rounds down.
    const rounding cases[] = {
        {"tie at 1 goes down to even", {powerOfTwo(53) + 1, -53}, 1.0},
        {"tie at 1 + ulp goes up to even", {powerOfTwo(53) + 3, -53}, 1.0 + std::ldexp(1.0, -51)},
        {"just above a tie",
         {powerOfTwo(300) + powerOfTwo(247) + 1, -300},
         1.0 + std::ldexp(1.0, -52)},
        {"just above a tie, negative",
         {-(powerOfTwo(300) + powerOfTwo(247) + 1), -300},
         -1.0 - std::ldexp(1.0, -52)},
        {"half the smallest subnormal goes to zero", {1, -1075}, 0.0},
        {"a quarter of it, negative, goes to -0", {-1, -1076}, -0.0},
        {"subnormal tie goes up to even", {3, -1075}, std::ldexp(1.0, -1073)},
        {"just above the subnormal tie", {powerOfTwo(125) + 1, -1200}, std::ldexp(1.0, -1074)},
        {"subnormal with bits cut off", {full53, -1080}, std::ldexp(1.0, -1027)},
        {"below the overflow tie", {powerOfTwo(55) - 3, 969}, 1.7976931348623157e308},
        {"overflow tie goes to infinity", {powerOfTwo(54) - 1, 970}, inf},
        {"far beyond the range", {1, 5000}, inf},
        {"far beyond the range, negative", {-1, 5000}, -inf},
    };
    for (const rounding& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bitsOf(fromDyadic(c.value).todouble()), bitsOf(c.expected));
    }
}

// Passes only if nothing run earlier in the process has left other defaults behind. The 170 is 2 *
// 53 + 64.
TEST_F(conversion, defaultsStartAt53BitsWithTheFlagOff) {
    EXPECT_EQ(number::getDefaultPrecision(), 53u);
    EXPECT_FALSE(number::getDefaultForceMultiplePrecision());
    EXPECT_EQ(number::divisionPrecision(), 170);
    EXPECT_EQ(number().precision(), 53u);
}

TEST_F(conversion, forceMultipleRoundsPrecisionUpToAMultipleOf64) {
    struct recorded {
        unsigned long requested;
        bool forceMultiple;
        unsigned long expected;
    };
    // Forcing takes 65 to 128 and 200 to 256, leaves 64 alone and keeps 0 at 0; without it the
    // request is recorded unchanged.
    const recorded cases[] = {{0, false, 0},   {0, true, 0},    {1, true, 64},
                              {53, false, 53}, {53, true, 64},  {64, true, 64},
                              {65, true, 128}, {65, false, 65}, {200, true, 256}};
    for (const recorded& c : cases) {
        SCOPED_TRACE(testing::Message() << c.requested << (c.forceMultiple ? " forced" : ""));
        EXPECT_EQ(number(1.0, c.requested, c.forceMultiple).precision(), c.expected);
        number::setDefaultPrecision(c.requested, c.forceMultiple);
        EXPECT_EQ(number::getDefaultPrecision(), c.expected);
        EXPECT_EQ(number::getDefaultForceMultiplePrecision(), c.forceMultiple);
        EXPECT_EQ(number().precision(), c.expected);
    }
}

TEST_F(conversion, assignmentFromADoubleTakesTheCurrentDefaultPrecision) {
    number n(2.0, 7, false);
    number::setDefaultPrecision(100, true);
    // The recorded 7 bits give way to the default, which is 100 rounded up to 128.
    n = 3.0;
    EXPECT_EQ(n.precision(), 128u);
    EXPECT_TRUE(holds(n, {3, 0}));

    // Precision 0 is only recorded: the value still works in every operation.
    number::setDefaultPrecision(0, false);
    number zeroPrecision;
    zeroPrecision = 2.0;
    EXPECT_EQ(zeroPrecision.precision(), 0u);
    EXPECT_TRUE(holds(zeroPrecision * zeroPrecision + zeroPrecision, {6, 0}));
}

TEST_F(conversion, copiesAreIndependentAndExact) {
    const dyadic wide{powerOfTwo(500) + 1, -250};
    const number source = fromDyadic(wide);

    number copy(source);
    // The raw write must not reach source, so the copy needs storage of its own. normalize() has
    // to follow, to cut the storage back to the one bit that 1 needs.
    mpfr_set_ui(copy.mpfr(), 1, MPFR_RNDN); // as a quantizer writes
    copy.normalize();
    EXPECT_TRUE(holds(source, wide));
    EXPECT_TRUE(holds(copy, {1, 0}));

    number narrow(1.0, 53, false);
    narrow = source; // small target, wide source
    EXPECT_TRUE(holds(narrow, wide));
    narrow *= narrow;
    EXPECT_TRUE(holds(source, wide));
    narrow = number(0.5, 53, false); // wide target, small source
    EXPECT_TRUE(holds(narrow, {1, -1}));
    // Squaring left narrow with 1001 significant bits; 0.5 needs one, and the old width must not
    // survive the assignment.
    EXPECT_EQ(mpfr_get_prec(narrow.mpfr()), 1);

    const number& alias = narrow;
    // Source and target are one object here, so an assignment that gave up its storage before
    // reading the source would lose the 0.5.
    narrow = alias;
    EXPECT_TRUE(holds(narrow, {1, -1}));
}

TEST_F(conversion, movedFromNumbersRemainUsable) {
    number source = fromDyadic({full53, 900});
    number target(std::move(source));
    EXPECT_TRUE(holds(target, {full53, 900}));
    // The sum itself is not checked: it has to run on a moved-from object, and the assignment
    // after it must give an ordinary value again.
    source += number(2.0, 53, false);
    source = 4.0;
    EXPECT_TRUE(holds(source, {4, 0}));

    number other(7.0, 53, false);
    other = std::move(source);
    EXPECT_TRUE(holds(other, {4, 0}));
    source *= number(3.0, 53, false);
    source = 1.5;
    EXPECT_TRUE(holds(source, {3, -1}));
}

} // namespace
