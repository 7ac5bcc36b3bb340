// formatCodes: the codes that hardware stores for the values of a quantizer's
// format, and the values that codes stand for. Exact in both directions, for
// any word length: every code is a GMP integer.
//
//   fixed   the two's-complement integer k of the value k * 2^-f,
//           -2^(w-1) <= k <= 2^(w-1) - 1
//   ufixed  the unsigned integer k of the value k * 2^-f, 0 <= k <= 2^w - 1
//   float   the stored bit pattern read as an unsigned integer, laid out as
//   single  float_rounding.h describes: sign, biased exponent, fraction
//   double  (0 <= k <= 2^w - 1)
//
// The w-bit pattern of a code (pattern()) is the code itself except for a
// negative fixed code, whose pattern is k + 2^w.
//
// Values are doubles, as Octave holds them, or numbers, which hold every
// value of every format exactly. A value that is not a value of the format,
// and a code whose value a double cannot hold exactly, are refused with a
// codeFault, never rounded.
//
// NaN: fixed and ufixed have none. 'double' codes hold a NaN's bits as they
// are (sign and payload). 'float' and 'single' NaNs are quiet NaNs with the
// sign and the leading payload bits kept, as a conversion of the double to
// the narrower format (and back) keeps them.
#pragma once

#include <gmp.h>
#include <mpfr.h>

#include <cstdint>
#include <string>

#include "number.h"
#include "quantizer_settings.h"

enum class codeFault {
    none,
    noNaN,      // NaN, and the format has none
    noInfinity, // +-Inf, and the format has none
    offGrid,    // between two values of the format
    outOfRange, // beyond the format's largest or smallest value
    notADouble, // the code's value is not exactly a double
    notACode,   // an integer outside the format's codes
};

class formatCodes {
  public:
    // Throws std::invalid_argument for a mode without codes ('none').
    explicit formatCodes(const quantizerSettings& settings);
    ~formatCodes();
    formatCodes(const formatCodes&) = delete;
    formatCodes& operator=(const formatCodes&) = delete;

    std::uint32_t wordLength() const { return wordLength_; }
    // Whether codes are signed (fixed): two's complement.
    bool isSigned() const { return isTwosComplementMode(settings_.mode); }

    // The code of value; codeFault::none on success, and code is then set.
    codeFault encode(double value, mpz_t code);
    // The value of code; codeFault::none on success, and value is then set.
    codeFault decode(mpz_srcptr code, double& value);

    // The same for numbers, exact at any word length. A NaN of a number is
    // the positive quiet NaN of a double.
    codeFault encode(const number& value, mpz_t code);
    codeFault decode(mpz_srcptr code, number& value);

    // Whether code lies in [lowest, highest] of the format's codes.
    bool isCode(mpz_srcptr code) const;

    // The w-bit pattern of a code, and the code of a pattern (< 2^w).
    void pattern(mpz_t result, mpz_srcptr code);
    void codeOfPattern(mpz_t result, mpz_srcptr pattern);

    // Why a value or a code was refused, in words that name the format.
    std::string describe(codeFault fault) const;

  private:
    codeFault encodeFixed(double value, mpz_t code);
    // A finite nonzero value (-1)^negative * odd * 2^exponent, odd > 0.
    codeFault encodeFixedParts(bool negative, mpz_srcptr odd, std::int64_t exponent, mpz_t code);
    codeFault encodeFloatParts(bool negative, mpz_srcptr odd, std::int64_t exponent, mpz_t code);
    // odd_ and exponent of a finite nonzero number, and the number of an
    // integer scaled by a power of two.
    void oddParts(const number& value, bool& negative, std::int64_t& exponent);
    void setScaledInteger(number& value, mpz_srcptr k, std::int64_t exponent);
    codeFault encodeFloat(double value, mpz_t code);
    codeFault decodeFixed(mpz_srcptr code, double& value);
    codeFault decodeFloat(mpz_srcptr code, double& value);
    void floatNaN(bool negative, std::uint64_t doubleFraction, mpz_t code) const;
    // value = k * 2^exponent when that is exactly a double.
    codeFault exactDouble(mpz_srcptr k, std::int64_t exponent, double& value);

    quantizerSettings settings_;
    std::uint32_t wordLength_;
    std::int64_t fractionBits_ = 0; // float: m = w - e - 1
    std::int64_t bias_ = 0;         // float: 2^(e-1) - 1
    std::int64_t minExponent_ = 0;  // float: 1 - bias
    mpz_t lowestCode_;
    mpz_t highestCode_;
    mpz_t scratch_;
    mpz_t odd_; // a value's odd significand
    mpfr_t value_;
};
