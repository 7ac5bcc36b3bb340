#include "filter_cascade.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "datapath_section.h"
#include "filter_error.h"

namespace {

// The quantizers of one stage, looked up for this call.
struct liveStage {
    formatQuantizer* roles[sectionRoleCount];
    formatQuantizer* scale;
    formatQuantizer* output;
};

std::string ofSection(const filterCascade& cascade, std::size_t k) {
    const std::string name = sectionName(cascade, k);
    return name.empty() ? "" : " of " + name;
}

std::vector<liveStage> liveStages(const filterCascade& cascade) {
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
    }
    return live;
}

formatQuantizer* liveFinalScale(const filterCascade& cascade) {
    return cascade.finalScale.present
               ? &liveQuantizer(cascade.finalScale.quantizer,
                                "the quantizer of the scale value after the last section")
               : nullptr;
}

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
    for (cascadeStage& stage : cascade.stages) {
        if (stage.section.nColumns != nColumns) {
            restStates(stage.section, nColumns);
        }
    }
}

// Doubles that a format of doubles quantizes stay doubles: each passes
// through one working number, and its quantized value is a double again.
template <typename Step> void quantizeDoubles(double* values, int32_t count, Step step) {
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

void quantizeValues(formatQuantizer& q, signalValues& signal) {
    if (signal.inDoubles && formatHoldsDoubles(&q)) {
        // Real parts first, then imaginary parts: the counts and the log do
        // not depend on the order.
        quantizeDoubles(signal, [&](number& value) { q.quantize(value); });
        return;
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
}

// Q(g × u) for every value, the product exact.
void scaleValues(const scaleValue& scale, formatQuantizer& q, signalValues& signal) {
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

void watchStage(stageRecording& recording, cascadeStage& stage, const liveStage& live) {
    for (int role = multiplicandRole; role <= sumRole; ++role) {
        recording.watch(live.roles[role], &stage.section.records[role]);
    }
    recording.watch(live.scale, &stage.scale.record);
    recording.watch(live.output, &stage.outputRecord);
}

// The scale and output steps around a section, and the final scale.
template <typename Section>
void runStage(cascadeStage& stage, const liveStage& live, signalValues& signal, Section section) {
    stageRecording recording;
    watchStage(recording, stage, live);
    const quantizerRoles roles = bindSectionRoles(live.roles);
    if (live.scale != nullptr) {
        scaleValues(stage.scale, *live.scale, signal);
    }
    section(roles);
    if (live.output != nullptr) {
        quantizeValues(*live.output, signal);
    }
}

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
// "1"), a filtering call sets MORVIK_SERVED_PATH to what served each of its
// sections, in their order, separated by ", ".
void reportSectionPaths(const std::string& paths) {
    const char* report = std::getenv("MORVIK_REPORT_PATH");
    if (report != nullptr && std::strcmp(report, "1") == 0) {
        setenv("MORVIK_SERVED_PATH", paths.c_str(), 1);
    }
}

} // namespace

std::string sectionName(const filterCascade& cascade, std::size_t k) {
    return cascade.stages.size() == 1 ? "" : "section " + std::to_string(k + 1);
}

void bindInputStage(filterCascade& cascade) {
    const std::vector<liveStage> live = liveStages(cascade);
    bindSectionRoles(live.front().roles);
}

void filterThroughCascade(filterCascade& cascade, signalValues& signal, int32_t nSamples,
                          int32_t nColumns) {
    const std::vector<liveStage> live = liveStages(cascade);
    formatQuantizer* finalScale = liveFinalScale(cascade);
    checkColumns(cascade, nColumns);
    std::string paths;
    for (std::size_t k = 0; k < cascade.stages.size(); ++k) {
        cascadeStage& stage = cascade.stages[k];
        runStage(stage, live[k], signal, [&](const quantizerRoles& roles) {
            const servedPath served =
                filterOnDatapath(roles, stage.section, signal, nSamples, nColumns);
            if (served.path == servingPath::generalKernels) {
                holdAsNumbers(signal);
                filterThroughSection(roles, stage.section, signal, nSamples, nColumns);
            }
            paths += (paths.empty() ? "" : ", ") + std::string(sectionPathName(served));
        });
    }
    runFinalScale(cascade, finalScale, signal);
    reportSectionPaths(paths);
}

void traceThroughCascade(filterCascade& cascade, signalValues& signal, int32_t nSamples,
                         int32_t nColumns, std::vector<signalValues>& histories,
                         std::vector<std::vector<double>>& counts) {
    const std::vector<liveStage> live = liveStages(cascade);
    formatQuantizer* finalScale = liveFinalScale(cascade);
    checkColumns(cascade, nColumns);
    histories.clear();
    histories.resize(cascade.stages.size());
    counts.assign(cascade.stages.size(), std::vector<double>(nSamples));
    for (std::size_t k = 0; k < cascade.stages.size(); ++k) {
        cascadeStage& stage = cascade.stages[k];
        runStage(stage, live[k], signal, [&](const quantizerRoles& roles) {
            holdAsNumbers(signal);
            traceThroughSection(roles, stage.section, signal, nSamples, histories[k],
                                counts[k].data());
        });
    }
    runFinalScale(cascade, finalScale, signal);
}

quantizerId outputFormatOf(const filterCascade& cascade) {
    if (cascade.finalScale.present) {
        return cascade.finalScale.quantizer;
    }
    const cascadeStage& last = cascade.stages.back();
    return last.output != 0 ? last.output : last.section.roles[sumRole];
}
