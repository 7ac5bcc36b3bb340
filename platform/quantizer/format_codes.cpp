/*
 * Turns values into integer codes and back by exact integer arithmetic, refusing what does not fit
 * instead of rounding it. On the way in, a finite nonzero value is first reduced to a sign, an odd
 * integer and a power of two, and then encodeFixedParts or encodeFloatParts tests that form and
 * shifts it into place, whether it began as a double or as a number. On the way out, the code is
 * range-checked, split into fields in the float modes, and rebuilt as an integer times a power of
 * two. The GMP and MPFR members serve as shared work space that most conversions overwrite, so one
 * object cannot serve two threads at once, and a helper's argument must not be a member that the
 * helper itself writes.
 */
#include "format_codes.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "double_fields.h"

namespace {

// The top bit of a double's 52-bit fraction, which marks a NaN as quiet.
constexpr std::uint64_t doubleQuietBit = std::uint64_t{1} << 51;

// A finite nonzero double as odd * 2^exponent, odd > 0.
void oddSignificand(double value, std::uint64_t& odd, std::int64_t& exponent) {
    const doubleFields fields = fieldsOf(value);
    odd = fields.significand();
    exponent = fields.exponent();
    // The count of trailing zeros is undefined for 0, hence the nonzero precondition. Moving the
    // zeros into the exponent leaves the value unchanged: 6.0 ends as odd 3 with exponent 1.
    const int zeros = __builtin_ctzll(odd);
    odd >>= zeros;
    exponent += zeros;
}

// mpz_get_str, given a null buffer, allocates the text with GMP's current allocator, so it goes
// back through GMP's own release function, which also wants the size, terminator included.
std::string decimal(mpz_srcptr value) {
    char* text = mpz_get_str(nullptr, 10, value);
    std::string result(text);
    void (*release)(void*, std::size_t);
    mp_get_memory_functions(nullptr, nullptr, &release);
    release(text, std::strlen(text) + 1);
    return result;
}

} // namespace

formatCodes::formatCodes(const quantizerSettings& settings)
    : settings_(settings), wordLength_(settings.wordLength) {
    // Both this check and the validation come before the first mpz_init, because the destructor
    // does not run for a constructor that throws.
    if (settings.mode == quantizerMode::none) {
        throw std::invalid_argument(
            "a 'none' quantizer has no format, so its values have no codes");
    }
    validateQuantizerSettings(settings);
    mpz_init(lowestCode_);
    mpz_init(highestCode_);
    mpz_init(scratch_);
    mpz_init(odd_);
    mpfr_init2(value_, 64);
    // A fresh mpz_t is 0, so setting one bit makes a power of two. For w = 8, signed codes run
    // from -128 to 127 and unsigned ones from 0 to 255.
    if (isSigned()) {
        mpz_setbit(highestCode_, wordLength_ - 1);
        mpz_neg(lowestCode_, highestCode_);
        mpz_sub_ui(highestCode_, highestCode_, 1);
    } else {
        mpz_setbit(highestCode_, wordLength_);
        mpz_sub_ui(highestCode_, highestCode_, 1);
    }
    if (isFloatMode(settings.mode)) {
        // For w = 32 and e = 8 this gives 23 fraction bits, a bias of 127 and a smallest normal
        // exponent of -126.
        fractionBits_ = std::int64_t{wordLength_} - settings.exponentLength - 1;
        bias_ = (std::int64_t{1} << (settings.exponentLength - 1)) - 1;
        minExponent_ = 1 - bias_;
    }
}

formatCodes::~formatCodes() {
    mpfr_clear(value_);
    mpz_clear(odd_);
    mpz_clear(scratch_);
    mpz_clear(highestCode_);
    mpz_clear(lowestCode_);
}

bool formatCodes::isCode(mpz_srcptr code) const {
    return mpz_cmp(code, lowestCode_) >= 0 && mpz_cmp(code, highestCode_) <= 0;
}

void formatCodes::pattern(mpz_t result, mpz_srcptr code) {
    mpz_set(result, code);
    if (mpz_sgn(code) < 0) {
        // scratch_ still holds whatever the last call left, so it is cleared before the single bit
        // makes it 2^w. With w = 8, code -3 becomes pattern 253.
        mpz_set_ui(scratch_, 0);
        mpz_setbit(scratch_, wordLength_);
        mpz_add(result, result, scratch_);
    }
}

