/*
 * Builds, copies, resets and runs one filter section. Both ways of running first make the states
 * complex if the coefficients or the signal are, then pick the driver call that fits the element
 * types of states, coefficients and input. The output replaces the input inside the signal object,
 * along with its real or complex flag, so the same object can go straight into another section.
 * The states are handed to the drivers in place, so a later call goes on from where the last one
 * stopped.
 */
#include "filter_section.h"

#include <algorithm>

#include "column_drivers.h"

namespace {

// Copies element by element into storage of its own. An empty source, such as the unused half of a
// real/complex pair, skips the loop.
template <typename Element> workingArray<Element> copyOf(const workingArray<Element>& source) {
    workingArray<Element> copy(source.count());
    for (int32_t k = 0; k < source.count(); ++k) {
        copy[k] = source[k];
    }
    return copy;
}

// Fills only the array that matches isComplex; the other stays as it was, which is empty in a new
// section.
void readCoefficients(numberArray& real, cnumberArray& complex, bool isComplex, const double* re,
                      const double* im, int32_t count) {
    if (isComplex) {
        complex = cnumberArray(count);
        for (int32_t k = 0; k < count; ++k) {
            complex[k].re = re[k];
            // A null im here means that only the other polynomial has imaginary parts. This one is
            // widened with zeros because the drivers take b and a in a single type: with b = [1 2]
            // and a complex a, b becomes 1+0i, 2+0i.
            complex[k].im = im != nullptr ? im[k] : 0.0;
        }
    } else {
        real = numberArray(count);
        for (int32_t k = 0; k < count; ++k) {
            real[k] = re[k];
        }
    }
}

// The kernel never reads x[n] after writing y[n] (the sample enters the
// feedback sum before the output is formed), so where the output has the
// input's type it is written over the input: no second array per section.
template <typename State, typename Coefficient>
void filterInPlace(const quantizerRoles& roles, workingArray<State>& states,
                   const workingArray<Coefficient>& b, const workingArray<Coefficient>& a,
                   workingArray<State>& signal, const filterSection& s, int32_t nSamples,
                   int32_t nColumns) {
    filterColumnsInPlace(roles, signal.data(), states.data(), b.data(), a.data(), signal.data(),
                         s.nb, s.na, nSamples, s.nStates, nColumns);
}

// A real input has no room for complex results, so this case needs a second array. The real
// samples are released only after the driver has read them, and the flag is switched so that
// whatever runs next sees a complex signal.
template <typename Coefficient>
void filterRealIntoComplex(const quantizerRoles& roles, cnumberArray& states,
                           const workingArray<Coefficient>& b, const workingArray<Coefficient>& a,
                           signalValues& signal, const filterSection& s, int32_t nSamples,
                           int32_t nColumns) {
    cnumberArray y(nSamples * nColumns);
    filterColumnsInPlace(roles, y.data(), states.data(), b.data(), a.data(), signal.real.data(),
                         s.nb, s.na, nSamples, s.nStates, nColumns);
    signal.real = numberArray();
    signal.complex = std::move(y);
    signal.isComplex = true;
}

// Keeps input and output in separate arrays, so x and y may differ in type. The history has one
// more set of states than there are samples, for the states on entry: 3 samples and 2 states give
// (3 + 1)·2 = 8 values.
template <typename State, typename Coefficient, typename Sample>
void traceCase(const quantizerRoles& roles, workingArray<State>& states,
               const workingArray<Coefficient>& b, const workingArray<Coefficient>& a,
               const workingArray<Sample>& x, workingArray<State>& y, workingArray<State>& history,
               const filterSection& s, int32_t nSamples, double* counts) {
    history = workingArray<State>((nSamples + 1) * s.nStates);
    traceColumnInPlace(roles, y.data(), states.data(), b.data(), a.data(), x.data(), s.nb, s.na,
                       nSamples, s.nStates, history.data(), counts);
}

// Complex arithmetic makes complex states, which stay complex.
void prepareStates(filterSection& s, const signalValues& signal) {
    // The test of complexStates is essential: after a conversion s.states is empty, so converting
    // again would replace the complex states with an empty array.
    if ((s.complexCoefficients || signal.isComplex) && !s.complexStates) {
        makeStatesComplex(s);
    }
}

} // namespace

filterSection makeSection(const double* bRe, const double* bIm, int32_t nb, const double* aRe,
                          const double* aIm, int32_t na,
                          const quantizerId roles[sectionRoleCount]) {
    filterSection s;
    s.nb = nb;
    s.na = na;
    s.nStates = std::max(nb, na);
    // One imaginary part is enough to make both polynomials complex.
    s.complexCoefficients = bIm != nullptr || aIm != nullptr;
    readCoefficients(s.b, s.bc, s.complexCoefficients, bRe, bIm, nb);
    readCoefficients(s.a, s.ac, s.complexCoefficients, aRe, aIm, na);
    s.bRe.assign(bRe, bRe + nb);
    s.aRe.assign(aRe, aRe + na);
    if (s.complexCoefficients) {
        // A missing imaginary part becomes zeros, so in a complex section each imaginary vector is
        // as long as its real one.
        s.bIm = bIm != nullptr ? std::vector<double>(bIm, bIm + nb) : std::vector<double>(nb);
        s.aIm = aIm != nullptr ? std::vector<double>(aIm, aIm + na) : std::vector<double>(na);
    }
    std::copy(roles, roles + sectionRoleCount, s.roles);
    // Must follow the assignment of nStates, from which the state array gets its size.
    restStates(s, 1);
    return s;
}

