// filterSection: one direct-form II section of a filter object: its
// coefficients, the registry ids of its six quantizers, its states (held
// exactly from call to call) and what its quantizers did in it.
//
// The arithmetic is morvik's: the engine's df2 kernels run through the
// column drivers on the section's own states, in the arithmetic case that
// morvik would choose for these coefficients, this input and these states.
// The states are real until complex arithmetic first reaches them (complex
// coefficients or a complex input), then complex, as morvik's final states
// would be when fed back as zi.
#pragma once

#include <cstdint>
#include <vector>

#include "quantizer_record.h"
#include "role_quantizers.h"
#include "signal_values.h"
#include "working_array.h"

struct filterSection {
    int32_t nb = 0;
    int32_t na = 0;
    int32_t nStates = 0; // max(nb, na), per column
    bool complexCoefficients = false;
    numberArray b, a;    // when !complexCoefficients
    cnumberArray bc, ac; // when complexCoefficients
    // The coefficients as given, for the fixed-point datapath, which reads
    // doubles (imaginary parts empty when real).
    std::vector<double> bRe, bIm, aRe, aIm;
    quantizerId roles[sectionRoleCount] = {};

    int32_t nColumns = 1;
    // Zeros since construction or reset: a call with another number of
    // columns starts from zeros for them.
    bool atRest = true;
    bool complexStates = false;
    numberArray states;   // nStates·nColumns, when !complexStates
    cnumberArray cstates; // when complexStates

    quantizerRecord records[sectionRoleCount];
    // What served the section's last call outside trace mode (a path's
    // name, as morvik reports it for tests), or null.
    const char* served = nullptr;
};

// A section at rest, one column of zero states. b and a are read as doubles
// (im null for real coefficients); the caller has checked nb, na >= 1 and
// that a[0] is not zero.
filterSection makeSection(const double* bRe, const double* bIm, int32_t nb, const double* aRe,
                          const double* aIm, int32_t na, const quantizerId roles[sectionRoleCount]);

// A copy of a section: coefficients, quantizers and states; empty records.
filterSection copySection(const filterSection& source);

// Zero states for nColumns columns, real, at rest.
void restStates(filterSection& section, int32_t nColumns);

// Makes the states complex (imaginary parts zero), as they stay from then on.
void makeStatesComplex(filterSection& section);

// Filters signal (nSamples·nColumns values, the states' column count) in
// place through the section, whose roles are given.
void filterThroughSection(const quantizerRoles& roles, filterSection& section, signalValues& signal,
                          int32_t nSamples, int32_t nColumns);

// The same for the first column only, sample by sample: history receives the
// column's states on entry and after each sample ((nSamples + 1)·nStates
// values), counts per sample the advance of the multiplicand, product and
// sum quantizers' event counts (nSamples values).
void traceThroughSection(const quantizerRoles& roles, filterSection& section, signalValues& signal,
                         int32_t nSamples, signalValues& history, double* counts);