void formatCodes::codeOfPattern(mpz_t result, mpz_srcptr pattern) {
    mpz_set(result, pattern);
    // The pattern's top bit is the sign in two's complement: for w = 8, pattern 253 has bit 7 set
    // and gives 253 - 256 = -3. Unsigned formats skip this, as their patterns are their codes.
    if (isSigned() && mpz_tstbit(pattern, wordLength_ - 1)) {
        mpz_set_ui(scratch_, 0);
        mpz_setbit(scratch_, wordLength_);
        mpz_sub(result, result, scratch_);
    }
}

codeFault formatCodes::encode(double value, mpz_t code) {
    // Copying the bits keeps a NaN exactly as it is, whereas floatNaN would set its quiet bit.
    if (settings_.mode == quantizerMode::doublePrecision) {
        // Every double is a value of the format, its bits the code.
        mpz_set_ui(code, doubleBits(value));
        return codeFault::none;
    }
    return isFloatMode(settings_.mode) ? encodeFloat(value, code) : encodeFixed(value, code);
}

codeFault formatCodes::decode(mpz_srcptr code, double& value) {
    // The range check must come first: mpz_get_ui ignores the sign and any higher limbs, so an
    // unchecked -1 would be read as 1.
    if (!isCode(code)) {
        return codeFault::notACode;
    }
    if (settings_.mode == quantizerMode::doublePrecision) {
        value = doubleFromBits(mpz_get_ui(code));
        return codeFault::none;
    }
    return isFloatMode(settings_.mode) ? decodeFloat(code, value) : decodeFixed(code, value);
}

codeFault formatCodes::encodeFixed(double value, mpz_t code) {
    if (std::isnan(value)) {
        return codeFault::noNaN;
    }
    if (std::isinf(value)) {
        return codeFault::noInfinity;
    }
    if (value == 0) {
        mpz_set_ui(code, 0); // one zero: -0 has the code of +0
        return codeFault::none;
    }
    std::uint64_t odd = 0;
    std::int64_t exponent = 0;
    oddSignificand(value, odd, exponent);
    mpz_set_ui(odd_, odd);
    return encodeFixedParts(std::signbit(value), odd_, exponent, code);
}

codeFault formatCodes::encodeFixedParts(bool negative, mpz_srcptr odd, std::int64_t exponent,
                                        mpz_t code) {
    // k = value * 2^f = odd * 2^shift must be a whole number.
    const std::int64_t shift = exponent + settings_.fractionLength;
    // A negative shift means bits of the odd integer lie below the format's step. With f = 4, 1.5
    // = 3 * 2^-1 has shift 3 and k = 24; with f = 0 the shift is -1 and 1.5 is refused. This test
    // precedes the range tests, so a value that fails both is reported as offGrid.
    if (shift < 0) {
        return codeFault::offGrid;
    }
    // |k| >= 2^(bits - 1): beyond every code long before it is built.
    const auto oddBits = static_cast<std::int64_t>(mpz_sizeinbase(odd, 2));
    // The bound is loose by a bit on purpose of cost only: it keeps a huge exponent from building
    // a huge integer, and isCode below makes the exact decision.
    if (oddBits + shift > std::int64_t{wordLength_} + 1) {
        return codeFault::outOfRange;
    }
    mpz_mul_2exp(code, odd, static_cast<mp_bitcnt_t>(shift));
    if (negative) {
        mpz_neg(code, code);
    }
    // This also refuses negative values in an unsigned format, whose lowest code is 0. On
    // outOfRange, code may already hold the refused k.
    return isCode(code) ? codeFault::none : codeFault::outOfRange;
}

void formatCodes::floatNaN(bool negative, std::uint64_t doubleFraction, mpz_t code) const {
    // The leading payload bits, then the quiet bit set.
    mpz_set_ui(code, doubleFraction);
    if (fractionBits_ <= 52) {
        mpz_tdiv_q_2exp(code, code, static_cast<mp_bitcnt_t>(52 - fractionBits_));
    } else {
        mpz_mul_2exp(code, code, static_cast<mp_bitcnt_t>(fractionBits_ - 52));
    }
    // Besides marking the NaN quiet, this bit keeps the fraction nonzero when the shift has
    // dropped the whole payload; an all-ones exponent with a zero fraction would read as infinity.
    mpz_setbit(code, static_cast<mp_bitcnt_t>(fractionBits_ - 1));
    for (std::uint32_t bit = 0; bit < settings_.exponentLength; ++bit) {
        mpz_setbit(code, static_cast<mp_bitcnt_t>(fractionBits_ + bit));
    }
    if (negative) {
        mpz_setbit(code, wordLength_ - 1);
    }
}

