// The range log of one role in the float loop: the smallest and the largest
// value presented to it, exactly, until they are merged into the quantizer
// object. Every value presented comes with its rounding to the nearest
// double, its key (what the double arithmetic of the loop gives: the
// product, sum or quotient of its operands). That rounding is monotone: a
// value whose key lies strictly between those of the logged extremes lies
// strictly between the extremes and changes nothing, and one whose key lies
// beyond an extreme's lies beyond that extreme. Only values with an
// extreme's key are compared exactly, as numbers, unless they are that
// extreme again (the same operation on the same operands). The extremes are
// kept as their operands and made numbers when merged. NaN is never logged.
//
// A zero among the extremes carries the sign of the first zero presented to
// the object (the exact log keeps the first of equal values), which the
// object's zeroTracker records in the order the values are presented.
#pragma once

#include <cstdint>
#include <limits>

#include "double_fields.h"
#include "format_quantizer.h"
#include "number.h"

// A double as a number of the call's default precision, as the general
// kernels make their values.
inline number loggedNumber(double value) {
    return number(value, number::getDefaultPrecision(), number::getDefaultForceMultiplePrecision());
}

struct zeroTracker {
    bool seen = false;
    bool negative = false;

    void note(bool negativeZero) {
        if (!seen) {
            seen = true;
            negative = negativeZero;
        }
    }
};

// A value presented, by its operation and operands.
struct presentedValue {
    enum class operation : uint8_t { value, sum, product, quotient };
    operation kind = operation::value;
    double a = 0;
    double b = 0;

    // The value itself; a quotient rounded as the general kernels divide.
    number exact() const {
        switch (kind) {
        case operation::sum:
            return loggedNumber(a) + loggedNumber(b);
        case operation::product:
            return loggedNumber(a) * loggedNumber(b);
        case operation::quotient:
            return loggedNumber(a) / loggedNumber(b);
        case operation::value:
            break;
        }
        return loggedNumber(a);
    }
    bool sameAs(const presentedValue& other) const {
        return kind == other.kind && doubleBits(a) == doubleBits(other.a) &&
               doubleBits(b) == doubleBits(other.b);
    }
};

struct rangeLog {
    // The extremes' keys: an empty log has crossed ones that no key lies
    // between.
    double smallestKey = std::numeric_limits<double>::infinity();
    double largestKey = -std::numeric_limits<double>::infinity();
    presentedValue smallest;
    presentedValue largest;
    bool empty = true;
    zeroTracker* zero = nullptr;

    __attribute__((always_inline)) void add(double key, presentedValue::operation kind, double a,
                                            double b = 0) {
        if (__builtin_expect(key <= smallestKey || key >= largestKey, 0)) {
            addOutside(key, presentedValue{kind, a, b});
        }
    }

    // Merges the extremes into object and empties the log.
    void mergeInto(formatQuantizer* object) {
        if (empty) {
            return;
        }
        const auto logged = [&](const presentedValue& v) {
            const number value = v.exact();
            return value.isZero() ? loggedNumber(zero->negative ? -0.0 : 0.0) : value;
        };
        object->logRange(logged(smallest), logged(largest));
        smallestKey = std::numeric_limits<double>::infinity();
        largestKey = -std::numeric_limits<double>::infinity();
        empty = true;
    }

  private:
    __attribute__((noinline)) void addOutside(double key, const presentedValue& v) {
        if (empty) {
            smallest = v;
            largest = v;
            smallestKey = key;
            largestKey = key;
            empty = false;
            return;
        }
        if (key < smallestKey ||
            (key == smallestKey && !v.sameAs(smallest) && v.exact() < smallest.exact())) {
            smallest = v;
            smallestKey = key;
        }
        if (key > largestKey ||
            (key == largestKey && !v.sameAs(largest) && largest.exact() < v.exact())) {
            largest = v;
            largestKey = key;
        }
    }
};
