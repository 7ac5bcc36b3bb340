#include "datapath_section.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fixed_datapath.h"
#include "float_datapath.h"
#include "interrupt_check.h"

namespace {

bool generalPathForced() {
    const char* value = std::getenv("MORVIK_GENERAL_PATH");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// Widest state, in bits above the states' common grid, that the datapath
// takes (fixed_datapath.h).
constexpr int64_t widestState = 125;

// The states as codes on one grid, value = code·2^exponent: false when one
// is not a finite number held inline, is -0 (which the datapath declines),
// or lies too far from the others to share a grid with them.
bool statesAsCodes(const filterSection& s, std::vector<int128>& re, std::vector<int128>& im,
                   int64_t& exponent) {
    const int32_t count = s.nStates * s.nColumns;
    const auto part = [&](int32_t k, bool imaginary) -> const number& {
        return !s.complexStates ? s.states[k] : imaginary ? s.cstates[k].im : s.cstates[k].re;
    };
    const int parts = s.complexStates ? 2 : 1;
    exponent = INT64_MAX;
    int64_t top = INT64_MIN;
    for (int32_t k = 0; k < count; ++k) {
        for (int j = 0; j < parts; ++j) {
            const number& v = part(k, j == 1);
            if (v.isZero() && !v.isNegative()) {
                continue;
            }
            if (!v.isRegular()) {
                return false;
            }
            exponent = std::min(exponent, v.exponent());
            top = std::max(top, v.topExponent());
        }
    }
    if (exponent == INT64_MAX) {
        exponent = 0;
    } else if (top - exponent > widestState) {
        return false;
    }
    re.assign(count, 0);
    im.assign(s.complexStates ? count : 0, 0);
    for (int32_t k = 0; k < count; ++k) {
        for (int j = 0; j < parts; ++j) {
            const number& v = part(k, j == 1);
            if (!v.isZero()) {
                const int128 code = static_cast<int128>(static_cast<uint128>(v.significand())
                                                        << (v.exponent() - exponent));
                (j == 0 ? re : im)[k] = code;
            }
        }
    }
    return true;
}

void storeStates(filterSection& s, bool complexStates, const std::vector<int128>& re,
                 const std::vector<int128>& im, int64_t exponent) {
    const auto count = static_cast<int32_t>(re.size());
    if (complexStates) {
        cnumberArray states(count);
        for (int32_t k = 0; k < count; ++k) {
            states[k].re.setScaled(re[k], exponent);
            states[k].im.setScaled(im[k], exponent);
        }
        s.cstates = std::move(states);
        s.states = numberArray();
    } else {
        numberArray states(count);
        for (int32_t k = 0; k < count; ++k) {
            states[k].setScaled(re[k], exponent);
        }
        s.states = std::move(states);
    }
    s.complexStates = complexStates;
}

// Outputs given as codes of the sum format, as the signal's numbers.
signalValues outputNumbers(const std::vector<mwSize>& dims, bool complex,
                           const std::vector<int128>& re, const std::vector<int128>& im,
                           int64_t exponent) {
    signalValues values;
    values.dims = dims;
    values.isComplex = complex;
    const auto count = static_cast<int32_t>(re.size());
    if (complex) {
        values.complex = cnumberArray(count);
        for (int32_t k = 0; k < count; ++k) {
            values.complex[k].re.setScaled(re[k], exponent);
            values.complex[k].im.setScaled(im[k], exponent);
        }
    } else {
        values.real = numberArray(count);
        for (int32_t k = 0; k < count; ++k) {
            values.real[k].setScaled(re[k], exponent);
        }
    }
    return values;
}

// The states as doubles when each is exactly one (the float loop's).
bool statesAsDoubles(const filterSection& s, std::vector<double>& re, std::vector<double>& im) {
    const int32_t count = s.nStates * s.nColumns;
    re.resize(count);
    im.resize(s.complexStates ? count : 0);
    for (int32_t k = 0; k < count; ++k) {
        const number& part = s.complexStates ? s.cstates[k].re : s.states[k];
        if (!isExactDouble(part) || (s.complexStates && !isExactDouble(s.cstates[k].im))) {
            return false;
        }
        re[k] = part.todouble();
        if (s.complexStates) {
            im[k] = s.cstates[k].im.todouble();
        }
    }
    return true;
}

void storeStates(filterSection& s, bool complexStates, const std::vector<double>& re,
                 const std::vector<double>& im) {
    const auto count = static_cast<int32_t>(re.size());
    if (complexStates) {
        cnumberArray states(count);
        for (int32_t k = 0; k < count; ++k) {
            states[k].re = re[k];
            states[k].im = im[k];
        }
        s.cstates = std::move(states);
        s.states = numberArray();
    } else {
        numberArray states(count);
        for (int32_t k = 0; k < count; ++k) {
            states[k] = re[k];
        }
        s.states = std::move(states);
    }
    s.complexStates = complexStates;
}

const double* dataOf(const std::vector<double>& values) {
    return values.empty() ? nullptr : values.data();
}

// Whether the loop for these roles may serve them on doubles.
bool rolesHoldDoubles(const quantizerRoles& roles, bool floatCall) {
    if (floatCall) {
        return floatLoopServesRoles(roles);
    }
    return formatHoldsDoubles(roles.multiplicandFormat) &&
           formatHoldsDoubles(roles.productFormat) && formatHoldsDoubles(roles.sumFormat);
}

} // namespace

servedPath filterOnDatapath(const quantizerRoles& roles, filterSection& s, signalValues& signal,
                            int32_t nSamples, int32_t nColumns) {
    const servedPath general{};
    // The float loop takes states and gives outputs as doubles; the
    // fixed-point datapath takes states as codes on their grid and gives
    // outputs as codes where doubles do not hold them.
    const bool floatCall = isFloatLoopCall(roles);
    if (nSamples < 2 || nColumns < 1 || generalPathForced() ||
        (floatCall && !rolesHoldDoubles(roles, true))) {
        return general;
    }
    std::vector<double> ziRe, ziIm;
    std::vector<int128> ziCodesRe, ziCodesIm;
    int64_t ziExponent = 0;
    const bool statesTaken = floatCall ? statesAsDoubles(s, ziRe, ziIm)
                                       : statesAsCodes(s, ziCodesRe, ziCodesIm, ziExponent);
    if (!statesTaken || !holdAsDoubles(signal)) {
        return general;
    }
    const bool complexInput = signal.isComplex;
    // The complex cases hold complex states whatever the states were.
    const bool complexStates = s.complexCoefficients || complexInput || s.complexStates;
    const std::size_t count = static_cast<std::size_t>(nSamples) * nColumns;
    if (!signal.inDoubles || static_cast<std::size_t>(signal.count()) != count) {
        return general;
    }
    // Outputs that doubles hold are written over the inputs: the loops read
    // each sample's input before they write that sample's output, and read
    // no input again afterwards. A borrowed input is copied first into an
    // array of the call's own, the one that becomes its output, and read
    // there. Complex outputs of a real input go to an array of their own.
    // Wider outputs come as codes of the sum format.
    const bool outputCodes = !floatCall && !formatHoldsDoubles(roles.sumFormat);
    signalValues separate; // the outputs, when complex for a real input
    double* yRe = nullptr;
    double* yIm = nullptr;
    if (outputCodes) {
        // Read in place.
    } else if (complexStates == complexInput) {
        yRe = writableRe(signal, complexInput);
        yIm = complexInput ? writableIm(signal) : nullptr;
    } else {
        separate.dims = signal.dims;
        yRe = writableRe(separate, true);
        yIm = writableIm(separate);
    }
    datapathInputs in{};
    in.complexCoefficients = s.complexCoefficients;
    in.complexInput = complexInput;
    in.complexStates = complexStates;
    in.bRe = s.bRe.data();
    in.aRe = s.aRe.data();
    in.bIm = s.complexCoefficients ? s.bIm.data() : nullptr;
    in.aIm = s.complexCoefficients ? s.aIm.data() : nullptr;
    in.xRe = signal.re;
    in.xIm = complexInput ? signal.im : nullptr;
    if (floatCall) {
        in.ziRe = dataOf(ziRe);
        in.ziIm = s.complexStates ? dataOf(ziIm) : nullptr;
    } else {
        in.ziCodesRe = ziCodesRe.data();
        in.ziCodesIm = s.complexStates ? ziCodesIm.data() : nullptr;
        in.ziCodeExponent = ziExponent;
        in.outputCodes = outputCodes;
    }
    in.nb = s.nb;
    in.na = s.na;
    in.nSamples = nSamples;
    in.nStates = s.nStates;
    in.nColumns = nColumns;
    in.trace = false;
    datapathPlanning fixedPlanned;
    floatPlanning floatPlanned;
    if (floatCall) {
        floatPlanned = planFloatDatapath(in, roles);
        if (!floatPlanned.plan) {
            return general;
        }
    } else {
        fixedPlanned = planFixedDatapath(in, roles, checkBetweenBlocks);
        if (!fixedPlanned.plan) {
            return fixedPlanned.served;
        }
    }
    datapathOutputs out{};
    out.yRe = yRe;
    out.yIm = yIm;
    std::vector<int128> yCodesRe, yCodesIm;
    if (outputCodes) {
        yCodesRe.resize(count);
        yCodesIm.resize(complexStates ? count : 0);
        out.yCodesRe = yCodesRe.data();
        out.yCodesIm = complexStates ? yCodesIm.data() : nullptr;
    }
    const std::size_t stateCount = static_cast<std::size_t>(s.nStates) * nColumns;
    if (floatCall) {
        std::vector<double> zRe(stateCount), zIm(complexStates ? stateCount : 0);
        out.statesRe = zRe.data();
        out.statesIm = complexStates ? zIm.data() : nullptr;
        runFloatDatapath(*floatPlanned.plan, out, checkBetweenBlocks);
        storeStates(s, complexStates, zRe, zIm);
    } else {
        std::vector<int128> zRe(stateCount), zIm(complexStates ? stateCount : 0);
        out.stateCodesRe = zRe.data();
        out.stateCodesIm = complexStates ? zIm.data() : nullptr;
        runFixedDatapath(*fixedPlanned.plan, out, checkBetweenBlocks);
        storeStates(s, complexStates, zRe, zIm, stateExponentOf(*fixedPlanned.plan));
    }
    s.atRest = false;
    if (outputCodes) {
        signal = outputNumbers(signal.dims, complexStates, yCodesRe, yCodesIm,
                               -roles.sumFormat->settings().fractionLength);
    } else if (complexStates != complexInput) {
        signal = std::move(separate);
    }
    return floatCall ? floatPlanned.served : fixedPlanned.served;
}
