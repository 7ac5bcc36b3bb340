/*
 * Runs a signal through a chain of stages in place, so each stage reads what the one before left.
 * Callers get the quantizer pointers from liveQuantizersOf and hand them to filterThroughCascade
 * or traceThroughCascade, which first settle the state columns and then pass every stage through
 * runStage. That function attaches the records, installs the stage's working precision and wraps
 * the scale and output steps around the section. Signal values stay doubles while a step can work
 * on them and are otherwise turned into exact numbers.
 */
#include "filter_cascade.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "datapath_section.h"
#include "filter_error.h"
#include "grid_output_quantizing.h"

namespace {

// Gives " of section 2" for the second of several sections and nothing for a lone one, so a
// message reads properly in both cases.
std::string ofSection(const filterCascade& cascade, std::size_t k) {
    const std::string name = sectionName(cascade, k);
    return name.empty() ? "" : " of " + name;
}

// Builds a separate vector, so a lookup that throws leaves the cascade's kept pointers untouched.
// The names go in as callables, which spares building any text here.
std::vector<liveStage> lookedUp(const filterCascade& cascade) {
    std::vector<liveStage> live(cascade.stages.size());
    for (std::size_t k = 0; k < cascade.stages.size(); ++k) {
        const cascadeStage& stage = cascade.stages[k];
        for (int role = 0; role < sectionRoleCount; ++role) {
            live[k].roles[role] = &liveQuantizerNamedBy(stage.section.roles[role], [&] {
                return "the " + std::string(roleDescription(role)) + " quantizer (" +
                       roleArgumentName(role) + ")" + ofSection(cascade, k);
            });
        }
        live[k].scale =
            stage.scale.present
                ? &liveQuantizerNamedBy(stage.scale.quantizer,
                                        [&] {
                                            return "the quantizer of the scale value before "
                                                   "section " +
                                                   std::to_string(k + 1);
                                        })
                : nullptr;
        live[k].output =
            stage.output != 0
                ? &liveQuantizerNamedBy(
                      stage.output, [&] { return "the output quantizer" + ofSection(cascade, k); })
                : nullptr;
        // Binding dereferences the six role pointers, so it must follow the loop that fills them.
        // They are never null, being addresses of returned references.
        live[k].bound = bindRoles(*live[k].roles[coefficientRole], *live[k].roles[aux1Role],
                                  *live[k].roles[aux2Role], *live[k].roles[multiplicandRole],
                                  *live[k].roles[productRole], *live[k].roles[sumRole]);
    }
    return live;
}

formatQuantizer* liveFinalScale(const filterCascade& cascade) {
    return cascade.finalScale.present
               ? &liveQuantizer(cascade.finalScale.quantizer,
                                "the quantizer of the scale value after the last section")
               : nullptr;
}

// Works in two passes so that a refused call changes no states. If section 1 is at rest with 1
// column and section 2 holds states for 2, an X of 3 columns throws before section 1 is resized.
void checkColumns(filterCascade& cascade, int32_t nColumns) {
    for (std::size_t k = 0; k < cascade.stages.size(); ++k) {
        filterSection& s = cascade.stages[k].section;
        if (s.nColumns == nColumns) {
            continue;
        }
        if (!s.atRest) {
            const std::string whose = sectionName(cascade, k);
            throw filterError("X has " + std::to_string(nColumns) + " columns but the states" +
                              (whose.empty() ? "" : " of " + whose) + " hold " +
                              std::to_string(s.nColumns) +
                              "; reset the filter or set its states first");
        }
    }
    // Every section that still differs in its column count is at rest here, so zeroing its states
    // loses nothing.
    for (cascadeStage& stage : cascade.stages) {
        if (stage.section.nColumns != nColumns) {
            restStates(stage.section, nColumns);
        }
    }
}

// Doubles that a format of doubles quantizes stay doubles: each passes
// through one working number, and its quantized value is a double again.
template <typename Step> void quantizeDoubles(double* values, int32_t count, Step step) {
    // Takes the default precision in force, so the caller must have installed the right one
    // before. The same number is reused for all values to avoid making one per element.
    number value(0.0, number::getDefaultPrecision(), false);
    for (int32_t k = 0; k < count; ++k) {
        value = values[k];
        step(value);
        values[k] = value.todouble();
    }
}

template <typename Step> void quantizeDoubles(signalValues& signal, Step step) {
    const int32_t count = signal.count();
    quantizeDoubles(writableRe(signal, signal.isComplex), count, step);
    if (signal.isComplex) {
        quantizeDoubles(writableIm(signal), count, step);
    }
}

// Whether the grid loop served (grid_output_quantizing.h), else the
// reference here.
bool quantizeValues(formatQuantizer& q, signalValues& signal) {
    // Staying in doubles needs both sides: the signal must hold doubles now, and the quantizer's
    // results must fit doubles too.
    if (signal.inDoubles && formatHoldsDoubles(&q)) {
        const int32_t count = signal.count();
        double* re = writableRe(signal, signal.isComplex);
        // A false result means the grid loop declined. The loop below then starts over from the
        // first value, so it relies on the declined call having left the values as they were.
        if (quantizeOnGrid(q, re, signal.isComplex ? writableIm(signal) : nullptr, count)) {
            return true;
        }
        // Real parts first, then imaginary parts: the counts and the log do
        // not depend on the order.
        quantizeDoubles(signal, [&](number& value) { q.quantize(value); });
        // This reports "numbers" as well: the values lie in doubles, but each was quantized
        // through a working number.
        return false;
    }
    holdAsNumbers(signal);
    if (signal.isComplex) {
        for (int32_t k = 0; k < signal.complex.count(); ++k) {
            q.quantize(signal.complex[k].re);
            q.quantize(signal.complex[k].im);
        }
    } else {
        for (int32_t k = 0; k < signal.real.count(); ++k) {
            q.quantize(signal.real[k]);
        }
    }
    return false;
}

// Q(g × u) for every value, the product exact.
void scaleValues(const scaleValue& scale, formatQuantizer& q, signalValues& signal) {
    // The multiplication comes before the only quantization, in both branches. With g = 0.5 and u
    // = 0.75 the quantizer sees 0.375, not a product that was already rounded.
    if (signal.inDoubles && formatHoldsDoubles(&q)) {
        quantizeDoubles(signal, [&](number& value) {
            value *= scale.value;
            q.quantize(value);
        });
        return;
    }
    holdAsNumbers(signal);
    if (signal.isComplex) {
        for (int32_t k = 0; k < signal.complex.count(); ++k) {
            signal.complex[k].re *= scale.value;
            q.quantize(signal.complex[k].re);
            signal.complex[k].im *= scale.value;
            q.quantize(signal.complex[k].im);
        }
    } else {
        for (int32_t k = 0; k < signal.real.count(); ++k) {
            signal.real[k] *= scale.value;
            q.quantize(signal.real[k]);
        }
    }
}

// Relies on the multiplicand, product and sum roles being consecutive. The coefficient and aux
// quantizers are not watched, and the scale and output pointers are passed even when null.
void watchStage(stageRecording& recording, cascadeStage& stage, const liveStage& live) {
    for (int role = multiplicandRole; role <= sumRole; ++role) {
        recording.watch(live.roles[role], &stage.section.records[role]);
    }
    recording.watch(live.scale, &stage.scale.record);
    recording.watch(live.output, &stage.outputRecord);
}

// The scale and output steps around a section, and the final scale;
// outputPaths receives the loop that quantized the outputs, if any.
template <typename Section>
void runStage(cascadeStage& stage, const liveStage& live, signalValues& signal,
              std::string& outputPaths, Section section) {
    // A local object, so one recording spans the scale, section and output steps and ends with the
    // function, also when a step throws.
    stageRecording recording;
    watchStage(recording, stage, live);
    const quantizerRoles& roles = live.bound;
    // Must precede the scaling, because quantizeDoubles makes its working number with the default
    // precision. It is set for each stage since the roles of each can ask for a different one.
    number::setDefaultPrecision(roles.workingPrecision, false);
    if (live.scale != nullptr) {
        scaleValues(stage.scale, *live.scale, signal);
    }
    section(roles);
    if (live.output != nullptr) {
        const bool grid = quantizeValues(*live.output, signal);
        // Stages without an output quantizer leave no mark: if only stages 1 and 3 have one, the
        // text is something like "grid numbers".
        outputPaths += outputPaths.empty() ? "" : " ";
        outputPaths += grid ? "grid" : "numbers";
    }
}

// Needs its own recording, since those of the stages ended with runStage. No precision is
// installed here, so the scaling runs under the one already in force.
void runFinalScale(filterCascade& cascade, formatQuantizer* q, signalValues& signal) {
    if (q == nullptr) {
        return;
    }
    stageRecording recording;
    recording.watch(q, &cascade.finalScale.record);
    scaleValues(cascade.finalScale, *q, signal);
}

// What served a section: one of the datapath's loops, the float loop, or
// "general".
const char* sectionPathName(const servedPath& served) {
    return served.path == servingPath::generalKernels ? "general" : nameOf(served);
}

// For tests, as morvik reports its path: with MORVIK_REPORT_PATH=1 (exactly
// "1"), a filtering call sets MORVIK_SERVED_SECTIONS to what served each of
// its sections, in their order, separated by ", " (MORVIK_SERVED_PATH
// tells what quantized the stages' outputs).
void reportSectionPaths(const std::string& paths) {
    const char* report = std::getenv("MORVIK_REPORT_PATH");
    if (report != nullptr && std::strcmp(report, "1") == 0) {
        setenv("MORVIK_SERVED_SECTIONS", paths.c_str(), 1);
    }
}

} // namespace

