#include "datapath_section.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fixed_datapath.h"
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

} // namespace

bool filterOnDatapath(const quantizerRoles& roles, filterSection& s, signalValues& signal,
                      int32_t nSamples, int32_t nColumns) {
    if (generalPathForced()) {
        s.served = nameOf(fallbackReason::forced);
        return false;
    }
    if (nSamples < 2 || nColumns < 1) {
        s.served = nameOf(fallbackReason::tooFewSamples);
        return false;
    }
    std::vector<int128> ziRe, ziIm;
    int64_t ziExponent = 0;
    if (!statesAsCodes(s, ziRe, ziIm, ziExponent)) {
        s.served = nameOf(fallbackReason::stateNotServed);
        return false;
    }
    if (!holdAsDoubles(signal)) {
        s.served = "general (input not doubles)";
        return false;
    }
    const bool complexInput = signal.isComplex;
    // The complex cases hold complex states whatever the states were.
    const bool complexStates = s.complexCoefficients || complexInput || s.complexStates;
    const std::size_t count = static_cast<std::size_t>(nSamples) * nColumns;
    if (!signal.inDoubles || static_cast<std::size_t>(signal.count()) != count) {
        s.served = "general (input not doubles)";
        return false;
    }
    // Outputs that doubles hold are written over the inputs: the datapath
    // reads each sample's input before it writes that sample's output, and
    // reads no input again afterwards. A borrowed input is copied first
    // into an array of the call's own, the one that becomes its output, and
    // read there. Complex outputs of a real input go to an array of their
    // own. Wider outputs come as codes of the sum format.
    const bool outputCodes = !formatHoldsDoubles(roles.sumFormat);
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
    in.ziCodesRe = ziRe.data();
    in.ziCodesIm = s.complexStates ? ziIm.data() : nullptr;
    in.ziCodeExponent = ziExponent;
    in.outputCodes = outputCodes;
    in.nb = s.nb;
    in.na = s.na;
    in.nSamples = nSamples;
    in.nStates = s.nStates;
    in.nColumns = nColumns;
    in.trace = false;
    datapathPlanning planning = planFixedDatapath(in, roles, checkBetweenBlocks);
    s.served = nameOf(planning.served);
    if (!planning.plan) {
        return false;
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
    std::vector<int128> zRe(stateCount), zIm(complexStates ? stateCount : 0);
    out.stateCodesRe = zRe.data();
    out.stateCodesIm = complexStates ? zIm.data() : nullptr;
    runFixedDatapath(*planning.plan, out, checkBetweenBlocks);
    storeStates(s, complexStates, zRe, zIm, stateExponentOf(*planning.plan));
    s.atRest = false;
    if (outputCodes) {
        signal = outputNumbers(signal.dims, complexStates, yCodesRe, yCodesIm,
                               -roles.sumFormat->settings().fractionLength);
    } else if (complexStates != complexInput) {
        signal = std::move(separate);
    }
    return true;
}
