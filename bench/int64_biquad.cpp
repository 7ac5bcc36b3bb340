// int64_biquad: the benchmark's yardstick, a hand-written int64 fixed-point
// loop of exactly the reference biquad's datapath: b = [1/16 1/8 1/16],
// a = [1 -1.25 0.5], multiplicands fixed [16 15], products [32 30], sums
// [40 30], all rounding to nearest and saturating. Called from Octave as
//   [y, zf] = int64_biquad (x)
// for x of any number of columns, each filtered from zero states; zf holds
// the three states of each column, as morvik returns them. It counts
// nothing; morvik's results must equal its y and zf bit for bit.
#include <cmath>
#include <cstdint>

#include "mex.h"

namespace {

// The coefficients in units of 2^-4.
constexpr int64_t b0 = 1, b1 = 2, b2 = 1;
constexpr int64_t a1 = -20, a2 = 8;

inline int64_t saturate(int64_t v, int64_t low, int64_t high) {
    return v < low ? low : (v > high ? high : v);
}

// Sums are held in units of 2^-30, [40 30].
inline int64_t sum(int64_t v) {
    return saturate(v, -(int64_t{1} << 39), (int64_t{1} << 39) - 1);
}

// A state (2^-30 units) to a multiplicand (2^-15 units), nearest, [16 15].
inline int64_t multiplicand(int64_t state) {
    return saturate((state + (int64_t{1} << 14)) >> 15, -32768, 32767);
}

// Coefficient (2^-4) times multiplicand (2^-15) is exact in 2^-19 units;
// in the product format's 2^-30 units, [32 30].
inline int64_t product(int64_t coefficient, int64_t state) {
    const int64_t p = coefficient * multiplicand(state) * 2048;
    return saturate(p, -(int64_t{1} << 31), (int64_t{1} << 31) - 1);
}

// The input rounded to nearest on the sum grid: adding it to a sum on that
// grid and rounding is the same as adding the rounded input.
inline int64_t input(double x) {
    return static_cast<int64_t>(std::floor(std::ldexp(x, 30) + 0.5));
}

} // namespace

extern "C" __attribute__((visibility("default"))) void
mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    if (nrhs != 1 || !mxIsDouble(prhs[0]) || mxIsComplex(prhs[0])) {
        mexErrMsgTxt("int64_biquad: one real double input");
    }
    const mwSize n = mxGetM(prhs[0]);
    const mwSize columns = mxGetN(prhs[0]);
    const double* x = mxGetPr(prhs[0]);
    plhs[0] = mxCreateDoubleMatrix(n, columns, mxREAL);
    double* y = mxGetPr(plhs[0]);
    mxArray* states = mxCreateDoubleMatrix(3, columns, mxREAL);
    double* zf = mxGetPr(states);
    for (mwSize c = 0; c < columns; ++c) {
        int64_t z0 = 0, z1 = 0, z2 = 0;
        for (mwSize t = c * n; t < (c + 1) * n; ++t) {
            int64_t w = sum(0 - product(a2, z1));
            w = sum(w - product(a1, z0));
            w = sum(w + input(x[t]));
            int64_t v = sum(0 + product(b2, z1));
            v = sum(v + product(b1, z0));
            z2 = z1;
            z1 = z0;
            z0 = w;
            v = sum(v + product(b0, w));
            y[t] = std::ldexp(static_cast<double>(v), -30);
        }
        zf[3 * c] = std::ldexp(static_cast<double>(z0), -30);
        zf[3 * c + 1] = std::ldexp(static_cast<double>(z1), -30);
        zf[3 * c + 2] = std::ldexp(static_cast<double>(z2), -30);
    }
    if (nlhs >= 2) {
        plhs[1] = states;
    } else {
        mxDestroyArray(states);
    }
}