// Copies atRest and complexStates along with the states, so the copy continues exactly as the
// source would. The records are left out on purpose and stay as newly constructed.
filterSection copySection(const filterSection& source) {
    filterSection s;
    s.nb = source.nb;
    s.na = source.na;
    s.nStates = source.nStates;
    s.complexCoefficients = source.complexCoefficients;
    s.b = copyOf(source.b);
    s.a = copyOf(source.a);
    s.bc = copyOf(source.bc);
    s.ac = copyOf(source.ac);
    s.bRe = source.bRe;
    s.bIm = source.bIm;
    s.aRe = source.aRe;
    s.aIm = source.aIm;
    std::copy(source.roles, source.roles + sectionRoleCount, s.roles);
    s.nColumns = source.nColumns;
    s.atRest = source.atRest;
    s.complexStates = source.complexStates;
    s.states = copyOf(source.states);
    s.cstates = copyOf(source.cstates);
    return s;
}

// Drops complex states as well, so a section that had turned complex computes in real arithmetic
// again if its coefficients and next input are real. For 3 states and 2 columns the new array
// holds 6 zeros.
void restStates(filterSection& s, int32_t nColumns) {
    s.nColumns = nColumns;
    s.atRest = true;
    s.complexStates = false;
    s.cstates = cnumberArray();
    s.states = numberArray(s.nStates * nColumns);
}

// Call only while the states are real. The complex array is filled completely before the real one
// is released.
void makeStatesComplex(filterSection& s) {
    cnumberArray complex(s.states.count());
    for (int32_t k = 0; k < s.states.count(); ++k) {
        complex[k].re = s.states[k];
    }
    s.cstates = std::move(complex);
    s.states = numberArray();
    s.complexStates = true;
}

// The states must already have nColumns columns, since nothing here resizes them; restStates does
// that.
void filterThroughSection(const quantizerRoles& roles, filterSection& s, signalValues& signal,
                          int32_t nSamples, int32_t nColumns) {
    prepareStates(s, signal);
    s.atRest = false;
    if (s.complexCoefficients) {
        if (signal.isComplex) {
            filterInPlace(roles, s.cstates, s.bc, s.ac, signal.complex, s, nSamples, nColumns);
        } else {
            filterRealIntoComplex(roles, s.cstates, s.bc, s.ac, signal, s, nSamples, nColumns);
        }
    } else if (signal.isComplex) {
        filterInPlace(roles, s.cstates, s.b, s.a, signal.complex, s, nSamples, nColumns);
    } else if (s.complexStates) {
        // Real coefficients and real input, but states left complex by an earlier call: the output
        // is complex too. A real block that follows a complex one therefore gives a complex
        // result.
        filterRealIntoComplex(roles, s.cstates, s.b, s.a, signal, s, nSamples, nColumns);
    } else {
        filterInPlace(roles, s.states, s.b, s.a, signal.real, s, nSamples, nColumns);
    }
}

void traceThroughSection(const quantizerRoles& roles, filterSection& s, signalValues& signal,
                         int32_t nSamples, signalValues& history, double* counts) {
    prepareStates(s, signal);
    s.atRest = false;
    history = signalValues();
    // After prepareStates, real states imply real coefficients and a real signal, so this one test
    // settles the all-real case.
    if (!s.complexStates) {
        numberArray y(nSamples);
        traceCase(roles, s.states, s.b, s.a, signal.real, y, history.real, s, nSamples, counts);
        signal.real = std::move(y);
        return;
    }
    cnumberArray y(nSamples);
    history.isComplex = true;
    if (s.complexCoefficients && signal.isComplex) {
        traceCase(roles, s.cstates, s.bc, s.ac, signal.complex, y, history.complex, s, nSamples,
                  counts);
    } else if (s.complexCoefficients) {
        traceCase(roles, s.cstates, s.bc, s.ac, signal.real, y, history.complex, s, nSamples,
                  counts);
    } else if (signal.isComplex) {
        traceCase(roles, s.cstates, s.b, s.a, signal.complex, y, history.complex, s, nSamples,
                  counts);
    } else {
        traceCase(roles, s.cstates, s.b, s.a, signal.real, y, history.complex, s, nSamples, counts);
    }
    // The input arrays may be replaced only now, after traceCase has read them.
    signal.real = numberArray();
    signal.complex = std::move(y);
    signal.isComplex = true;
}
