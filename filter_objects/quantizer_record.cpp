#include "quantizer_record.h"

#include <stdexcept>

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
    w.smallest = q->smallestLogged();
    w.largest = q->largestLogged();
    w.records[0] = record;
    w.recordCount = 1;
    q->reset();
}

stageRecording::~stageRecording() {
    for (int k = 0; k < count_; ++k) {
        watched& w = watched_[k];
        formatQuantizer& q = *w.q;
        for (int j = 0; j < w.recordCount; ++j) {
            quantizerRecord* record = w.records[j];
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
        q.addCounts(w.overflows, w.underflows, w.operations);
        q.logRange(w.smallest, w.largest);
    }
}
