// Exact conversions between the datapath's grid integers (value = v·2^e),
// the host's doubles and numbers, through number's public operations only.
#pragma once

#include <cstdint>

#include "grid_quantizer.h"
#include "number.h"

// A finite double as m·2^e with m odd (or zero), and its sign bit.
struct doubleParts {
    int64_t mantissa = 0; // signed; 0 for a zero
    int64_t exponent = 0; // of the lowest set bit
    int64_t top = 0;      // |value| < 2^top
    bool negative = false;
    bool finite = true;
};
doubleParts partsOf(double value);

// value = v·2^gridExponent exactly with |v| < 2^maxBits, or false.
bool onGrid(const doubleParts& parts, int64_t gridExponent, int maxBits, int128& v);

// v·2^e, rounded to nearest (ties to even) as number::todouble() does; the
// caller keeps |v|·2^e within the normal range of doubles (or v zero).
double doubleOf(int128 v, int64_t e);
inline double doubleOf(int64_t v, int64_t e) {
    return doubleOf(static_cast<int128>(v), e);
}

// v·2^e exactly (|v| < 2^127), at the current default precision.
number numberOf(int128 v, int64_t e);
number numberOf(double value);

// The integer v with value = v·2^e, for a value known to lie on that grid
// with |v| < 2^126.
int128 integerOf(const number& value, int64_t e);
