// boundQuantizers: a test fixture that binds recording quantizers to the
// multiplicand, product and sum roles (all logging into one list, in call
// order) and a coefficient quantizer whose eps sets the unit band.
#pragma once

#include <gtest/gtest.h>

#include <complex>
#include <vector>

#include "cnumber.h"
#include "number.h"
#include "quantizer_roles.h"
#include "recording_quantizer.h"

inline number num(double value) {
    return number(value, number::getDefaultPrecision(), number::getDefaultForceMultiplePrecision());
}

inline cnumber cnum(double re, double im) {
    return cnumber{num(re), num(im)};
}
inline cnumber cnum(std::complex<double> value) {
    return cnum(value.real(), value.imag());
}

inline std::complex<double> todouble(const cnumber& value) {
    return {value.re.todouble(), value.im.todouble()};
}

class boundQuantizers : public ::testing::Test {
  protected:
    void SetUp() override {
        number::setDefaultPrecision(64, false);
        setEps(0.0625);
        coefficientQuantizer = &coefficient;
        multiplicandQuantizer = &multiplicand;
        productQuantizer = &product;
        sumQuantizer = &sum;
    }

    void TearDown() override {
        coefficientQuantizer = multiplicandQuantizer = productQuantizer = sumQuantizer = nullptr;
    }

    void setEps(double eps) { coefficient.eps = num(eps); }

    std::vector<quantizeCall> log;
    recordingQuantizer coefficient{'c', log};
    recordingQuantizer multiplicand{'m', log};
    recordingQuantizer product{'p', log};
    recordingQuantizer sum{'s', log};
};
