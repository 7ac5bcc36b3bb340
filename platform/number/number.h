// number: one real value of arbitrary precision, a thin layer over GNU MPFR.
//
// Rounding rules (the whole point of the library is that only quantizers
// ever round a fixed-point datapath):
//  - construction and assignment from a double are exact; NaN and +-Inf are kept;
//  - +, -, *, unary - and the compound forms are exact: the result gets as
//    many significant bits as it needs, whatever the operands' exponents;
//  - / rounds to nearest, ties to even, at max(2p + 64, 128) significant bits,
//    p being the current default precision (divisionPrecision());
//  - comparisons are exact; todouble() rounds to nearest, ties to even,
//    overflowing to +-Inf;
//  - a value's storage follows the bits it holds (trailing zero bits are
//    dropped after every operation), so a quantized value does not keep the
//    width of the exact product it came from.
//
// The default precision and its force-multiple flag are process-wide; they
// start at 53 bits with the flag off. With the flag on a precision is rounded
// up to a multiple of 64. A number's own precision attribute only records the
// precision it was made with; assignment from a double takes on the current
// default.
#pragma once

#include <mpfr.h>

class number {
  public:
    // A number of the given value, exact, recorded at the given precision
    // (rounded up to a multiple of 64 when forceMultiple is true).
    number(double value, unsigned long precision, bool forceMultiple);
    // Zero at the current default precision.
    number();
    number(const number& other);
    number(number&& other) noexcept;
    ~number();

    number& operator=(const number& other);
    number& operator=(number&& other) noexcept;
    // Exact; the number takes on the current default precision.
    number& operator=(double value);
    // Exchanges the two values and their recorded precisions without
    // copying or allocating.
    void swap(number& other) noexcept;

    // Exact, in place; return *this.
    number& operator+=(const number& rhs);
    number& operator-=(const number& rhs);
    number& operator*=(const number& rhs);
    // Rounded to nearest-even at divisionPrecision() bits.
    number& operator/=(const number& rhs);

    // New numbers; no operand changes. Same rounding as the compound forms.
    number operator+(const number& rhs) const;
    number operator-(const number& rhs) const;
    number operator-() const;

    bool operator<(const number& rhs) const;  // exact, false if either is NaN
    bool operator==(const number& rhs) const; // exact, false if either is NaN

    double todouble() const; // nearest, ties to even; overflow gives +-Inf

    // The precision recorded at construction or at the last assignment from
    // a double.
    unsigned long precision() const { return precision_; }

    static unsigned long getDefaultPrecision();
    static bool getDefaultForceMultiplePrecision();
    static void setDefaultPrecision(unsigned long precision, bool forceMultiple);
    // max(2p + 64, 128) for the current default precision p.
    static mpfr_prec_t divisionPrecision();

    // Raw access for the quantizers, which round in MPFR terms. A writer that
    // changes the value through mpfr() must call normalize() afterwards
    // (small_dyadic.h writes normalized values directly).
    mpfr_srcptr mpfr() const { return value_; }
    mpfr_ptr mpfr() { return value_; }
    // Drops trailing zero bits of the significand (exact).
    void normalize();

  private:
    // A copy of an exact value, stored at its significant bits only.
    number(mpfr_srcptr value, unsigned long precision);
    // A result about to be written, recorded at the given precision; its
    // value is unset.
    explicit number(unsigned long precision);
    friend number operator*(const number& lhs, const number& rhs);
    friend number operator/(const number& lhs, const number& rhs);

    mpfr_t value_;
    unsigned long precision_;
};

// Free forms of the product and the quotient; same rounding as *= and /=.
// Either may receive one object as both operands.
number operator*(const number& lhs, const number& rhs);
number operator/(const number& lhs, const number& rhs);