std::string sectionName(const filterCascade& cascade, std::size_t k) {
    return cascade.stages.size() == 1 ? "" : "section " + std::to_string(k + 1);
}

const liveQuantizers& liveQuantizersOf(filterCascade& cascade) {
    liveQuantizers& live = cascade.live;
    const std::uint64_t removals = quantizerRemovals();
    // A matching removal count means that no quantizer was destroyed or replaced since the lookup,
    // so the kept pointers still hold.
    if (live.found && live.removals == removals) {
        return live;
    }
    // Cleared first and set again only after both lookups succeed. If one throws, the next call
    // looks everything up again instead of using half-updated pointers.
    live.found = false;
    live.stages = lookedUp(cascade);
    live.finalScale = liveFinalScale(cascade);
    live.removals = removals;
    live.found = true;
    return live;
}

void stagesChanged(filterCascade& cascade) {
    // Only the flag is dropped and the old pointers stay in place, so they must be read through
    // liveQuantizersOf.
    cascade.live.found = false;
}

void bindInputStage(const liveQuantizers& live) {
    // Needs at least one stage; filterCall refuses an empty cascade before it gets here.
    number::setDefaultPrecision(live.stages.front().bound.workingPrecision, false);
}

void filterThroughCascade(filterCascade& cascade, const liveQuantizers& live, signalValues& signal,
                          int32_t nSamples, int32_t nColumns, std::string& outputPaths) {
    checkColumns(cascade, nColumns);
    std::string paths;
    for (std::size_t k = 0; k < cascade.stages.size(); ++k) {
        cascadeStage& stage = cascade.stages[k];
        runStage(stage, live.stages[k], signal, outputPaths, [&](const quantizerRoles& roles) {
            const servedPath served =
                filterOnDatapath(roles, stage.section, signal, nSamples, nColumns);
            // The datapath declined without filtering, so the general kernels start from the same
            // input and states. They work on numbers, hence the conversion first.
            if (served.path == servingPath::generalKernels) {
                holdAsNumbers(signal);
                filterThroughSection(roles, stage.section, signal, nSamples, nColumns);
            }
            paths += (paths.empty() ? "" : ", ") + std::string(sectionPathName(served));
        });
    }
    runFinalScale(cascade, live.finalScale, signal);
    reportSectionPaths(paths);
}

