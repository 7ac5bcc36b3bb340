// recordingQuantizer: a test quantizer that appends (role, value before) of
// every quantize call to a log shared by all roles, so the log shows the
// calls in their order. It leaves values as they are, or floors them to a
// grid of 2^-fractionBits.
#pragma once

#include <mpfr.h>

#include <optional>
#include <ostream>
#include <vector>

#include "number.h"
#include "quantizer.h"

struct recordedCall {
    char role; // 'm' multiplicand, 'p' product, 's' sum
    double before;
    bool operator==(const recordedCall& other) const {
        return role == other.role && before == other.before;
    }
};

inline std::ostream& operator<<(std::ostream& out, const recordedCall& call) {
    return out << call.role << '(' << call.before << ')';
}

class recordingQuantizer : public quantizer {
  public:
    recordingQuantizer(char role, std::vector<recordedCall>& log)
        : quantizer(16, number(0.0, 53, false)), role_(role), log_(log) {}

    void floorTo(long fractionBits) { fractionBits_ = fractionBits; }

    void quantize(number& value) override {
        log_.push_back({role_, value.todouble()});
        if (!fractionBits_) {
            return;
        }
        mpfr_mul_2si(value.mpfr(), value.mpfr(), *fractionBits_, MPFR_RNDN);
        mpfr_floor(value.mpfr(), value.mpfr());
        mpfr_div_2si(value.mpfr(), value.mpfr(), *fractionBits_, MPFR_RNDN);
        value.normalize();
    }

  private:
    char role_;
    std::vector<recordedCall>& log_;
    std::optional<long> fractionBits_;
};
