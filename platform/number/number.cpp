// number: exact +, -, * by sizing each result to the bits it needs; rounded /.
#include "number.h"

#include <algorithm>
#include <climits>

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

} // namespace

number::number(double value, unsigned long precision, bool forceMultiple)
    : precision_(recordedPrecision(precision, forceMultiple)) {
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
    mpfr_set(value_, other.value_, MPFR_RNDN);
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
        // set_prec keeps the limbs already allocated when they suffice.
        mpfr_set_prec(value_, mpfr_get_prec(other.value_));
        mpfr_set(value_, other.value_, MPFR_RNDN);
        precision_ = other.precision_;
    }
    return *this;
}

number& number::operator=(number&& other) noexcept {
    mpfr_swap(value_, other.value_);
    std::swap(precision_, other.precision_);
    return *this;
}

number& number::operator=(double value) {
    mpfr_ptr exact = scratch(53);
    mpfr_set_d(exact, value, MPFR_RNDN);
    storeCompactly(value_, exact);
    precision_ = defaultPrecision;
    return *this;
}

number& number::operator+=(const number& rhs) {
    mpfr_ptr sum = scratch(exactSumPrecision(value_, rhs.value_));
    mpfr_add(sum, value_, rhs.value_, MPFR_RNDN);
    storeCompactly(value_, sum);
    return *this;
}

number& number::operator-=(const number& rhs) {
    mpfr_ptr difference = scratch(exactSumPrecision(value_, rhs.value_));
    mpfr_sub(difference, value_, rhs.value_, MPFR_RNDN);
    storeCompactly(value_, difference);
    return *this;
}

number& number::operator*=(const number& rhs) {
    mpfr_ptr product = scratch(exactProductPrecision(value_, rhs.value_));
    mpfr_mul(product, value_, rhs.value_, MPFR_RNDN);
    storeCompactly(value_, product);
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

number number::operator+(const number& rhs) const {
    mpfr_ptr sum = scratch(exactSumPrecision(value_, rhs.value_));
    mpfr_add(sum, value_, rhs.value_, MPFR_RNDN);
    return number(sum, precision_);
}

number number::operator-(const number& rhs) const {
    mpfr_ptr difference = scratch(exactSumPrecision(value_, rhs.value_));
    mpfr_sub(difference, value_, rhs.value_, MPFR_RNDN);
    return number(difference, precision_);
}

number number::operator-() const {
    number negated(*this);
    mpfr_neg(negated.value_, negated.value_, MPFR_RNDN);
    return negated;
}

number operator*(const number& lhs, const number& rhs) {
    mpfr_ptr product = scratch(exactProductPrecision(lhs.value_, rhs.value_));
    mpfr_mul(product, lhs.value_, rhs.value_, MPFR_RNDN);
    return number(product, lhs.precision_);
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