void traceThroughCascade(filterCascade& cascade, const liveQuantizers& live, signalValues& signal,
                         int32_t nSamples, int32_t nColumns, std::vector<signalValues>& histories,
                         std::vector<std::vector<double>>& counts) {
    checkColumns(cascade, nColumns);
    // runStage has to write its path names somewhere; trace mode drops them.
    std::string outputPaths;
    histories.clear();
    histories.resize(cascade.stages.size());
    counts.assign(cascade.stages.size(), std::vector<double>(nSamples));
    for (std::size_t k = 0; k < cascade.stages.size(); ++k) {
        cascadeStage& stage = cascade.stages[k];
        runStage(stage, live.stages[k], signal, outputPaths, [&](const quantizerRoles& roles) {
            // Tracing does not try the datapath: it converts the signal and runs the tracing
            // kernel for every section.
            holdAsNumbers(signal);
            traceThroughSection(roles, stage.section, signal, nSamples, histories[k],
                                counts[k].data());
        });
    }
    runFinalScale(cascade, live.finalScale, signal);
}

quantizerId outputFormatOf(const filterCascade& cascade) {
    // The order follows the signal backwards from its end, as the last quantizer it met fixes its
    // format. Without a final scale this reads the last stage, so the cascade must not be empty.
    if (cascade.finalScale.present) {
        return cascade.finalScale.quantizer;
    }
    const cascadeStage& last = cascade.stages.back();
    return last.output != 0 ? last.output : last.section.roles[sumRole];
}