codeFault formatCodes::encodeFloat(double value, mpz_t code) {
    const bool negative = std::signbit(value);
    if (std::isnan(value)) {
        floatNaN(negative, fieldsOf(value).fraction, code);
        return codeFault::none;
    }
    // Zero is the starting point for both special cases: infinity adds an all-ones exponent over a
    // zero fraction, and a zero needs nothing more than its sign bit, so -0 gets the code 2^(w-1).
    mpz_set_ui(code, 0);
    if (std::isinf(value)) {
        for (std::uint32_t bit = 0; bit < settings_.exponentLength; ++bit) {
            mpz_setbit(code, static_cast<mp_bitcnt_t>(fractionBits_ + bit));
        }
    } else if (value != 0) {
        std::uint64_t odd = 0;
        std::int64_t exponent = 0;
        oddSignificand(value, odd, exponent);
        mpz_set_ui(odd_, odd);
        return encodeFloatParts(negative, odd_, exponent, code);
    }
    if (negative) {
        mpz_setbit(code, wordLength_ - 1);
    }
    return codeFault::none;
}

codeFault formatCodes::encodeFloatParts(bool negative, mpz_srcptr odd, std::int64_t exponent,
                                        mpz_t code) {
    // 2^top <= |value| < 2^(top + 1)
    const std::int64_t top = static_cast<std::int64_t>(mpz_sizeinbase(odd, 2)) - 1 + exponent;
    // A larger exponent would need the all-ones field, which is kept for infinity and NaN. With e
    // = 4 the bias is 7, and top = 8 would give the field 15.
    if (top > bias_) {
        return codeFault::outOfRange;
    }
    const bool normal = top >= minExponent_;
    // The format's step at this magnitude: |value| = significand * 2^step.
    const std::int64_t step = (normal ? top : minExponent_) - fractionBits_;
    if (exponent < step) {
        return codeFault::offGrid;
    }
    mpz_mul_2exp(code, odd, static_cast<mp_bitcnt_t>(exponent - step));
    // For a normal value the shifted integer's top bit lands exactly at bit fractionBits_. With w
    // = 8 and e = 4, 1.5 is 3 shifted left by 2, or 12; clearing bit 3 leaves 4, and the exponent
    // field 7 adds 56, giving code 60. A subnormal skips this and keeps a zero exponent field.
    if (normal) {
        // The leading 1 is implicit; the biased exponent takes its place.
        mpz_clrbit(code, static_cast<mp_bitcnt_t>(fractionBits_));
        mpz_set_si(scratch_, top + bias_);
        mpz_mul_2exp(scratch_, scratch_, static_cast<mp_bitcnt_t>(fractionBits_));
        mpz_add(code, code, scratch_);
    }
    if (negative) {
        mpz_setbit(code, wordLength_ - 1);
    }
    return codeFault::none;
}

// The finite nonzero value of a number as (-1)^negative * odd * 2^exponent.
void formatCodes::oddParts(const number& value, bool& negative, std::int64_t& exponent) {
    negative = value.isNegative();
    if (value.isRegular()) {
        const number::integer k = value.significand();
        // |k| < 2^127, so its magnitude fits the signed type.
        const number::integer m = k < 0 ? -k : k;
        const std::uint64_t words[2] = {static_cast<std::uint64_t>(m),
                                        static_cast<std::uint64_t>(m >> 64)};
        // The words go in least significant first, each in the machine's own byte order with all
        // 64 bits used.
        mpz_import(odd_, 2, -1, sizeof words[0], 0, 0, words);
        exponent = value.exponent();
    } else {
        // A wide value: its MPFR significand, made odd.
        exponent = mpfr_get_z_2exp(odd_, value.mpfr());
        mpz_abs(odd_, odd_);
    }
    // The encoders judge the grid by the exponent alone, so trailing zeros must go: 2 * 2^-1 would
    // look off a grid of whole numbers although it is 1. The scan finds a set bit because the
    // value is nonzero.
    const mp_bitcnt_t zeros = mpz_scan1(odd_, 0);
    mpz_tdiv_q_2exp(odd_, odd_, zeros);
    exponent += static_cast<std::int64_t>(zeros);
}

codeFault formatCodes::encode(const number& value, mpz_t code) {
    // Only finite nonzero values can be split by oddParts; the others lose nothing as doubles, and
    // the double overload applies each format's rules for them.
    if (!value.isRegular() && !value.isWide()) {
        return encode(value.todouble(), code); // zeros, infinities, NaN
    }
    bool negative = false;
    std::int64_t exponent = 0;
    oddParts(value, negative, exponent);
    return isFloatMode(settings_.mode) ? encodeFloatParts(negative, odd_, exponent, code)
                                       : encodeFixedParts(negative, odd_, exponent, code);
}

