// number: exact +, -, * by sizing each result to the bits it needs; rounded /.
#include "number.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "small_dyadic.h"

namespace {

// Process-wide defaults. Plain statics: the library is shared and never
// unloaded, so every Octave module that links it sees the same pair.
unsigned long defaultPrecision = 53;
bool defaultForceMultiple = false;

unsigned long roundUpToMultipleOf64(unsigned long precision) {
    const unsigned long largest = ULONG_MAX - 63; // the largest multiple of 64
    return precision > largest ? largest : (precision + 63) / 64 * 64;
}

unsigned long recordedPrecision(unsigned long precision, bool forceMultiple) {
    return forceMultiple ? roundUpToMultipleOf64(precision) : precision;
}

mpfr_prec_t atLeastMin(mpfr_prec_t precision) {
    return std::max<mpfr_prec_t>(precision, MPFR_PREC_MIN);
}

// Precision that holds a + b (or a - b) exactly. A regular value is an
// integer of get_prec bits times 2^(exp - prec), so the sum spans from the
// lower of the two lowest bits up to one carry bit above the higher top bit.
// get_prec is used rather than min_prec: it is never smaller, so the sum
// stays exact, and operands are normalized anyway. With a zero, NaN or Inf
// operand the result is an operand or a special value, held at either
// operand's precision.
mpfr_prec_t exactSumPrecision(mpfr_srcptr a, mpfr_srcptr b) {
    const mpfr_prec_t pa = mpfr_get_prec(a);
    const mpfr_prec_t pb = mpfr_get_prec(b);
    if (!mpfr_regular_p(a) || !mpfr_regular_p(b))
        return std::max(pa, pb);
    const mpfr_exp_t ea = mpfr_get_exp(a);
    const mpfr_exp_t eb = mpfr_get_exp(b);
    const mpfr_exp_t top = std::max(ea, eb) + 1;
    const mpfr_exp_t bottom = std::min(ea - pa, eb - pb);
    return top - bottom;
}

// An integer of pa bits times one of pb bits has at most pa + pb bits.
mpfr_prec_t exactProductPrecision(mpfr_srcptr a, mpfr_srcptr b) {
    if (!mpfr_regular_p(a) || !mpfr_regular_p(b))
        return MPFR_PREC_MIN;
    return mpfr_get_prec(a) + mpfr_get_prec(b);
}

// Every result is computed exactly (or, for /, rounded once) into this
// per-thread scratch value at the precision it needs, then copied into its
// destination at its significant bits only: operands may alias the
// destination, and the destination keeps its own allocation whenever it is
// large enough. The scratch keeps the largest allocation it has needed.
mpfr_ptr scratch(mpfr_prec_t precision) {
    struct holder {
        mpfr_t value;
        holder() { mpfr_init2(value, 64); }
        ~holder() { mpfr_clear(value); }
    };
    static thread_local holder h;
    mpfr_set_prec(h.value, precision);
    return h.value;
}

// min_prec is 0 for zero, NaN and Inf, which hold no significand bits.
mpfr_prec_t significantBits(mpfr_srcptr x) {
    return atLeastMin(mpfr_min_prec(x));
}

// Exact: destination gets exactly the significant bits of value.
void storeCompactly(mpfr_ptr destination, mpfr_srcptr value) {
    mpfr_set_prec(destination, significantBits(value));
    mpfr_set(destination, value, MPFR_RNDN);
}

// The fast paths below handle operands whose significands fit 63 bits, and
// zeros, in integer arithmetic; each returns false, having written nothing,
// when the general MPFR path must do the work. Their results are the ones
// the general path stores, signed zeros included.

void writeZero(mpfr_ptr destination, bool negative) {
    mpfr_custom_init_set(destination, negative ? -MPFR_ZERO_KIND : MPFR_ZERO_KIND, 0, MPFR_PREC_MIN,
                         mpfr_custom_get_significand(destination));
}

// m * 2^shift for |m| < 2^63 and 0 <= shift <= 63, shifted as an unsigned
// value (a left shift of a negative signed value is undefined).
smallDyadic::wide aligned(std::int64_t m, std::int64_t shift) {
    const auto bits = static_cast<smallDyadic::wideUnsigned>(static_cast<smallDyadic::wide>(m));
    return static_cast<smallDyadic::wide>(bits << shift);
}

// destination = a + b, or a - b when subtract; destination may be a or b.
bool smallSum(mpfr_ptr destination, mpfr_srcptr a, mpfr_srcptr b, bool subtract) {
    std::int64_t ma = 0, ea = 0, mb = 0, eb = 0;
    const bool aSmall = smallDyadic::read(a, ma, ea);
    const bool bSmall = smallDyadic::read(b, mb, eb);
    if (aSmall && bSmall) {
        // Align at the lower of the two lowest bits; each shifted operand
        // stays below 2^126, so the sum fits 127 bits.
        const std::int64_t bottom = std::min(ea, eb);
        if (std::max(ea, eb) - bottom > 63 || !smallDyadic::writable(bottom)) {
            return false;
        }
        const smallDyadic::wide alignedA = aligned(ma, ea - bottom);
        const smallDyadic::wide alignedB = aligned(mb, eb - bottom);
        smallDyadic::write(destination, subtract ? alignedA - alignedB : alignedA + alignedB,
                           bottom);
        return true;
    }
    // A zero operand leaves the other one unchanged (negated when it is
    // subtracted); both values are still in ma, mb, so destination may alias.
    if (aSmall && mpfr_zero_p(b)) {
        smallDyadic::write(destination, ma, ea);
        return true;
    }
    if (bSmall && mpfr_zero_p(a)) {
        smallDyadic::write(destination, subtract ? -mb : mb, eb);
        return true;
    }
    if (mpfr_zero_p(a) && mpfr_zero_p(b)) {
        // Rounding to nearest: the sum of two zeros is -0 only when both
        // terms are -0.
        const bool bNegative = subtract ? !mpfr_signbit(b) : mpfr_signbit(b);
        writeZero(destination, mpfr_signbit(a) && bNegative);
        return true;
    }
    return false;
}

// destination = a * b; destination may be a or b.
bool smallProduct(mpfr_ptr destination, mpfr_srcptr a, mpfr_srcptr b) {
    std::int64_t ma = 0, ea = 0, mb = 0, eb = 0;
    const bool aSmall = smallDyadic::read(a, ma, ea);
    const bool bSmall = smallDyadic::read(b, mb, eb);
    if (aSmall && bSmall) {
        if (!smallDyadic::writable(ea + eb)) {
            return false;
        }
        smallDyadic::write(destination, static_cast<smallDyadic::wide>(ma) * mb, ea + eb);
        return true;
    }
    // Zero times a finite value is a zero signed by the signs' product.
    const bool aFinite = aSmall || mpfr_zero_p(a);
    const bool bFinite = bSmall || mpfr_zero_p(b);
    if (aFinite && bFinite) {
        writeZero(destination, mpfr_signbit(a) != mpfr_signbit(b));
        return true;
    }
    return false;
}

// The fields of an IEEE-754 double.
constexpr int doubleFractionBits = 52;
constexpr std::uint64_t doubleFractionMask = (std::uint64_t{1} << doubleFractionBits) - 1;
constexpr std::uint64_t doubleExponentField = 0x7ff;
constexpr int doubleExponentBias = 1023;

// destination = value for a finite double, exactly, read from the double's
// fields. False for NaN and +-Inf.
bool smallDouble(mpfr_ptr destination, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint64_t field = (bits >> doubleFractionBits) & doubleExponentField;
    if (field == doubleExponentField) {
        return false;
    }
    const bool negative = (bits >> 63) != 0;
    std::uint64_t significand = bits & doubleFractionMask;
    std::int64_t exponent = 1 - doubleExponentBias - doubleFractionBits; // subnormals
    if (field != 0) {
        significand |= std::uint64_t{1} << doubleFractionBits;
        exponent = static_cast<std::int64_t>(field) - doubleExponentBias - doubleFractionBits;
    }
    if (significand == 0) {
        writeZero(destination, negative);
        return true;
    }
    const std::int64_t k = static_cast<std::int64_t>(significand);
    smallDyadic::write(destination, negative ? -k : k, exponent);
    return true;
}

// The double of a regular value of at most 53 bits whose magnitude lies in
// the normal range of doubles: exact, so no rounding is involved. False for
// anything else, which MPFR converts.
bool exactDouble(mpfr_srcptr x, double& result) {
    if (mpfr_get_prec(x) > doubleFractionBits + 1 || !mpfr_regular_p(x)) {
        return false;
    }
    // x = 0.1f... * 2^top, so the double's unbiased exponent is top - 1.
    const std::int64_t biased =
        static_cast<std::int64_t>(mpfr_custom_get_exp(x)) - 1 + doubleExponentBias;
    if (biased < 1 || biased >= static_cast<std::int64_t>(doubleExponentField)) {
        return false;
    }
    const mp_limb_t limb = *static_cast<const mp_limb_t*>(mpfr_custom_get_significand(x));
    // Drop the leading one; the 52 bits below it are the fraction field.
    const std::uint64_t fraction = (limb << 1) >> (64 - doubleFractionBits);
    const std::uint64_t sign = mpfr_signbit(x) ? std::uint64_t{1} << 63 : 0;
    const std::uint64_t bits =
        sign | (static_cast<std::uint64_t>(biased) << doubleFractionBits) | fraction;
    std::memcpy(&result, &bits, sizeof result);
    return true;
}

// Exact copy of source into destination at source's precision. A regular
// value of one limb, or a zero, is moved limb and fields directly: every
// value owns at least one limb, so nothing is resized.
void copyValue(mpfr_ptr destination, mpfr_srcptr source) {
    const mpfr_prec_t precision = mpfr_get_prec(source);
    if (precision <= 64) {
        const bool negative = mpfr_signbit(source);
        mp_limb_t* limbs = static_cast<mp_limb_t*>(mpfr_custom_get_significand(destination));
        if (mpfr_regular_p(source)) {
            limbs[0] = *static_cast<const mp_limb_t*>(mpfr_custom_get_significand(source));
            mpfr_custom_init_set(destination, negative ? -MPFR_REGULAR_KIND : MPFR_REGULAR_KIND,
                                 mpfr_custom_get_exp(source), precision, limbs);
            return;
        }
        if (mpfr_zero_p(source)) {
            mpfr_custom_init_set(destination, negative ? -MPFR_ZERO_KIND : MPFR_ZERO_KIND, 0,
                                 precision, limbs);
            return;
        }
    }
    mpfr_set_prec(destination, precision);
    mpfr_set(destination, source, MPFR_RNDN);
}

// destination = a + b, or a - b when subtract, exact; destination may be
// a or b.
void exactSum(mpfr_ptr destination, mpfr_srcptr a, mpfr_srcptr b, bool subtract) {
    if (smallSum(destination, a, b, subtract)) {
        return;
    }
    mpfr_ptr exact = scratch(exactSumPrecision(a, b));
    if (subtract) {
        mpfr_sub(exact, a, b, MPFR_RNDN);
    } else {
        mpfr_add(exact, a, b, MPFR_RNDN);
    }
    storeCompactly(destination, exact);
}

// destination = a * b, exact; destination may be a or b.
void exactProduct(mpfr_ptr destination, mpfr_srcptr a, mpfr_srcptr b) {
    if (smallProduct(destination, a, b)) {
        return;
    }
    mpfr_ptr exact = scratch(exactProductPrecision(a, b));
    mpfr_mul(exact, a, b, MPFR_RNDN);
    storeCompactly(destination, exact);
}

} // namespace

