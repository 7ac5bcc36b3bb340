/*
 * Converts a stage's values between numbers and doubles, with inDoubles telling which form is
 * current. Doubles have three homes: the borrowed input (owned and handed both empty), owned, or
 * handed, which is used for large real arrays alone; re and im point into whichever it is. Writing
 * to borrowed values first copies them into an own array, and handing over gives that array away.
 * The caller must set dims beforehand, since both the count of doubles and the shape of a new
 * array come from it.
 */
#include "signal_values.h"

#include <algorithm>
#include <cmath>

namespace {

// Real outputs of this many values or more are handed over as Octave
// arrays, which Octave keeps without a copy (as morvik's).
constexpr int32_t handedOverFrom = 65536;

// Borrowed doubles are merely forgotten. inDoubles keeps its value, so callers set it themselves.
void releaseOwned(signalValues& values) {
    if (values.owned != nullptr) {
        mxDestroyArray(values.owned);
        values.owned = nullptr;
    }
    values.handed.reset();
    values.re = nullptr;
    values.im = nullptr;
}

// A 1000 by 2 shape gives 2000, a zero dimension 0; the product must fit in 32 bits.
int32_t dimsCount(const signalValues& values) {
    std::size_t n = 1;
    for (mwSize d : values.dims) {
        n *= static_cast<std::size_t>(d);
    }
    return static_cast<int32_t>(n);
}

mxArray* newArray(const signalValues& values, bool complex) {
    return mxCreateNumericArray(values.dims.size(), values.dims.data(), mxDOUBLE_CLASS,
                                complex ? mxCOMPLEX : mxREAL);
}

} // namespace

signalValues::signalValues(signalValues&& other) noexcept {
    *this = std::move(other);
}

signalValues& signalValues::operator=(signalValues&& other) noexcept {
    // Without this test a self-move would destroy the array it is about to take.
    if (this != &other) {
        releaseOwned(*this);
        isComplex = other.isComplex;
        inDoubles = other.inDoubles;
        real = std::move(other.real);
        complex = std::move(other.complex);
        re = other.re;
        im = other.im;
        owned = other.owned;
        handed = std::move(other.handed);
        dims = std::move(other.dims);
        // Cleared so that the destructor of other does not destroy the array now held here.
        other.re = other.im = nullptr;
        other.owned = nullptr;
        other.inDoubles = false;
    }
    return *this;
}

signalValues::~signalValues() {
    releaseOwned(*this);
}

int32_t signalValues::count() const {
    if (!inDoubles) {
        return isComplex ? complex.count() : real.count();
    }
    return dimsCount(*this);
}

// 2^53 + 1, for example, has no double: the converted value compares unequal, giving false.
bool isExactDouble(const number& value) {
    const double d = value.todouble();
    return std::isnan(d) ? value.isNaN() : number(d, 53, false) == value;
}

bool formatHoldsDoubles(const formatQuantizer* q) {
    if (q == nullptr) {
        return false;
    }
    const quantizerSettings& s = q->settings();
    if (isFloatMode(s.mode)) {
        // Every float range lies within the doubles'.
        return int64_t{s.wordLength} - s.exponentLength - 1 <= 52;
    }
    // Steps from 2^-1074, the range below 2^1023.
    const int64_t step = -s.fractionLength;
    // A 16-bit word of fraction length 15 has step -15 and -15 + 16 = 1, well inside both bounds.
    return (s.mode == quantizerMode::fixedPoint || s.mode == quantizerMode::unsignedFixedPoint) &&
           s.wordLength <= 53 && step >= -1074 && step + int64_t{s.wordLength} <= 1023;
}

// Only pointers are kept, so source must outlive their use. An array marked complex but lacking an
// imaginary part is taken as real.
void borrowDoubles(signalValues& values, const mxArray* source) {
    releaseOwned(values);
    values.real = numberArray();
    values.complex = cnumberArray();
    values.inDoubles = true;
    values.isComplex = mxIsComplex(source) && mxGetPi(source) != nullptr;
    values.re = mxGetPr(source);
    values.im = values.isComplex ? mxGetPi(source) : nullptr;
}