codeFault formatCodes::decode(mpz_srcptr code, number& value) {
    if (!isCode(code)) {
        return codeFault::notACode;
    }
    if (isFloatMode(settings_.mode)) {
        const bool negative = mpz_tstbit(code, wordLength_ - 1) != 0;
        const auto m = static_cast<mp_bitcnt_t>(fractionBits_);
        mpz_tdiv_q_2exp(scratch_, code, m);
        const std::int64_t allOnes = (std::int64_t{1} << settings_.exponentLength) - 1;
        // The mask strips the sign bit, which sits just above the exponent in scratch_.
        const std::int64_t biased = static_cast<std::int64_t>(mpz_get_ui(scratch_) & allOnes);
        // The fraction goes into odd_, not scratch_, because setScaledInteger uses scratch_ for
        // its own copy of the magnitude.
        mpz_tdiv_r_2exp(odd_, code, m);
        if (biased == allOnes || (biased == 0 && mpz_sgn(odd_) == 0)) {
            double special = 0; // NaN, Inf and the zeros are doubles
            const codeFault fault = decode(code, special);
            value = special;
            return fault;
        }
        std::int64_t exponent = minExponent_ - fractionBits_;
        // A nonzero exponent field means a normal value, so the implicit leading 1 is put back. A
        // zero field keeps the fraction as it is, at the fixed subnormal scale.
        if (biased != 0) {
            mpz_setbit(odd_, m);
            exponent = biased - bias_ - fractionBits_;
        }
        setScaledInteger(value, odd_, exponent);
        if (negative) {
            value = -value;
        }
        return codeFault::none;
    }
    setScaledInteger(value, code, -settings_.fractionLength);
    return codeFault::none;
}

// setScaledInteger takes each limb as one base-2^64 digit and scales limb i by 2^(64 * i), which
// holds only for this limb size.
static_assert(GMP_NUMB_BITS == 64, "a limb holds 64 bits");

// value = k * 2^exponent exactly: 64 bits of k at a time, highest first,
// each sum exact.
void formatCodes::setScaledInteger(number& value, mpz_srcptr k, std::int64_t exponent) {
    mpz_abs(scratch_, k);
    const std::size_t words = (mpz_sizeinbase(scratch_, 2) + 63) / 64;
    value.setZero(false);
    number part(0.0, number::getDefaultPrecision(), false);
    for (std::size_t i = words; i-- > 0;) {
        const std::uint64_t word = mpz_getlimbn(scratch_, static_cast<mp_size_t>(i));
        // k = 2^64 + 3 is summed as 1 * 2^(exponent + 64) and then 3 * 2^exponent. Zero words are
        // skipped, so k = 0 leaves the zero set above.
        if (word != 0) {
            // Widening to the 128-bit integer type keeps a word with its top bit set positive.
            part.setScaled(static_cast<number::integer>(word),
                           exponent + static_cast<std::int64_t>(64 * i));
            value += part;
        }
    }
    if (mpz_sgn(k) < 0) {
        value = -value;
    }
}

codeFault formatCodes::exactDouble(mpz_srcptr k, std::int64_t exponent, double& value) {
    const std::size_t bits = mpz_sizeinbase(k, 2);
    // With as many bits as k has, value_ holds k without rounding. mpfr_set_prec discards the old
    // contents, which is harmless as the next call sets them anew.
    mpfr_set_prec(value_, static_cast<mpfr_prec_t>(bits < 2 ? 2 : bits));
    // Inexact only beyond MPFR's exponent range, where no double lies either.
    if (mpfr_set_z_2exp(value_, k, static_cast<mpfr_exp_t>(exponent), MPFR_RNDN) != 0) {
        return codeFault::notADouble;
    }
    value = mpfr_get_d(value_, MPFR_RNDN);
    // Comparing the double with the exact value catches every kind of loss: 2^53 + 1 rounds to
    // 2^53 and differs, and a value too large or too small for a double comes back as infinity or
    // zero and differs too.
    return mpfr_cmp_d(value_, value) == 0 ? codeFault::none : codeFault::notADouble;
}

codeFault formatCodes::decodeFixed(mpz_srcptr code, double& value) {
    if (mpz_sgn(code) == 0) {
        value = 0;
        return codeFault::none;
    }
    return exactDouble(code, -settings_.fractionLength, value);
}

