// formatQuantizer: the quantizer behind the Octave classes quantum.quantizer
// and quantum.unitquantizer. It rounds a number to the format its settings
// describe and counts what happened.
//
// Counts (all wrap modulo 2^32 or 2^64; unsigned arithmetic, never UB):
//  - overflows, held in the base's eventCount: quantize calls whose rounded
//    value lies outside the format's range (fixed, ufixed; NaN and +-Inf
//    count too) or, in the float modes, a finite value whose rounding lies
//    beyond realmax (it becomes +-Inf or +-realmax, see float_rounding.h);
//  - underflows: a nonzero value that rounded to zero (a value that wraps
//    to zero is an overflow only);
//  - operations: every quantize call.
//
// Range log: the smallest and the largest value presented to quantize()
// (before any rounding) since construction or the last reset; NaN is never
// logged. An empty log reads +Inf as its smallest and -Inf as its largest, so
// that logging stays two comparisons with no flag to test.
//
// What each mode reports:
//
//   accessor        fixed / ufixed        float, single, double     none
//   wordLength      w                     w                         0
//   fractionLength  f                     w - e - 1 (fraction bits) 0
//   exponentLength  0                     e                         0
//   eps             2^-f                  2^-(w-e-1)                0
//   lowest/highest  range's ends          -+realmax                 -Inf, +Inf
//   realmax         highest               largest finite            +Inf
//   realmin         eps                   smallest positive normal  0
//
// Callers outside the filter reach these accessors from a registry lookup
// with asFormat() or dynamic_cast<formatQuantizer*>.
#pragma once

#include <cstdint>
#include <memory>

#include "quantizer.h"
#include "quantizer_settings.h"
#include "rounding_outcome.h"

class fixedPointRounding;
class floatRounding;

class formatQuantizer : public quantizer {
  public:
    // settings must be valid (validateQuantizerSettings; throws otherwise).
    // The unit variant turns a value strictly within eps of 1 into exactly 1,
    // counted as an operation only, so that a leading coefficient of 1
    // survives a format whose largest value is 1 - eps.
    explicit formatQuantizer(const quantizerSettings& settings, bool unitVariant = false);
    ~formatQuantizer() override;
    formatQuantizer(const formatQuantizer&) = delete;
    formatQuantizer& operator=(const formatQuantizer&) = delete;

    // Final, so that a caller that knows it holds a formatQuantizer calls it
    // directly.
    void quantize(number& value) final;
    formatQuantizer* asFormat() override { return this; }

    const quantizerSettings& settings() const { return settings_; }
    bool isUnitVariant() const { return unitVariant_; }
    const char* modeName() const;
    const char* roundModeName() const;
    const char* overflowModeName() const;
    std::int64_t fractionLength() const;
    std::uint32_t exponentLength() const;
    const number& lowest() const { return lowest_; }
    const number& highest() const { return highest_; }
    const number& realmax() const { return highest_; }
    const number& realmin() const { return realmin_; }

    std::uint32_t overflowCount() const { return static_cast<std::uint32_t>(eventCount); }
    std::uint64_t underflowCount() const { return underflows_; }
    std::uint64_t operationCount() const { return operations_; }
    const number& smallestLogged() const { return smallestLogged_; }
    const number& largestLogged() const { return largestLogged_; }

    // For callers that quantize in bulk on their own (the filter's
    // fixed-point datapath): add what a whole call did to the counts, and
    // merge the extremes of the values it presented into the range log.
    void addCounts(std::uint32_t overflows, std::uint64_t underflows, std::uint64_t operations);
    void logRange(const number& smallest, const number& largest);

    // Zeroes the three counts and empties the range log.
    void reset();

    // Gives back scratch memory that an unusually wide value left large;
    // the filter calls it on its quantizers after every call.
    void releaseScratch();

  private:
    bool isWithinEpsOfOne(const number& value) const;
    void logValue(const number& value);
    // Adds a rounding's overflow and underflow to the counts.
    void count(const roundingOutcome& outcome);
    __attribute__((noinline)) void logOutside(const number& value, std::int64_t key);
    void logSmallest(const number& value, std::int64_t key);
    void logLargest(const number& value, std::int64_t key);

    quantizerSettings settings_;
    bool unitVariant_;
    number lowest_;
    number highest_;
    number realmin_;
    std::uint64_t underflows_ = 0;
    std::uint64_t operations_ = 0;
    number smallestLogged_;
    number largestLogged_;
    // The logged extremes' coarse order keys, which settle most comparisons.
    std::int64_t smallestKey_ = 0;
    std::int64_t largestKey_ = 0;
    // For fixed point: the logged extremes in units of 2^-f (see
    // fixedPointRounding::unitsBound), which settle the log of most values
    // without reading them again.
    std::int64_t smallestUnits_ = INT64_MAX;
    std::int64_t largestUnits_ = INT64_MIN;
    std::unique_ptr<fixedPointRounding> fixedPoint_;
    std::unique_ptr<floatRounding> floatingPoint_;
};
