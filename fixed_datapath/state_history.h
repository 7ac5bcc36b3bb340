// What the order-N and complex loops keep of a block's states: the states
// in one array in the order they arise (state k before sample t at index
// nStates - 1 + t - k, so that a sample shifts nothing), each state's
// multiplicand, made once when the state is, and whether making it
// overflowed or underflowed. A state is presented to the multiplicand
// quantizer once for each term that uses it, with the same value each time,
// so the counts of those calls and the range logs of the multiplicands and
// of the products follow at the block's end: a product c·k grows or falls
// with k, so the extremes of the products at one position are c times the
// extremes of the multiplicands used there. Zeros are tracked where they
// arise, as the roles do.
#pragma once

#include <cstdint>

#include "block_role.h"
#include "grid_quantizer.h"

template <typename T> struct valueRange {
    T smallest = largestOf<T>();
    T largest = -largestOf<T>();

    void add(T v) {
        smallest = v < smallest ? v : smallest;
        largest = v > largest ? v : largest;
    }
    void add(const valueRange& other) {
        smallest = other.smallest < smallest ? other.smallest : smallest;
        largest = other.largest > largest ? other.largest : largest;
    }
    bool empty() const { return smallest > largest; }
};

// The extremes of re[first..last] and, when im is not null, im[first..last].
template <typename T> valueRange<T> rangeOf(const T* re, const T* im, int64_t first, int64_t last) {
    T smallest = largestOf<T>();
    T largest = -largestOf<T>();
    for (int64_t i = first; i <= last; ++i) {
        smallest = re[i] < smallest ? re[i] : smallest;
        largest = re[i] > largest ? re[i] : largest;
    }
    if (im != nullptr) {
        for (int64_t i = first; i <= last; ++i) {
            smallest = im[i] < smallest ? im[i] : smallest;
            largest = im[i] > largest ? im[i] : largest;
        }
    }
    return valueRange<T>{smallest, largest};
}

// For each position k from -1 (the new state) to nStates - 2, in
// ranges[k + 1], the extremes of the multiplicands used there over count
// samples: indices nStates - 1 - k to nStates - 2 - k + count. One pass over
// the indices every position uses, then the few at the ends.
template <typename T>
void positionRanges(const T* re, const T* im, int32_t nStates, int32_t count,
                    valueRange<T>* ranges) {
    const int32_t n = nStates;
    if (count < n + 1) {
        for (int32_t k = -1; k <= n - 2; ++k) {
            ranges[k + 1] = rangeOf(re, im, n - 1 - k, n - 2 - k + count);
        }
        return;
    }
    const valueRange<T> core = rangeOf(re, im, n, count);
    valueRange<T> left;
    for (int32_t k = -1; k <= n - 2; ++k) {
        if (k >= 0) {
            left.add(rangeOf(re, im, n - 1 - k, n - 1 - k));
        }
        ranges[k + 1] = core;
        ranges[k + 1].add(left);
    }
    valueRange<T> right;
    for (int32_t k = n - 2; k >= -1; --k) {
        ranges[k + 1].add(right);
        right.add(rangeOf(re, im, n - 1 - k + count, n - 1 - k + count));
    }
}

// Flags of a multiplicand's making.
constexpr uint8_t overflowed = 1;
constexpr uint8_t underflowed = 2;

// A state's multiplicand, quantized once by the multiplicand role m, with
// flag saying whether that overflowed or underflowed; seen gathers the
// flags of a block.
template <typename T>
__attribute__((always_inline)) inline T flaggedMultiplicand(gridQuantizer<T>& m, T state,
                                                            uint8_t& flag, uint8_t& seen) {
    const uint32_t overflows = m.overflows;
    const uint64_t underflows = m.underflows;
    const T k = m.quantize(state);
    flag = static_cast<uint8_t>((m.overflows != overflows ? overflowed : 0) |
                                (m.underflows != underflows ? underflowed : 0));
    seen |= flag;
    return k;
}