codeFault formatCodes::decodeFloat(mpz_srcptr code, double& value) {
    const bool negative = mpz_tstbit(code, wordLength_ - 1) != 0;
    const auto m = static_cast<mp_bitcnt_t>(fractionBits_);
    // fraction in scratch_, the biased exponent (at most 30 bits) apart
    mpz_tdiv_q_2exp(scratch_, code, m);
    const std::int64_t allOnes = (std::int64_t{1} << settings_.exponentLength) - 1;
    const std::int64_t biased = static_cast<std::int64_t>(mpz_get_ui(scratch_) & allOnes);
    // This overwrites the shifted code, so the exponent field has to be taken out first.
    mpz_tdiv_r_2exp(scratch_, code, m);
    const std::uint64_t signBit = negative ? std::uint64_t{1} << 63 : 0;
    if (biased == allOnes) {
        if (mpz_sgn(scratch_) == 0) {
            value = negative ? -INFINITY : INFINITY;
            return codeFault::none;
        }
        // The fraction's leading bits become the double's, quiet.
        if (fractionBits_ <= 52) {
            mpz_mul_2exp(scratch_, scratch_, static_cast<mp_bitcnt_t>(52 - fractionBits_));
        } else {
            mpz_tdiv_q_2exp(scratch_, scratch_, static_cast<mp_bitcnt_t>(fractionBits_ - 52));
        }
        // The quiet bit is needed here as well: a fraction wider than 52 bits may have only low
        // bits set, and once they are shifted away the result would otherwise be infinity.
        const std::uint64_t fraction = mpz_get_ui(scratch_) | doubleQuietBit;
        value = doubleFromBits(signBit | (std::uint64_t{0x7ff} << 52) | fraction);
        return codeFault::none;
    }
    std::int64_t exponent = minExponent_ - fractionBits_;
    // Code 60 with w = 8 and e = 4 has exponent field 7 and fraction 4; the implicit bit makes it
    // 12, the exponent is 7 - 7 - 3 = -3, and 12 / 8 = 1.5.
    if (biased != 0) {
        mpz_setbit(scratch_, m);
        exponent = biased - bias_ - fractionBits_;
    }
    // An integer 0 carries no sign, so the two zeros are told apart here. Only a zero exponent
    // field can get this far with a zero, since a normal value has its leading 1 by now.
    if (mpz_sgn(scratch_) == 0) {
        value = negative ? -0.0 : 0.0;
        return codeFault::none;
    }
    const codeFault fault = exactDouble(scratch_, exponent, value);
    if (negative) {
        value = -value;
    }
    return fault;
}

std::string formatCodes::describe(codeFault fault) const {
    const std::string fixedFormat = std::string(isSigned() ? "fixed" : "ufixed") + " [" +
                                    std::to_string(wordLength_) + " " +
                                    std::to_string(settings_.fractionLength) + "]";
    const std::string floatFormat = std::string(quantizerModeName(settings_.mode)) + " [" +
                                    std::to_string(wordLength_) + " " +
                                    std::to_string(settings_.exponentLength) + "]";
    const std::string format = isFloatMode(settings_.mode) ? floatFormat : fixedFormat;
    switch (fault) {
    case codeFault::none:
        return "no fault";
    case codeFault::noNaN:
        return "NaN, and a fixed-point format has no NaN";
    case codeFault::noInfinity:
        return "infinite, and a fixed-point format has no infinity";
    case codeFault::offGrid:
        if (isFloatMode(settings_.mode)) {
            return "between two values of " + format + " (more significant bits than it holds)";
        }
        return "between two values of " + format + " (not a multiple of 2^" +
               std::to_string(-settings_.fractionLength) + ")";
    case codeFault::outOfRange:
        return "outside the range of " + format;
    case codeFault::notADouble:
        return "a code whose value in " + format + " is not exactly a double";
    case codeFault::notACode: {
        // Wide formats' ends as powers of two, not as thousands of digits.
        const std::string w = std::to_string(wordLength_);
        const std::string w1 = std::to_string(wordLength_ - 1);
        // Up to 64 bits the ends are short enough to print in full, such as -128 to 127 for a
        // signed w = 8; a signed w = 100 prints as -2^99 to 2^99-1.
        const std::string ends = wordLength_ <= 64
                                     ? decimal(lowestCode_) + " to " + decimal(highestCode_)
                                 : isSigned() ? "-2^" + w1 + " to 2^" + w1 + "-1"
                                              : "0 to 2^" + w + "-1";
        return "not a code of " + format + " (codes run from " + ends + ")";
    }
    }
    return "unknown fault";
}
