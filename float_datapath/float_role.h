// floatRole: one quantizer role of the float loop (multiplicand, product or
// sum). It takes a value presented by its operands (a double, a sum, a
// product, a quotient), logs it, rounds its exact value to the role's format
// and counts what happened, all on doubles and integers; the counts and the
// log are merged into the quantizer object at the end of the call.
//
// Two roundings: float formats round the values of their normal range on
// the bits of the nearest double (code_rounding.h), which the double
// arithmetic gives, with the residual's sign formed in integers only where
// it decides; every other value, and every value of the other formats, is
// formed exactly in the scaled form (scaled_value.h) and rounded by
// roleFormat, a double presented to a fixed format in the usual case
// straight from its bits (roundFixedNearly, roundFixedUsually). Values the integer code does
// not hold (a sum that overflows the doubles, a fixed-point value so far
// beyond its range that wrapping needs bits below what the scaled form
// keeps) are formed as numbers and quantized by a private formatQuantizer of
// the same settings, which counts for the role.
//
// What a zero, an infinity or NaN becomes is the format's: the float modes
// keep them (NaN's sign and payload do not matter: every NaN reaches Octave
// as its own NaN); fixed and ufixed make +0 of a zero and of NaN, the
// range's ends of +-Inf, NaN and +-Inf counted as overflows.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "code_rounding.h"
#include "format_quantizer.h"
#include "range_log.h"
#include "role_format.h"
#include "scaled_value.h"

// The significant bits of a double, from its highest set bit to its lowest
// (0 for a zero; anything for infinities and NaN).
inline int significantBits(double value) {
    const uint64_t significand = significandOf(value).significand;
    return significand == 0 ? 0 : 64 - __builtin_clzll(significand) - __builtin_ctzll(significand);
}

// A coefficient as products read it. exact: its product with any value of
// at most multiplicandBits significant bits fits a double.
struct coefficientValue {
    double value = 0;
    doubleSignificand parts{};
    int bits = 0;
    bool zeroOrSpecial = true;
    bool exact = false;
};

inline coefficientValue coefficientOf(double value, int multiplicandBits = 53) {
    coefficientValue c;
    c.value = value;
    c.zeroOrSpecial = isZeroOrSpecial(value);
    if (!c.zeroOrSpecial) {
        c.parts = significandOf(value);
        c.bits = significantBits(value);
        c.exact = c.bits + multiplicandBits <= 53;
    }
    return c;
}

struct floatRole {
    roleFormat format;
    codeRounding codes; // serving no value but for float formats
    rangeLog log;
    formatQuantizer* object = nullptr;
    uint32_t overflows = 0;
    uint64_t underflows = 0;
    std::unique_ptr<formatQuantizer> exactQuantizer; // made on first use

    void configure(formatQuantizer* target, zeroTracker* zero) {
        object = target;
        log.zero = zero;
        format.configure(target->settings());
        if (format.floating) {
            codes.configure(format);
        }
    }

    // Q(x) for a double x. MayBeFull false promises a role whose format has
    // fewer than 52 fraction bits, whose fast rounding it then leaves out.
    template <bool MayBeFull = true> __attribute__((always_inline)) double quantize(double x) {
        log.add(x, presentedValue::operation::value, x);
        const uint64_t bits = doubleBits(x);
        if (__builtin_expect(codes.serves(bits), 1)) {
            return codes.roundExact(x);
        }
        if (x == 0.0) {
            return zero(x);
        }
        double result;
        roundingEvent event = roundingEvent::none;
        if (format.roundFixedNearly(x, result, event) ||
            (!format.floating && format.roundFixedUsually(bits, result, event))) {
            if (__builtin_expect(event != roundingEvent::none, 0)) {
                count(event);
            }
            return result;
        }
        return quantizeInFull(x);
    }

    // Q(0 + b), the first term of a sum: the sum is b, or +0 for a zero b.
    template <bool MayBeFull = true>
    __attribute__((always_inline)) double quantizeFirstTerm(double b) {
        return quantize<MayBeFull>(0.0 + b);
    }

    // Q(a + b).
    template <bool MayBeFull = true>
    __attribute__((always_inline)) double quantizeSum(double a, double b) {
        const double s = a + b;
        log.add(s, presentedValue::operation::sum, a, b);
        const uint64_t bits = doubleBits(s);
        if (__builtin_expect(codes.serves(bits), 1)) {
            if (__builtin_expect(!codes.needsResidual(bits), 1)) {
                return codes.roundUsually(s);
            }
            const double t = sumError(a, b, s);
            const bool tie = MayBeFull && codes.full && isTie(t, bits);
            return onCode<MayBeFull>(bits, residualSign(t, bits), tie);
        }
        if (s == 0.0) {
            return zero(s); // exact: no sum of doubles underflows
        }
        return sumInFull(a, b, s);
    }

    // Q(c × m), m a value of the multiplicand format.
    template <bool MayBeFull = true>
    __attribute__((always_inline)) double quantizeProduct(const coefficientValue& c, double m) {
        const double p = c.value * m;
        log.add(p, presentedValue::operation::product, c.value, m);
        const uint64_t bits = doubleBits(p);
        // A served p is normal: c and m are finite and nonzero, and p is
        // their product when c is exact with m's format.
        if (__builtin_expect(codes.serves(bits), 1)) {
            if (c.exact) {
                return codes.roundExact(p);
            }
            if (__builtin_expect(!codes.needsResidual(bits), 1)) {
                return codes.roundUsually(p);
            }
            bool tie = false;
            const int64_t sigma = productResidual(c.parts, m, p, tie);
            return onCode<MayBeFull>(bits, sigma, tie);
        }
        if (p == 0.0 && (c.value == 0.0 || m == 0.0)) {
            // A real coefficient's imaginary part in the complex cases, or
            // a state that has decayed to zero.
            return zero(p);
        }
        return productInFull(c, m, p);
    }

