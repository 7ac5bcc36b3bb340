/*
 * Settles what each quantizer of a stage did into the stage's records when the recording goes out
 * of scope. watch gives each distinct quantizer one slot and picks a path for it: direct, where
 * the quantizer runs on from its present totals, or saved, where it restarts from empty. The
 * destructor reads the matching result off each slot, so the quantizers and records must outlive
 * the recording.
 */
#include "quantizer_record.h"

#include <stdexcept>

namespace {

// Equality alone takes -0 and +0 for the same value, so the signs are compared too.
bool sameValue(const number& a, const number& b) {
    return a == b && a.isNegative() == b.isNegative();
}

// Whether record holds what q holds: counts and range log.
bool sameTotals(const quantizerRecord& record, const formatQuantizer& q) {
    return record.overflows == q.overflowCount() && record.underflows == q.underflowCount() &&
           record.operations == q.operationCount() &&
           sameValue(record.smallest, q.smallestLogged()) &&
           sameValue(record.largest, q.largestLogged());
}

} // namespace

// The counts are not saved here: watch copied them into the slot. The extremes must be read before
// reset empties the log.
void stageRecording::saveAndReset(watched& w) {
    w.smallest = w.q->smallestLogged();
    w.largest = w.q->largestLogged();
    w.q->reset();
    w.direct = false;
}

void stageRecording::watch(formatQuantizer* q, quantizerRecord* record) {
    if (q == nullptr || record == nullptr) {
        return;
    }
    for (int k = 0; k < count_; ++k) {
        watched& w = watched_[k];
        if (w.q == q) {
            if (w.recordCount == capacity) {
                throw std::logic_error("stageRecording: more records than a stage has");
            }
            // The direct path overwrites a record's extremes, so one differing record moves the
            // whole slot to the saved path. Nothing may be quantized by q between the two watch
            // calls.
            if (w.direct && !sameTotals(*record, *q)) {
                saveAndReset(w);
            }
            w.records[w.recordCount++] = record;
            return;
        }
    }
    if (count_ == capacity) {
        throw std::logic_error("stageRecording: more quantizers than a stage has");
    }
    watched& w = watched_[count_++];
    w.q = q;
    w.overflows = q->overflowCount();
    w.underflows = q->underflowCount();
    w.operations = q->operationCount();
    w.records[0] = record;
    w.recordCount = 1;
    w.direct = sameTotals(*record, *q);
    if (!w.direct) {
        saveAndReset(w);
    }
}

stageRecording::~stageRecording() {
    for (int k = 0; k < count_; ++k) {
        watched& w = watched_[k];
        formatQuantizer& q = *w.q;
        if (w.direct) {
            // The counts' advance: the overflow count wraps at 2^32, as a
            // quantizer's own does.
            const std::uint32_t overflows = q.overflowCount() - w.overflows;
            for (int j = 0; j < w.recordCount; ++j) {
                quantizerRecord* record = w.records[j];
                record->overflows += overflows;
                record->underflows += q.underflowCount() - w.underflows;
                record->operations += q.operationCount() - w.operations;
                // The log started equal to the record's, so it can be assigned.
                record->smallest = q.smallestLogged();
                record->largest = q.largestLogged();
            }
            continue;
        }
        for (int j = 0; j < w.recordCount; ++j) {
            quantizerRecord* record = w.records[j];
            record->overflows += q.overflowCount();
            record->underflows += q.underflowCount();
            record->operations += q.operationCount();
            // An unused quantizer's +Inf is below nothing, so the record stays as it was.
            if (q.smallestLogged() < record->smallest) {
                record->smallest = q.smallestLogged();
            }
            if (record->largest < q.largestLogged()) {
                record->largest = q.largestLogged();
            }
        }
        // Merged back last: earlier, the saved totals would be added to the records too.
        q.addCounts(w.overflows, w.underflows, w.operations);
        q.logRange(w.smallest, w.largest);
    }
}
