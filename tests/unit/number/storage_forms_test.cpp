// The two storage forms: values of up to 127 significant bits (exponents
// within +-2^29) inline, wider ones in MPFR. Every result must be the exact
// value, stored at its significant bits, in the form its width calls for,
// whichever forms its operands had.
#include "dyadic.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const long inlineExponentLimit = 1L << 29;

// The form a value must take: wide beyond 127 significant bits or when its
// lowest set bit lies beyond the inline exponent range.
bool mustBeWide(const dyadic& d) {
    if (d.m == 0)
        return false;
    const long lowest = d.e + static_cast<long>(mpz_scan1(d.m.get_mpz_t(), 0));
    return significantBits(d.m) > 127 || lowest < -inlineExponentLimit ||
           lowest > inlineExponentLimit;
}

// An odd significand of exactly `bits` bits: 2^(bits-1) + 1.
dyadic oddOfBits(unsigned long bits, long e, int sign = 1) {
    return {sign * (powerOfTwo(bits - 1) + 1), e};
}

// The form is checked first: the raw access that holds() uses moves a value
// into MPFR form.
testing::AssertionResult holdsInItsForm(const number& n, const dyadic& d) {
    if (n.isWide() != mustBeWide(d))
        return testing::AssertionFailure()
               << (n.isWide() ? "wide" : "inline") << " for " << significantBits(d.m) << " bits";
    testing::AssertionResult same = holds(n, d);
    if (!same)
        return same;
    return storedCompactly(n);
}

TEST(storageForms, valuesAtTheBoundaryTakeTheirForm) {
    for (unsigned long bits : {1ul, 63ul, 64ul, 65ul, 126ul, 127ul, 128ul, 129ul, 300ul}) {
        for (int sign : {1, -1}) {
            SCOPED_TRACE(testing::Message() << sign * static_cast<long>(bits) << " bits");
            const dyadic d = oddOfBits(bits, -40);
            const dyadic v{sign * d.m, d.e};
            EXPECT_TRUE(holdsInItsForm(fromDyadic(v), v));
            // mpfr() moves an inline value into MPFR form; normalize() brings
            // it back.
            number raw = fromDyadic(v);
            mpfr_mul_2si(raw.mpfr(), raw.mpfr(), 3, MPFR_RNDN);
            raw.normalize();
            EXPECT_TRUE(holdsInItsForm(raw, {v.m, v.e + 3}));
        }
    }
    // The exponent range of the inline form, at its ends and beyond, and a
    // product that brings a value back into it.
    for (long e : {inlineExponentLimit, inlineExponentLimit + 1, -inlineExponentLimit,
                   -inlineExponentLimit - 1}) {
        SCOPED_TRACE(e);
        EXPECT_TRUE(holdsInItsForm(fromDyadic({3, e}), {3, e}));
        const long back = e > 0 ? -2 : 2;
        EXPECT_TRUE(holdsInItsForm(fromDyadic({3, e}) * fromDyadic({5, back}), {15, e + back}));
    }
}

// Sums, differences and products whose operands and results lie on either
// side of the boundary, in every combination of forms, against GMP.
TEST(storageForms, arithmeticCrossesTheBoundaryBothWays) {
    const mpz_class full127 = powerOfTwo(127) - 1;
    const std::vector<operands> cases = {
        {"126-bit sum of 125-bit values", {powerOfTwo(125) - 1, 0}, {powerOfTwo(125) - 3, 0}},
        {"127-bit sum stays inline", {powerOfTwo(126) - 1, 0}, {powerOfTwo(126), 0}},
        {"a carry to 128 bits goes wide", {full127, 0}, {1, 0}},
        {"128-bit span of 1-bit values", {1, 127}, {1, 0}},
        {"127-bit span stays inline", {1, 126}, {-1, 0}},
        {"wide minus wide shrinks back", {powerOfTwo(200) + 5, -100}, {powerOfTwo(200), -100}},
        {"wide plus inline cancels to inline", {-(powerOfTwo(140) + 1), 0}, {powerOfTwo(140), 0}},
        {"127-bit values cancel to zero", {full127, 3}, {full127, 3}},
        {"63 x 64 bits is 127", {powerOfTwo(62) + 1, 0}, {powerOfTwo(63) + 1, -9}},
        {"64 x 64 bits is 128", {powerOfTwo(63) + 1, 0}, {-(powerOfTwo(63) + 1), 5}},
        {"53 + 75 bits of ones: 128 bits above 2^127",
         {powerOfTwo(53) - 1, -20},
         {powerOfTwo(75) - 1, 3}},
        {"53 + 75 bits of ones, negative", {-(powerOfTwo(53) - 1), 0}, {powerOfTwo(75) - 1, -75}},
        {"127-bit times 1 bit", {full127, -60}, {1, 30}},
        {"a product that leaves the inline range", {3, 1L << 28}, {5, (1L << 28) + 7}},
        {"beyond the inline range with an inline value",
         {1, -(1L << 29) - 5},
         {-3, -(1L << 29) + 20}},
    };
    for (const operands& c : cases) {
        SCOPED_TRACE(c.name);
        const number a = fromDyadic(c.a);
        const number b = fromDyadic(c.b);
        const dyadic expected[] = {exactSum(c.a, c.b), exactSum(c.a, negated(c.b)),
                                   exactProduct(c.a, c.b)};
        number sum = a, difference = a, product = a;
        sum += b;
        difference -= b;
        product *= b;
        const number results[] = {a + b, a - b, a * b, sum, difference, product};
        for (int k = 0; k < 6; ++k) {
            EXPECT_TRUE(holdsInItsForm(results[k], expected[k % 3])) << "result " << k;
        }
        // Into a destination that held the other form before.
        number reused = mustBeWide(c.a) ? fromDyadic({1, 0}) : fromDyadic({full127 * 4 + 1, 0});
        reused = a;
        reused *= b;
        EXPECT_TRUE(holdsInItsForm(reused, expected[2]));
        EXPECT_TRUE(holds(a, c.a) && holds(b, c.b)) << "operand changed";
    }
}