// Values held as numbers are not converted here, so such a caller would get none of them;
// holdAsDoubles does that conversion.
double* writableRe(signalValues& values, bool complex) {
    if (values.handed && !complex) {
        return values.handed->data();
    }
    if (values.owned != nullptr && complex == values.isComplex) {
        return mxGetPr(values.owned);
    }
    const int32_t n = dimsCount(values);
    std::unique_ptr<handedOverArray> handed;
    mxArray* array = nullptr;
    double* re = nullptr;
    double* im = nullptr;
    if (!complex && n >= handedOverFrom) {
        static_assert(sizeof(mwSize) == sizeof(std::int64_t), "host dimensions are 64-bit");
        handed = std::make_unique<handedOverArray>(
            static_cast<int>(values.dims.size()),
            reinterpret_cast<const std::int64_t*>(values.dims.data()));
        re = handed->data();
    } else {
        array = newArray(values, complex);
        re = mxGetPr(array);
        im = complex ? mxGetPi(array) : nullptr;
    }
    if (values.inDoubles && values.re != nullptr) {
        std::copy(values.re, values.re + n, re);
        // For real values turned complex, the imaginary part keeps the zeros the array was created
        // with.
        if (complex && values.isComplex) {
            std::copy(values.im, values.im + n, im);
        }
    }
    // Released only after the copy, because re and im may point into the array being freed.
    releaseOwned(values);
    values.owned = array;
    values.handed = std::move(handed);
    values.inDoubles = true;
    values.isComplex = complex;
    values.re = re;
    values.im = im;
    return re;
}

double* writableIm(signalValues& values) {
    return mxGetPi(values.owned);
}

mxArray* handOverDoubles(signalValues& values) {
    // Borrowed doubles are copied at their present complexity, as the input array itself must not
    // be given away.
    if (values.owned == nullptr && !values.handed) {
        writableRe(values, values.isComplex);
    }
    if (values.handed) {
        mxArray* result = static_cast<mxArray*>(values.handed->handOver());
        values.handed.reset();
        values.re = values.im = nullptr;
        values.inDoubles = false;
        return result;
    }
    mxArray* result = values.owned;
    // Ownership passes to the caller, so the destructor must no longer find the array.
    values.owned = nullptr;
    values.re = values.im = nullptr;
    values.inDoubles = false;
    return result;
}

void holdAsNumbers(signalValues& values) {
    if (!values.inDoubles) {
        return;
    }
    // Counted while inDoubles is still true, since count would otherwise ask the number arrays,
    // not yet filled.
    const int32_t n = values.count();
    if (values.isComplex) {
        values.complex = cnumberArray(n);
        for (int32_t k = 0; k < n; ++k) {
            values.complex[k].re = values.re[k];
            values.complex[k].im = values.im[k];
        }
    } else {
        values.real = numberArray(n);
        for (int32_t k = 0; k < n; ++k) {
            values.real[k] = values.re[k];
        }
    }
    releaseOwned(values);
    values.inDoubles = false;
}

bool holdAsDoubles(signalValues& values) {
    if (values.inDoubles) {
        return true;
    }
    const int32_t n = values.count();
    // Every part is tested before anything is built, so a refusal leaves the values as they were.
    for (int32_t k = 0; k < n; ++k) {
        const number& part = values.isComplex ? values.complex[k].re : values.real[k];
        if (!isExactDouble(part) || (values.isComplex && !isExactDouble(values.complex[k].im))) {
            return false;
        }
    }
    // Built in a separate object, because the numbers are still read while the doubles are
    // written; the move then replaces both.
    signalValues doubles;
    doubles.dims = values.dims;
    double* re = writableRe(doubles, values.isComplex);
    double* im = values.isComplex ? writableIm(doubles) : nullptr;
    for (int32_t k = 0; k < n; ++k) {
        re[k] = values.isComplex ? values.complex[k].re.todouble() : values.real[k].todouble();
        if (im != nullptr) {
            im[k] = values.complex[k].im.todouble();
        }
    }
    doubles.isComplex = values.isComplex;
    values = std::move(doubles);
    return true;
}
