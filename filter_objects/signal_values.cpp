#include "signal_values.h"

#include <cmath>

bool isExactDouble(const number& value) {
    const double d = value.todouble();
    return std::isnan(d) ? value.isNaN() : number(d, 53, false) == value;
}

bool formatHoldsDoubles(const formatQuantizer* q) {
    if (q == nullptr) {
        return false;
    }
    const quantizerMode mode = q->settings().mode;
    return (mode == quantizerMode::fixedPoint || mode == quantizerMode::unsignedFixedPoint) &&
           q->wordLength <= 53;
}

void holdAsNumbers(signalValues& values) {
    if (!values.inDoubles) {
        return;
    }
    const auto count = static_cast<int32_t>(values.re.size());
    if (values.isComplex) {
        values.complex = cnumberArray(count);
        for (int32_t k = 0; k < count; ++k) {
            values.complex[k].re = values.re[k];
            values.complex[k].im = values.im[k];
        }
    } else {
        values.real = numberArray(count);
        for (int32_t k = 0; k < count; ++k) {
            values.real[k] = values.re[k];
        }
    }
    values.re = std::vector<double>();
    values.im = std::vector<double>();
    values.inDoubles = false;
}

bool holdAsDoubles(signalValues& values) {
    if (values.inDoubles) {
        return true;
    }
    const int32_t count = values.isComplex ? values.complex.count() : values.real.count();
    std::vector<double> re(count);
    std::vector<double> im(values.isComplex ? count : 0);
    for (int32_t k = 0; k < count; ++k) {
        const number& part = values.isComplex ? values.complex[k].re : values.real[k];
        if (!isExactDouble(part) || (values.isComplex && !isExactDouble(values.complex[k].im))) {
            return false;
        }
        re[k] = part.todouble();
        if (values.isComplex) {
            im[k] = values.complex[k].im.todouble();
        }
    }
    values.re = std::move(re);
    values.im = std::move(im);
    values.real = numberArray();
    values.complex = cnumberArray();
    values.inDoubles = true;
    return true;
}
