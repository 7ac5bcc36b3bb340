// inputSum: the sum that takes in an input sample, Q_s(w + x) with w in sum
// steps, for the low-order loop, on int64_t without forming the exact sum,
// which needs 128 bits when the inputs are finer than the sum format. With
// x = (h + r)·step/2, h an integer and 0 <= r < 1, the sum rounds in every
// mode as 4·w + 2·h + c rounds in steps of 4 grid units, c = 0 when r is 0
// and 1 otherwise (the sign, the floor's parity, the ties and the zero all
// agree: 2·h + c is 4 times x's whole steps plus 0, 1, 2 or 3 as its rest
// is 0, below one half, one half or above). The range log wants the exact
// sums: one that can be a new extreme (its proxy 4·w + 2·h + c reaches the
// proxy of the logged one) is formed exactly on the input grid, which is
// rare.
#pragma once

#include <cmath>
#include <cstdint>

#include "block_role.h"
#include "exact_values.h"

template <int Mode, int Wrap> struct inputSum {
    blockRole<int64_t, Mode, Wrap, true> proxy;
    // The exact role, for its grid and its range log.
    gridQuantizer<int128>& exact;
    double halfStepScale; // 2 / step
    // Inputs below this many half steps in magnitude may lie off the input
    // grid, 2^-52 of it; larger ones lie on it.
    double smallInput;
    int64_t inputShift; // the step in input grid units, 2^inputShift
    int64_t smallestProxy, largestProxy;

    static gridQuantizer<int64_t> proxyRole(const gridQuantizer<int128>& exact) {
        gridQuantizer<int64_t> g;
        g.configure(exact.object, exact.zero, exact.gridExponent + exact.shift - 2);
        g.overflows = exact.overflows;
        g.underflows = exact.underflows;
        return g;
    }

    __attribute__((always_inline)) explicit inputSum(gridQuantizer<int128>& exactRole)
        : proxy(proxyRole(exactRole)), exact(exactRole),
          halfStepScale(
              std::ldexp(1.0, static_cast<int>(1 - (exactRole.gridExponent + exactRole.shift)))),
          smallInput(std::ldexp(1.0, static_cast<int>(53 - exactRole.shift))),
          inputShift(exactRole.shift), smallestProxy(proxyOf(exactRole.smallest)),
          largestProxy(proxyOf(exactRole.largest)) {}

    void writeBack() const {
        exact.overflows = proxy.overflows;
        exact.underflows = proxy.underflows;
    }

    // The proxy of an exact sum v (input grid units); one that does not fit
    // lies beyond every proxy on its side.
    int64_t proxyOf(int128 v) const {
        const int128 f = v >> inputShift;
        if (f >= (int128{1} << 60) || f <= -(int128{1} << 60)) {
            return f < 0 ? INT64_MIN : INT64_MAX;
        }
        int64_t c = 0;
        if (inputShift > 0) {
            const int128 r = v - static_cast<int128>(static_cast<uint128>(f) << inputShift);
            const int128 half = int128{1} << (inputShift - 1);
            c = (r != 0) + (r >= half) + (r > half);
        }
        return static_cast<int64_t>(f) * 4 + c;
    }

    // x as h and c; false when x is not finite, is as large as 2^59 steps or
    // lies off the input grid (only a small one can): that sample is left
    // to realSample.
    __attribute__((always_inline)) bool split(double x, int64_t& h, int64_t& c) const {
        // Exact for an input on the input grid; one off it is small.
        const double halves = x * halfStepScale;
        const double magnitude = std::fabs(halves);
        if (__builtin_expect(!(magnitude < 0x1p60), 0) ||
            (__builtin_expect(magnitude < smallInput, 0) && x != 0 && !onInputGrid(x))) {
            return false;
        }
        const int64_t i = static_cast<int64_t>(halves);
        const double truncated = static_cast<double>(i);
        h = i - (truncated > halves ? 1 : 0);
        c = truncated != halves ? 1 : 0;
        return true;
    }

    __attribute__((noinline)) bool onInputGrid(double x) const {
        int128 v;
        return onGrid(partsOf(x), exact.gridExponent, 124, v);
    }

    // Q_s(w + x), in sum steps, x split into h and c.
    __attribute__((always_inline)) int64_t quantize(int64_t w, int64_t h, int64_t c, double x) {
        const int64_t v = w * 4 + h * 2 + c;
        if (__builtin_expect(v <= smallestProxy || v >= largestProxy, 0)) {
            // By value, so that this object's address never escapes and
            // its members stay in registers.
            const proxyPair logged = log(exact, inputShift, w, x, v, {smallestProxy, largestProxy});
            smallestProxy = logged.smallest;
            largestProxy = logged.largest;
        }
        // The exact role keeps the log; the proxy's own would go unused.
        return proxy.quantizeUnlogged(v);
    }

    struct proxyPair {
        int64_t smallest, largest;
    };
    // The exact sum, logged (x is on the input grid); the proxies of the
    // logged extremes after it.
    __attribute__((noinline)) static proxyPair log(gridQuantizer<int128>& exact, int64_t inputShift,
                                                   int64_t w, double x, int64_t v,
                                                   proxyPair proxies) {
        int128 input = 0;
        onGrid(partsOf(x), exact.gridExponent, 124, input);
        const int128 sum =
            static_cast<int128>(static_cast<uint128>(static_cast<int128>(w)) << inputShift) + input;
        if (sum < exact.smallest) {
            exact.smallest = sum;
            proxies.smallest = v;
        }
        if (sum > exact.largest) {
            exact.largest = sum;
            proxies.largest = v;
        }
        return proxies;
    }
};
