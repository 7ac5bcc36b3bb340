// recordingQuantizer: a test quantizer that logs the role and the incoming
// value of every quantize call into a shared log, and optionally rounds the
// value to a grid of 2^-fractionBits, toward -Inf or +Inf, so that tests can
// see where quantization changes a value.
#pragma once

#include <mpfr.h>

#include <cstddef>
#include <ostream>
#include <vector>

#include "number.h"
#include "quantizer.h"

struct quantizeCall {
    char role;    // 'm' multiplicand, 'p' product, 's' sum
    double value; // the value as it reached the quantizer
    bool operator==(const quantizeCall& other) const {
        return role == other.role && value == other.value;
    }
};

inline std::ostream& operator<<(std::ostream& out, const quantizeCall& call) {
    return out << call.role << '(' << call.value << ')';
}

enum class rounding { none, floor, ceil };

class recordingQuantizer : public quantizer {
  public:
    recordingQuantizer(char role, std::vector<quantizeCall>& log)
        : quantizer(16, number(0.0, 53, false)), role_(role), log_(log) {}

    void roundTo(long fractionBits, rounding mode) {
        fractionBits_ = fractionBits;
        mode_ = mode;
    }

    void quantize(number& value) override {
        log_.push_back({role_, value.todouble()});
        if (mode_ == rounding::none) {
            return;
        }
        mpfr_mul_2si(value.mpfr(), value.mpfr(), fractionBits_, MPFR_RNDN);
        if (mode_ == rounding::floor) {
            mpfr_floor(value.mpfr(), value.mpfr());
        } else {
            mpfr_ceil(value.mpfr(), value.mpfr());
        }
        mpfr_div_2si(value.mpfr(), value.mpfr(), fractionBits_, MPFR_RNDN);
        value.normalize();
    }

  private:
    char role_;
    std::vector<quantizeCall>& log_;
    long fractionBits_ = 0;
    rounding mode_ = rounding::none;
};

// How many calls of one role a log holds.
inline std::size_t countCalls(const std::vector<quantizeCall>& log, char role) {
    std::size_t count = 0;
    for (const quantizeCall& call : log) {
        count += call.role == role ? 1 : 0;
    }
    return count;
}