// Each value is checked once, at the end: the raw access of the check moves
// an inline value into MPFR form.
TEST(storageForms, copiesMovesAndComparisonsAcrossForms) {
    const dyadic wideValue = oddOfBits(200, -100);
    const dyadic narrowValue = oddOfBits(127, -100);
    const number wide = fromDyadic(wideValue);
    const number narrow = fromDyadic(narrowValue);
    EXPECT_TRUE(narrow < wide);
    EXPECT_FALSE(wide < narrow);
    EXPECT_FALSE(wide == narrow);
    EXPECT_TRUE(wide == fromDyadic(wideValue));

    number source = wide;
    number moved(std::move(source));
    number inlineTarget = narrow;
    inlineTarget = wide;
    number wideTarget = wide;
    wideTarget = narrow;
    number swappedToNarrow = wide;
    number swappedToWide = narrow;
    swappedToNarrow.swap(swappedToWide);
    EXPECT_TRUE(holdsInItsForm(moved, wideValue));
    EXPECT_TRUE(holdsInItsForm(source, {0, 0})); // the source keeps a zero
    EXPECT_TRUE(holdsInItsForm(inlineTarget, wideValue));
    EXPECT_TRUE(holdsInItsForm(wideTarget, narrowValue));
    EXPECT_TRUE(holdsInItsForm(swappedToNarrow, narrowValue));
    EXPECT_TRUE(holdsInItsForm(swappedToWide, wideValue));
    EXPECT_TRUE(holdsInItsForm(-swappedToWide, negated(wideValue)));
}

// One number takes values of every width in turn, by copy and as a result,
// so that its storage grows, is reused when narrower, and leaves for the
// inline form and back; beyond 4096 bits the storage is not kept for reuse.
TEST(storageForms, oneNumberTakesEveryWidthInTurn) {
    const number three = fromDyadic({3, 0});
    number copied = three;
    number product = three;
    for (unsigned long bits : {200ul, 1000ul, 300ul, 64ul, 9000ul, 129ul, 1ul, 4000ul, 250ul}) {
        SCOPED_TRACE(testing::Message() << bits << " bits");
        const dyadic d = oddOfBits(bits, -70);
        const number value = fromDyadic(d);
        copied = value;
        product = value;
        product *= three;
        EXPECT_TRUE(holdsInItsForm(copied, d));
        EXPECT_TRUE(holdsInItsForm(product, exactProduct(d, {3, 0})));
    }
}

// The two raw writers: one that edits a wide value at its own precision
// (wideInPlace) and one that may give it any precision (mpfr()). Each leaves
// a value that normalize() stores compactly, fewer limbs or inline.
TEST(storageForms, rawWritersLeaveValuesThatNormalizeCompactly) {
    struct writtenValue {
        const char* name;
        dyadic written;
    };
    const writtenValue cases[] = {
        {"fewer limbs", {powerOfTwo(200) + 1, -30}},
        {"as many limbs, fewer bits", {powerOfTwo(289) + 1, -30}},
        {"a value of 3 bits, inline", {5, 700}},
        {"3 bits beyond the inline exponent range", {-5, (1L << 29) + 10}},
        {"zero", {0, 0}},
    };
    for (const writtenValue& c : cases) {
        for (bool inPlace : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (inPlace ? ", in place" : ", raw"));
            number value = fromDyadic(oddOfBits(300, -100));
            mpfr_ptr x = inPlace ? value.wideInPlace() : value.mpfr();
            if (!inPlace) {
                mpfr_set_prec(x, 5000);
            }
            mpfr_set_z_2exp(x, c.written.m.get_mpz_t(), c.written.e, MPFR_RNDN); // exact
            const number copy = value; // of the value as written
            value.normalize();
            EXPECT_TRUE(holdsInItsForm(value, c.written));
            EXPECT_TRUE(holds(copy, c.written));
        }
    }
}