number::number(double value, unsigned long precision, bool forceMultiple)
    : precision_(recordedPrecision(precision, forceMultiple)) {
    mpfr_init2(value_, 64);
    if (smallDouble(value_, value)) {
        return;
    }
    mpfr_clear(value_);
    mpfr_ptr exact = scratch(53); // any double fits in 53 bits
    mpfr_set_d(exact, value, MPFR_RNDN);
    mpfr_init2(value_, significantBits(exact));
    mpfr_set(value_, exact, MPFR_RNDN);
}

number::number() : precision_(defaultPrecision) {
    mpfr_init2(value_, MPFR_PREC_MIN);
    mpfr_set_zero(value_, 1);
}

number::number(const number& other) : precision_(other.precision_) {
    mpfr_init2(value_, mpfr_get_prec(other.value_));
    copyValue(value_, other.value_);
}

// The source keeps a fresh zero, so it remains usable.
number::number(number&& other) noexcept : precision_(other.precision_) {
    mpfr_init2(value_, MPFR_PREC_MIN);
    mpfr_set_zero(value_, 1);
    mpfr_swap(value_, other.value_);
}

number::~number() {
    mpfr_clear(value_);
}

number& number::operator=(const number& other) {
    if (this != &other) {
        copyValue(value_, other.value_); // keeps the limbs it has when they suffice
        precision_ = other.precision_;
    }
    return *this;
}