    // Q(n / d) for a finite nonzero d. The general kernels present the
    // quotient rounded to the number library's division precision (at
    // least 128 bits). A quotient of two doubles lies no closer than 2^-116
    // of its magnitude to any other value of at most 62 significant bits (a
    // grid value or a midpoint of any rounding here, or of the nearest
    // double), so that rounding equals the exact quotient's.
    template <bool MayBeFull = true>
    __attribute__((always_inline)) double quantizeQuotient(double n, double d) {
        const double q = n / d;
        log.add(q, presentedValue::operation::quotient, n, d);
        const uint64_t bits = doubleBits(q);
        // A served q is normal: n is finite and nonzero.
        if (__builtin_expect(codes.serves(bits), 1)) {
            if (__builtin_expect(!codes.needsResidual(bits), 1)) {
                return codes.roundUsually(q);
            }
            // No quotient of two doubles lies halfway between two doubles.
            return onCode<MayBeFull>(bits, quotientResidual(n, d, q), false);
        }
        if (n == 0.0) {
            return zero(q);
        }
        return quotientInFull(n, d, q);
    }

    // Adds the counts, with operations quantize calls, and merges the log
    // into the object.
    void merge(uint64_t operations) {
        if (overflows != 0 || underflows != 0 || operations != 0) {
            object->addCounts(overflows, underflows, operations);
        }
        overflows = 0;
        underflows = 0;
        log.mergeInto(object);
    }

  private:
    template <bool MayBeFull>
    __attribute__((always_inline)) double onCode(uint64_t bits, int64_t sigma, bool tie) {
        return doubleFromBits(MayBeFull && codes.full ? codes.roundFull(bits, sigma, tie)
                                                      : codes.round(bits, sigma));
    }

    // ---- The values the fast rounding leaves, each formed exactly (the
    // log has been given them already).

    __attribute__((noinline)) double quantizeInFull(double x) {
        if (isZeroOrSpecial(x)) {
            return special(x);
        }
        return rounded(scaledDouble(x), [&] { return loggedNumber(x); });
    }

    __attribute__((noinline)) double sumInFull(double a, double b, double s) {
        const auto exact = [&] { return loggedNumber(a) + loggedNumber(b); };
        if (isZeroOrSpecial(s)) {
            if (std::isinf(s) && std::isfinite(a) && std::isfinite(b)) {
                return quantizeExact(exact()); // beyond the doubles
            }
            return special(s); // a zero is exact: no sum of doubles underflows
        }
        return rounded(scaledSum(s, sumError(a, b, s)), exact);
    }

    __attribute__((noinline)) double productInFull(const coefficientValue& c, double m, double p) {
        if (c.zeroOrSpecial || isZeroOrSpecial(m)) {
            return special(p); // exact as the doubles make it, but for NaN's bits
        }
        return rounded(scaledProduct(c.parts, m),
                       [&] { return loggedNumber(c.value) * loggedNumber(m); });
    }

    __attribute__((noinline)) double quotientInFull(double n, double d, double q) {
        if (isZeroOrSpecial(n)) {
            return special(q);
        }
        return rounded(scaledQuotient(n, d), [&] { return loggedNumber(n) / loggedNumber(d); });
    }

    // TwoSum: a + b - s exactly, for s = a + b rounded and finite.
    static double sumError(double a, double b, double s) {
        const double bPart = s - a;
        return (a - (s - bPart)) + (b - bPart);
    }

    void count(roundingEvent event) {
        overflows += event == roundingEvent::overflow ? 1 : 0;
        underflows += event == roundingEvent::underflow ? 1 : 0;
    }

    template <typename Exact>
    __attribute__((always_inline)) double rounded(const scaledValue& v, const Exact& exact) {
        roundingEvent event = roundingEvent::none;
        double result;
        if (format.floating) {
            result = format.roundFloat(v, event);
        } else if (__builtin_expect(!format.roundFixed(v, event, result), 0)) {
            return quantizeExact(exact());
        }
        if (__builtin_expect(event != roundingEvent::none, 0)) {
            count(event);
        }
        return result;
    }

    // Q(+-0).
    double zero(double value) {
        log.zero->note(std::signbit(value));
        return format.floating ? value : 0.0;
    }

    double special(double value) {
        if (value == 0.0) {
            return zero(value);
        }
        if (format.floating) {
            return value;
        }
        ++overflows;
        return std::isnan(value) ? 0.0 : format.overflowed[value < 0.0];
    }

    __attribute__((noinline)) double quantizeExact(const number& exact) {
        if (!exactQuantizer) {
            exactQuantizer = std::make_unique<formatQuantizer>(object->settings());
        }
        const uint32_t overflowsBefore = exactQuantizer->overflowCount();
        const uint64_t underflowsBefore = exactQuantizer->underflowCount();
        number value = exact;
        exactQuantizer->quantize(value);
        overflows += exactQuantizer->overflowCount() - overflowsBefore;
        underflows += exactQuantizer->underflowCount() - underflowsBefore;
        return value.todouble();
    }
};
