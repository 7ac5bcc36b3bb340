/*
 * Swaps a quantizer's totals out when watch is called and back in when the recording is destroyed,
 * which stack unwinding also triggers. watched_ keeps one entry per distinct quantizer. Quantizers
 * and records are held by raw pointer, so both must outlive the recording.
 */
#include "quantizer_record.h"

void stageRecording::watch(formatQuantizer* q, quantizerRecord* record) {
    if (q == nullptr || record == nullptr) {
        return;
    }
    // A second snapshot of one quantizer would save the counts just reset, so a repeat only
    // appends its record.
    for (watched& w : watched_) {
        if (w.q == q) {
            w.records.push_back(record);
            return;
        }
    }
    watched_.push_back(watched{q,
                               q->overflowCount(),
                               q->underflowCount(),
                               q->operationCount(),
                               q->smallestLogged(),
                               q->largestLogged(),
                               {record}});
    // Must follow the snapshot, which reads the totals this clears.
    q->reset();
}

stageRecording::~stageRecording() {
    for (watched& w : watched_) {
        formatQuantizer& q = *w.q;
        for (quantizerRecord* record : w.records) {
            record->overflows += q.overflowCount();
            record->underflows += q.underflowCount();
            record->operations += q.operationCount();
            if (q.smallestLogged() < record->smallest) {
                record->smallest = q.smallestLogged();
            }
            if (record->largest < q.largestLogged()) {
                record->largest = q.largestLogged();
            }
        }
        // Merged only after every record has read the stage's own counts.
        q.addCounts(w.overflows, w.underflows, w.operations);
        q.logRange(w.smallest, w.largest);
    }
}