// While it lives, what m counts and logs is taken back when it ends: the
// states on a block's entry have their multiplicands made (for their zeros
// and flags) but are counted and logged at their positions, at the block's
// end.
template <typename T> class uncountedMultiplicands {
  public:
    explicit uncountedMultiplicands(gridQuantizer<T>& m)
        : m_(m), overflows_(m.overflows), underflows_(m.underflows), smallest_(m.smallest),
          largest_(m.largest) {}
    ~uncountedMultiplicands() {
        m_.overflows = overflows_;
        m_.underflows = underflows_;
        m_.smallest = smallest_;
        m_.largest = largest_;
    }
    uncountedMultiplicands(const uncountedMultiplicands&) = delete;
    uncountedMultiplicands& operator=(const uncountedMultiplicands&) = delete;

  private:
    gridQuantizer<T>& m_;
    uint32_t overflows_;
    uint64_t underflows_;
    T smallest_, largest_;
};

// Adds to overflows and underflows the calls on the states at indices 1 to
// nStates - 2 + count that the positions 0 to nStates - 2 made in count
// samples, each state used once by each sum whose terms reach it (na - 1
// feedback and nb - 1 feedforward terms on old states).
inline void addMultiplicandCounts(const uint8_t* flags, int32_t nStates, int32_t na, int32_t nb,
                                  int32_t count, uint32_t& overflows, uint64_t& underflows) {
    const int32_t n = nStates;
    // uses[k]: the calls of positions 0 to k - 1 in one sample.
    int32_t uses[64] = {};
    for (int32_t k = 0; k <= n - 2; ++k) {
        uses[k + 1] = uses[k] + (k <= na - 2) + (k <= nb - 2);
    }
    const auto add = [&](int32_t i, int32_t calls) {
        overflows += (flags[i] & overflowed) != 0 ? static_cast<uint32_t>(calls) : 0;
        underflows += (flags[i] & underflowed) != 0 ? static_cast<uint64_t>(calls) : 0;
    };
    const auto callsOf = [&](int32_t i) {
        const int32_t low = n - 1 - i > 0 ? n - 1 - i : 0;
        const int32_t high = n - 2 - i + count < n - 2 ? n - 2 - i + count : n - 2;
        return high < low ? 0 : uses[high + 1] - uses[low];
    };
    // The states every position used, in one pass; the others one by one.
    const int32_t first = n - 1;
    const int32_t last = count;
    if (first > last) {
        for (int32_t i = 1; i <= n - 2 + count; ++i) {
            add(i, callsOf(i));
        }
        return;
    }
    uint32_t overflowing = 0;
    uint32_t underflowing = 0;
    for (int32_t i = first; i <= last; ++i) {
        overflowing += flags[i] & overflowed;
        underflowing += (flags[i] & underflowed) >> 1;
    }
    overflows += overflowing * static_cast<uint32_t>(uses[n - 1]);
    underflows += static_cast<uint64_t>(underflowing) * static_cast<uint64_t>(uses[n - 1]);
    for (int32_t i = 1; i < first; ++i) {
        add(i, callsOf(i));
    }
    for (int32_t i = last + 1; i <= n - 2 + count; ++i) {
        add(i, callsOf(i));
    }
}

// The range log of the values low to high, for either kind of role.
template <typename V> void logRange(gridQuantizer<V>& role, V low, V high) {
    role.smallest = low < role.smallest ? low : role.smallest;
    role.largest = high > role.largest ? high : role.largest;
}
template <typename V, int Mode, int Wrap, int Rounds>
void logRange(blockRole<V, Mode, Wrap, Rounds>& role, V low, V high) {
    role.log(low, high);
}

// The products' range log: c times the extremes of the multiplicands at its
// position.
template <typename Role, typename C, typename T>
void logProducts(Role& p, C c, const valueRange<T>& multiplicands) {
    if (multiplicands.empty()) {
        return;
    }
    using V = decltype(p.smallest);
    const V low = static_cast<V>(c) * multiplicands.smallest;
    const V high = static_cast<V>(c) * multiplicands.largest;
    logRange(p, low < high ? low : high, low < high ? high : low);
}