number& number::operator=(number&& other) noexcept {
    mpfr_swap(value_, other.value_);
    std::swap(precision_, other.precision_);
    return *this;
}

void number::swap(number& other) noexcept {
    mpfr_swap(value_, other.value_);
    std::swap(precision_, other.precision_);
}

number& number::operator=(double value) {
    precision_ = defaultPrecision;
    if (smallDouble(value_, value)) {
        return *this;
    }
    mpfr_ptr exact = scratch(53);
    mpfr_set_d(exact, value, MPFR_RNDN);
    storeCompactly(value_, exact);
    return *this;
}

number& number::operator+=(const number& rhs) {
    exactSum(value_, value_, rhs.value_, false);
    return *this;
}

number& number::operator-=(const number& rhs) {
    exactSum(value_, value_, rhs.value_, true);
    return *this;
}

number& number::operator*=(const number& rhs) {
    exactProduct(value_, value_, rhs.value_);
    return *this;
}

number& number::operator/=(const number& rhs) {
    mpfr_ptr quotient = scratch(divisionPrecision());
    mpfr_div(quotient, value_, rhs.value_, MPFR_RNDN);
    storeCompactly(value_, quotient);
    return *this;
}

number::number(mpfr_srcptr value, unsigned long precision) : precision_(precision) {
    mpfr_init2(value_, significantBits(value));
    mpfr_set(value_, value, MPFR_RNDN);
}

