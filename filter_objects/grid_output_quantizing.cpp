/*
 * Quantizes an array of doubles, real or with separate imaginary parts, in place through integer
 * arithmetic. A first pass over the values finds one power of two, 2^g, of which they are all
 * whole multiples; a second turns each into an int64 count of that unit, quantizes it and scales
 * the result back. Settings or data that do not suit this give false before anything is written,
 * so the caller still has its input intact.
 */
#include "grid_output_quantizing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "exact_values.h"
#include "grid_quantizer.h"

namespace {

bool generalPathForced() {
    const char* value = std::getenv("MORVIK_GENERAL_PATH");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// The exponents of the lowest set bit and of the top (|v| < 2^top) over the
// nonzero values seen; finite false once a NaN or an infinity is seen.
struct gridSpan {
    int64_t lowest = std::numeric_limits<int64_t>::max();
    int64_t top = std::numeric_limits<int64_t>::min();
    bool finite = true;
};

void widen(gridSpan& span, const double* values, int32_t count) {
    for (int32_t k = 0; k < count; ++k) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &values[k], sizeof bits);
        const auto field = static_cast<int64_t>((bits >> 52) & 0x7ff);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        if (field == 0x7ff) {
            span.finite = false;
            return;
        }
        if (field == 0 && fraction == 0) {
            continue;
        }
        // value = ±m·2^e, m a 53-bit integer (fewer bits when subnormal).
        const std::uint64_t m = field == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
        const int64_t e = field == 0 ? -1074 : field - 1075;
        // Trailing zeros of m raise the lowest bit, leading zeros lower the top: 0.75 is
        // 3·2^51·2^-53, which gives lowest -2 and top 0.
        span.lowest = std::min<int64_t>(span.lowest, e + __builtin_ctzll(m));
        span.top = std::max<int64_t>(span.top, e + 64 - __builtin_clzll(m));
    }
}

void quantizeArray(gridQuantizer<int64_t>& grid, double* values, int32_t count, double toGrid,
                   double step) {
    for (int32_t k = 0; k < count; ++k) {
        const double v = values[k];
        // Exact: v·2^-g is an integer below 2^61, a power of two apart.
        const auto units = static_cast<int64_t>(v * toGrid);
        // The sign goes along separately because -0.0 becomes plain 0 as an integer.
        values[k] = static_cast<double>(grid.quantize(units, std::signbit(v))) * step;
    }
}

number logged(const gridQuantizer<int64_t>& grid, int64_t v) {
    if (v == 0) {
        return numberOf(grid.zero->negative ? -0.0 : 0.0);
    }
    return numberOf(static_cast<int128>(v), grid.gridExponent);
}

} // namespace

bool quantizeOnGrid(formatQuantizer& q, double* re, double* im, int32_t count) {
    const quantizerSettings& settings = q.settings();
    const bool fixedFormat = settings.mode == quantizerMode::fixedPoint ||
                             settings.mode == quantizerMode::unsignedFixedPoint;
    // A word of at most 53 bits fits a double's significand, and the bound on the fraction length
    // keeps step a normal double.
    if (!fixedFormat || q.wordLength > 53 || q.isUnitVariant() ||
        std::abs(settings.fractionLength) > 900 || generalPathForced()) {
        return false;
    }
    gridSpan span;
    widen(span, re, count);
    if (im != nullptr && span.finite) {
        widen(span, im, count);
    }
    // With only zeros, or no values, the span keeps its initial extremes; g is then 0 and the
    // subtraction below, which would overflow, is skipped.
    const bool anyNonzero = span.lowest <= span.top;
    const int64_t g = anyNonzero ? span.lowest : 0;
    // For 0.75 and 3, g is -2 and top 2, so the values become 3 and 12, below 2^4.
    if (!span.finite || (anyNonzero && (span.top - g > 60 || std::abs(g) >= 1000))) {
        return false;
    }
    zeroTracker zero;
    gridQuantizer<int64_t> grid;
    grid.configure(&q, &zero, g);
    const double toGrid = std::ldexp(1.0, static_cast<int>(-g));
    const double step = std::ldexp(1.0, static_cast<int>(-settings.fractionLength));
    quantizeArray(grid, re, count, toGrid, step);
    grid.operations = static_cast<uint64_t>(count);
    if (im != nullptr) {
        quantizeArray(grid, im, count, toGrid, step);
        grid.operations *= 2;
    }
    grid.mergeCounts();
    if (!grid.logIsEmpty()) {
        q.logRange(logged(grid, grid.smallest), logged(grid, grid.largest));
    }
    return true;
}
