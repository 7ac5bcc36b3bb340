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

// A coefficient part as an integer on the coefficients' grid; negative keeps
// the sign of a zero, which signs a zero product.
struct gridCoefficient {
    int128 value = 0;
    bool negative = false;
};

// v·2^n for n >= 0, without the undefined left shift of a negative value.
inline int128 shifted(int128 v, int64_t n) {
    return v * (static_cast<int128>(1) << n);
}

struct datapathPlan {
    datapathInputs in;
    unsigned long workingPrecision = 0;
    bool unit = false;

    // The values presented to the multiplicand, product and sum quantizers
    // are integers on the grids 2^Lm (the states are held there too), 2^Lp
    // and 2^Ls.
    gridQuantizer m;
    gridQuantizer p;
    gridQuantizer s;
    int64_t eM = 0; // the formats' steps are 2^eM, 2^eP, 2^eS
    int64_t eP = 0;
    int64_t eS = 0;
    int64_t productToSum = 0;   // eP - Ls
    int64_t sumToSum = 0;       // eS - Ls
    int64_t sumToState = 0;     // eS - Lm
    int64_t productToState = 0; // eP - Lm (non-unit leads)

    // b[k] and a[k] (a[0] unused), real parts and, for complex
    // coefficients, imaginary parts.
    std::vector<gridCoefficient> bRe, bIm, aRe, aIm;

    // The real division by a[0] = ±divisor·2^divisorExponent, divisor odd:
    // the quotient in half steps of the product format is
    // ±km·2^divisionShift / divisor.
    bool divideByIntegers = false;
    bool leadNegative = false;
    int64_t divisor = 0;
    int64_t divisionShift = 0;
    // The extremes of the nonzero multiplicands divided, whose quotients
    // are the extremes the product quantizer was shown.
    int128 smallestDividend = int128Max;
    int128 largestDividend = int128Min;

    // The general kernels' operands, made on first use.
    bool generalReady = false;
    std::vector<number> bReal, aReal;
    std::vector<cnumber> bComplex, aComplex;
};
