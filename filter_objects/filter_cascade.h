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
#include <string>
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

// The quantizers of one stage as found in the registry, and its section's
// roles bound to them.
struct liveStage {
    formatQuantizer* roles[sectionRoleCount] = {};
    formatQuantizer* scale = nullptr;  // null: no scale value
    formatQuantizer* output = nullptr; // null: no output quantizer
    quantizerRoles bound;
};

// Every quantizer of a cascade, looked up by its id and kept from call to
// call while no quantizer has been destroyed or replaced since the lookup
// (quantizerRemovals) and the stages are unchanged: a call checks its
// quantizers with one comparison, and looks them all up again, naming the
// one that is gone, whenever the registry has lost or replaced any.
struct liveQuantizers {
    bool found = false;
    std::uint64_t removals = 0;
    std::vector<liveStage> stages;
    formatQuantizer* finalScale = nullptr;
};

struct filterCascade {
    std::vector<cascadeStage> stages;
    scaleValue finalScale; // after the last section
    liveQuantizers live;   // see liveQuantizersOf
};

// The cascade's quantizers, live for this call: the kept ones, or all looked
// up afresh (throwing filterError "the <role> quantizer (<NAME>) of section
// k has been deleted" for one that is gone).
const liveQuantizers& liveQuantizersOf(filterCascade& cascade);

// To be called after any change to the stages' quantizers or number.
void stagesChanged(filterCascade& cascade);

// With the cascade's live quantizers (liveQuantizersOf): checks that the
// states of every section hold nColumns columns (or are at rest, and then become zeros
// for nColumns columns), before anything is quantized; then filters signal
// (nSamples·nColumns values) through the stages. The stages' records
// receive what their quantizers did.
// outputPaths receives, for each stage with an output quantizer, "grid" or
// "numbers": the loop that quantized its outputs, space-separated.
void filterThroughCascade(filterCascade& cascade, const liveQuantizers& live, signalValues& signal,
                          int32_t nSamples, int32_t nColumns, std::string& outputPaths);

// Trace mode: the first column only, through every stage (signal holds
// nSamples values). histories[k] and counts[k] are section k's, as
// traceThroughSection gives them; the counts leave out the scale and output
// quantizers.
void traceThroughCascade(filterCascade& cascade, const liveQuantizers& live, signalValues& signal,
                         int32_t nSamples, int32_t nColumns, std::vector<signalValues>& histories,
                         std::vector<std::vector<double>>& counts);

// Installs the first stage's working precision, under which an input is
// converted.
void bindInputStage(const liveQuantizers& live);

// The registry id of the quantizer whose format the cascade's outputs have:
// the final scale's, else the last output quantizer, else the last
// section's sum quantizer.
quantizerId outputFormatOf(const filterCascade& cascade);

// What "section k" is called in messages: "" for a cascade of one section.
std::string sectionName(const filterCascade& cascade, std::size_t k);
