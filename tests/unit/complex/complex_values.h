// Complex test values: cnumbers built from doubles at the default precision
// and read back as std::complex<double>.
#pragma once

#include <complex>

#include "bound_quantizers.h"
#include "cnumber.h"

inline cnumber cnum(double re, double im) {
    return cnumber{num(re), num(im)};
}
inline cnumber cnum(std::complex<double> value) {
    return cnum(value.real(), value.imag());
}

inline std::complex<double> todouble(const cnumber& value) {
    return {value.re.todouble(), value.im.todouble()};
}
