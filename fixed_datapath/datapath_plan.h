// datapathPlan: what the fixed-point datapath learns of a call before it
// runs: the three roles' grids and roundings, the coefficients as integers
// on one grid, the leading coefficient's division, and the number arrays of
// the general kernels' step for the samples it cannot serve.
#pragma once

#include <cstdint>
#include <vector>

#include "cnumber.h"
#include "fixed_datapath.h"
#include "grid_quantizer.h"
#include "number.h"
#include "quantizer_roles.h"
#include "small_array.h"

// A coefficient part as an integer on the coefficients' grid; negative keeps
// the sign of a zero, which signs a zero product.
struct gridCoefficient {
    int128 value = 0;
    bool negative = false;
};

// v·2^n for n >= 0, the result known to fit: shifted as unsigned, since a
// left shift of a negative value is undefined.
inline int128 shifted(int128 v, int64_t n) {
    return static_cast<int128>(static_cast<uint128>(v) << n);
}

// One part of b or of a, held in the plan without an allocation up to
// eight coefficients.
constexpr size_t heldCoefficients = 8;
using gridCoefficients = smallArray<gridCoefficient, heldCoefficients>;

struct datapathPlan {
    datapathInputs in;
    const quantizerRoles* roles = nullptr; // the call's, which outlive the plan
    servingPath path = servingPath::blockLoop;
    bool unit = false;

    // The values presented to the multiplicand, product and sum quantizers
    // are integers on the grids 2^Lm (the states are held there too), 2^Lp
    // and 2^Ls, the sums that take in an input on 2^Lx.
    formatQuantizer* multiplicand = nullptr;
    formatQuantizer* product = nullptr;
    formatQuantizer* sum = nullptr;
    zeroTracker zeros[3];
    zeroTracker* multiplicandZeros = nullptr;
    zeroTracker* productZeros = nullptr;
    zeroTracker* sumZeros = nullptr;
    int64_t Lm = 0;
    int64_t Lp = 0;
    int64_t Ls = 0;
    int64_t Lx = 0;
    // Every finite input lies on the input grid 2^Lx (known where the
    // inputs were read, placeInputs).
    bool inputsOnGrid = false;
    int64_t eM = 0; // the formats' steps are 2^eM, 2^eP, 2^eS
    int64_t eP = 0;
    int64_t eS = 0;
    // Every value fits 62 bits: the datapath runs on int64_t.
    bool narrow = false;
    bool wideProducts = false;
    // How many of the three counted roles (multiplicand, product, sum) are
    // bound to each role's object: an overflow of that role advances the
    // per-sample count of trace mode by so much.
    uint32_t multiplicandWeight = 1;
    uint32_t productWeight = 1;
    uint32_t sumWeight = 1;
    // Quantize calls of one sample served by the datapath, per role.
    uint64_t multiplicandCalls = 0;
    uint64_t productCalls = 0;
    uint64_t sumCalls = 0;

    // b[k] and a[k] (a[0] unused), real parts and, for complex
    // coefficients, imaginary parts.
    gridCoefficients bRe, bIm, aRe, aIm;

    // The real division by a[0] = ±divisor·2^divisorExponent, divisor odd:
    // the quotient in half steps of the product format is
    // ±km·2^divisionShift / divisor.
    bool divideByIntegers = false;
    bool leadNegative = false;
    int64_t divisor = 0;
    int64_t divisionShift = 0;
    // The extremes of the nonzero multiplicands divided, whose quotients
    // are the extremes the product quantizer was shown.
    int128 smallestDividend = largestOf<int128>();
    int128 largestDividend = -largestOf<int128>();

    // The general kernels' operands, made on first use.
    bool generalReady = false;
    std::vector<number> bReal, aReal;
    std::vector<cnumber> bComplex, aComplex;
};
