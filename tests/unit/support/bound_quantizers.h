// boundQuantizers: a test fixture whose roles bind recording quantizers to
// the multiplicand, product and sum roles (all logging into one list, in
// call order) and a coefficient quantizer, whose eps sets the unit band, to
// the coefficient and auxiliary roles.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "number.h"
#include "quantizer_roles.h"
#include "recording_quantizer.h"

// A number at the default precision, as the kernels make their own.
inline number num(double value) {
    return number(value, number::getDefaultPrecision(), number::getDefaultForceMultiplePrecision());
}

class boundQuantizers : public ::testing::Test {
  protected:
    void SetUp() override {
        number::setDefaultPrecision(64, false);
        setEps(0.0625);
    }

    void setEps(double eps) { coefficient.eps = num(eps); }

    std::vector<quantizeCall> log;
    recordingQuantizer coefficient{'c', log};
    recordingQuantizer multiplicand{'m', log};
    recordingQuantizer product{'p', log};
    recordingQuantizer sum{'s', log};
    const quantizerRoles roles =
        bindRoles(coefficient, coefficient, coefficient, multiplicand, product, sum);
};