// Bytes live through GMP's memory functions (which MPFR and the library's
// wide values use), counted while countingGmpMemory is in force.
long gmpLiveBytes = 0;

void* countedAllocate(std::size_t size) {
    gmpLiveBytes += static_cast<long>(size);
    return std::malloc(size);
}

void* countedReallocate(void* pointer, std::size_t oldSize, std::size_t newSize) {
    gmpLiveBytes += static_cast<long>(newSize) - static_cast<long>(oldSize);
    return std::realloc(pointer, newSize);
}

void countedFree(void* pointer, std::size_t size) {
    gmpLiveBytes -= static_cast<long>(size);
    std::free(pointer);
}

// GMP's default functions are malloc, realloc and free, so memory allocated
// before may be freed while counting, and the other way round.
struct countingGmpMemory {
    countingGmpMemory() {
        mp_set_memory_functions(countedAllocate, countedReallocate, countedFree);
    }
    ~countingGmpMemory() { mp_set_memory_functions(nullptr, nullptr, nullptr); }
};

// What the wide values of a call keep for reuse (their storage, the
// scratch of the products and quotients) all goes back on releaseCaches().
TEST(storageForms, releaseCachesGivesBackWhatWideValuesKept) {
    const countingGmpMemory counting;
    const auto wideWork = [] {
        std::vector<number> values;
        for (unsigned long bits : {200ul, 1000ul, 4000ul, 20000ul}) {
            for (long k = 0; k < 40; ++k) {
                values.push_back(fromDyadic(oddOfBits(bits, -k)) * fromDyadic(oddOfBits(bits, k)));
            }
        }
        values.push_back(values.front() / values.back());
    };
    number::releaseCaches();
    const long before = gmpLiveBytes;
    wideWork();
    EXPECT_GT(gmpLiveBytes, before + (1 << 14)); // kept for reuse
    number::releaseCaches();
    EXPECT_EQ(gmpLiveBytes, before);
}

TEST(storageForms, quotientsTakeTheFormOfTheirBits) {
    // 1/3 at 170 bits is wide; an exact quotient of few bits is inline.
    const number third = number(1.0, 53, false) / number(3.0, 53, false);
    EXPECT_TRUE(third.isWide());
    EXPECT_TRUE(holdsInItsForm(fromDyadic({45, -3}) / fromDyadic({-5, 900}), {-9, -903}));
}

TEST(storageForms, conversionsOfInlineValuesRoundAsMpfrDoes) {
    // 127-bit values with ties and near-ties at the double's last place, in
    // and below the normal range: todouble must agree with MPFR's rounding.
    const mpz_class base = powerOfTwo(126);
    const mpz_class offsets[] = {0, powerOfTwo(73), powerOfTwo(73) + 1, 3 * powerOfTwo(73),
                                 powerOfTwo(74) - 1};
    for (const mpz_class& offset : offsets) {
        for (long e : {-126L, -1100L, -1200L, 900L}) {
            const dyadic d{base + offset, e};
            mpfr_t expected;
            mpfr_init2(expected, 127);
            mpfr_set_z_2exp(expected, d.m.get_mpz_t(), d.e, MPFR_RNDN);
            EXPECT_EQ(bitsOf(fromDyadic(d).todouble()), bitsOf(mpfr_get_d(expected, MPFR_RNDN)))
                << hexOf(expected);
            mpfr_clear(expected);
        }
    }
}

TEST(storageForms, nanKeepsItsBitsThroughConversions) {
    const uint64_t patterns[] = {0x7ff8000000000000u, 0xfff8000000000000u, 0x7ff0000000000001u,
                                 0xfff4000000abcdefu};
    for (uint64_t bits : patterns) {
        double x;
        std::memcpy(&x, &bits, sizeof x);
        const number n(x, 53, false);
        number copy = n;
        EXPECT_EQ(bitsOf(copy.todouble()), bits);
        EXPECT_EQ(bitsOf((-n).todouble()), bits ^ (uint64_t{1} << 63));
        // NaN that arithmetic makes or passes on is the positive quiet NaN.
        EXPECT_EQ(bitsOf((n + number(1.0, 53, false)).todouble()), 0x7ff8000000000000u);
    }
    const double inf = HUGE_VAL;
    EXPECT_EQ(bitsOf((number(inf, 53, false) - number(inf, 53, false)).todouble()),
              0x7ff8000000000000u);
}

} // namespace
