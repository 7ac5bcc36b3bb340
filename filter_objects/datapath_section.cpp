#include "datapath_section.h"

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

// The states as doubles when each is exactly one.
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
    const bool floatCall = isFloatLoopCall(roles);
    if (nSamples < 2 || nColumns < 1 || generalPathForced() ||
        !rolesHoldDoubles(roles, floatCall)) {
        return general;
    }
    std::vector<double> ziRe, ziIm;
    if (!statesAsDoubles(s, ziRe, ziIm) || !holdAsDoubles(signal)) {
        return general;
    }
    const bool complexInput = signal.isComplex;
    // The complex cases hold complex states whatever the states were.
    const bool complexStates = s.complexCoefficients || complexInput || s.complexStates;
    // The outputs are written over the inputs: the datapath reads each
    // sample's input before it writes that sample's output, and reads no
    // input again afterwards. A borrowed input is copied first into an
    // array of the call's own, the one that becomes its output, and read
    // there. Complex outputs of a real input go to an array of their own.
    const std::size_t count = static_cast<std::size_t>(nSamples) * nColumns;
    if (!signal.inDoubles || static_cast<std::size_t>(signal.count()) != count) {
        return general;
    }
    signalValues separate; // the outputs, when complex for a real input
    double* yRe = nullptr;
    double* yIm = nullptr;
    if (complexStates == complexInput) {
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
    in.ziRe = dataOf(ziRe);
    in.ziIm = s.complexStates ? dataOf(ziIm) : nullptr;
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
            return general;
        }
    }
    datapathOutputs out{};
    out.yRe = yRe;
    out.yIm = yIm;
    const std::size_t stateCount = static_cast<std::size_t>(s.nStates) * nColumns;
    std::vector<double> zRe(stateCount), zIm(complexStates ? stateCount : 0);
    out.statesRe = zRe.data();
    out.statesIm = complexStates ? zIm.data() : nullptr;
    if (floatCall) {
        runFloatDatapath(*floatPlanned.plan, out, checkBetweenBlocks);
    } else {
        runFixedDatapath(*fixedPlanned.plan, out, checkBetweenBlocks);
    }
    storeStates(s, complexStates, zRe, zIm);
    s.atRest = false;
    if (complexStates != complexInput) {
        signal = std::move(separate);
    }
    return floatCall ? floatPlanned.served : fixedPlanned.served;
}
