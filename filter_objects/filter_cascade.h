// filterCascade: the native state of a filter object (morviksection is a
// cascade of one section): its sections, in the order the signal meets
// them, each optionally preceded by a scale value and followed by an output
// quantizer, and an optional scale value after the last section.
//
// Per sample and stage k: u = Q_scale(g_k × u), the product exact and
// rounded once (real part, then imaginary part); u = section k's output for
// u; u = Q_out(u). Between stages u stays a working array of exact numbers.
#pragma once

#include <cstdint>
#include <vector>

#include "filter_section.h"
#include "number.h"
#include "quantizer_record.h"
#include "signal_values.h"

struct scaleValue {
    bool present = false;
    number value{0.0, 53, false};
    quantizerId quantizer = 0;
    quantizerRecord record;
};

struct cascadeStage {
    filterSection section;
    scaleValue scale;       // before the section
    quantizerId output = 0; // 0: none
    quantizerRecord outputRecord;
};

struct filterCascade {
    std::vector<cascadeStage> stages;
    scaleValue finalScale; // after the last section
};

// Checks that every quantizer of the cascade is live and that the states of
// every section hold nColumns columns (or are at rest, and then become zeros
// for nColumns columns), before anything is quantized; then filters signal
// (nSamples·nColumns values) through the stages. The stages' records
// receive what their quantizers did.
void filterThroughCascade(filterCascade& cascade, signalValues& signal, int32_t nSamples,
                          int32_t nColumns);

// Trace mode: the first column only, through every stage (signal holds
// nSamples values). histories[k] and counts[k] are section k's, as
// traceThroughSection gives them; the counts leave out the scale and output
// quantizers.
void traceThroughCascade(filterCascade& cascade, signalValues& signal, int32_t nSamples,
                         int32_t nColumns, std::vector<signalValues>& histories,
                         std::vector<std::vector<double>>& counts);

// Installs the first stage's working precision, under which an input is
// converted; the quantizers are checked first.
void bindInputStage(filterCascade& cascade);

// The registry id of the quantizer whose format the cascade's outputs have:
// the final scale's, else the last output quantizer, else the last
// section's sum quantizer.
quantizerId outputFormatOf(const filterCascade& cascade);

// What "section k" is called in messages: "" for a cascade of one section.
std::string sectionName(const filterCascade& cascade, std::size_t k);