number::number(unsigned long precision) : precision_(precision) {
    mpfr_init2(value_, 64);
}

number number::operator+(const number& rhs) const {
    number sum(precision_);
    exactSum(sum.value_, value_, rhs.value_, false);
    return sum;
}

number number::operator-(const number& rhs) const {
    number difference(precision_);
    exactSum(difference.value_, value_, rhs.value_, true);
    return difference;
}

number number::operator-() const {
    number negated(*this);
    mpfr_neg(negated.value_, negated.value_, MPFR_RNDN);
    return negated;
}

number operator*(const number& lhs, const number& rhs) {
    number product(lhs.precision_);
    exactProduct(product.value_, lhs.value_, rhs.value_);
    return product;
}

number operator/(const number& lhs, const number& rhs) {
    mpfr_ptr quotient = scratch(number::divisionPrecision());
    mpfr_div(quotient, lhs.value_, rhs.value_, MPFR_RNDN);
    return number(quotient, lhs.precision_);
}

bool number::operator<(const number& rhs) const {
    return mpfr_less_p(value_, rhs.value_);
}

bool number::operator==(const number& rhs) const {
    return mpfr_equal_p(value_, rhs.value_);
}

double number::todouble() const {
    double exact = 0.0;
    if (exactDouble(value_, exact)) {
        return exact;
    }
    return mpfr_get_d(value_, MPFR_RNDN);
}

unsigned long number::getDefaultPrecision() {
    return defaultPrecision;
}

bool number::getDefaultForceMultiplePrecision() {
    return defaultForceMultiple;
}

void number::setDefaultPrecision(unsigned long precision, bool forceMultiple) {
    defaultPrecision = recordedPrecision(precision, forceMultiple);
    defaultForceMultiple = forceMultiple;
}

mpfr_prec_t number::divisionPrecision() {
    const unsigned long limit = (static_cast<unsigned long>(MPFR_PREC_MAX) - 64) / 2;
    if (defaultPrecision > limit)
        return MPFR_PREC_MAX;
    return std::max<mpfr_prec_t>(2 * defaultPrecision + 64, 128);
}

void number::normalize() {
    const mpfr_prec_t bits = significantBits(value_);
    if (bits != mpfr_get_prec(value_)) // prec_round costs even when it has nothing to do
        mpfr_prec_round(value_, bits, MPFR_RNDN);
}
