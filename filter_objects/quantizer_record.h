// What the quantizers of one stage of a filter object did in it: counts and
// range log per role, kept apart from the quantizers' own totals.
//
// A quantizer counts and logs everything it is given, whichever section
// gave it. To tell the sections apart, a stageRecording saves the totals of
// each quantizer that the stage uses and starts it afresh; when the stage is
// done (or ends in an error or an interrupt) what the quantizer holds is
// added to the stage's records and the saved totals are merged back, so
// that the quantizer ends with exactly the counts and log it would have had
// without the recording. A quantizer serving several roles of one stage
// gives each of them the same record: it cannot tell them apart.
//
// Where a quantizer holds exactly what its records hold (the same counts,
// the same extremes to the sign of a zero: it has served this stage alone
// since the records were emptied, the usual case), neither is saved nor
// reset: its totals after the stage are the records' too, and only the
// counts' advance is read off them.
#pragma once

#include <cstdint>
#include <limits>

#include "format_quantizer.h"
#include "number.h"

struct quantizerRecord {
    std::uint64_t overflows = 0;
    std::uint64_t underflows = 0;
    std::uint64_t operations = 0;
    // An empty log: +Inf and -Inf, as a quantizer's own.
    number smallest{std::numeric_limits<double>::infinity(), 53, false};
    number largest{-std::numeric_limits<double>::infinity(), 53, false};
};

class stageRecording {
  public:
    stageRecording() = default;
    stageRecording(const stageRecording&) = delete;
    stageRecording& operator=(const stageRecording&) = delete;
    ~stageRecording();

    // Records what q does from now on into record (null: q is not recorded).
    // At most `capacity` records, a stage's quantizing roles and its scale
    // and output quantizers.
    void watch(formatQuantizer* q, quantizerRecord* record);

    static constexpr int capacity = 5;

  private:
    struct watched {
        formatQuantizer* q = nullptr;
        std::uint32_t overflows = 0;
        std::uint64_t underflows = 0;
        std::uint64_t operations = 0;
        // Made at a fixed precision: a default one is read per thread.
        number smallest{0.0, 53, false};
        number largest{0.0, 53, false};
        int recordCount = 0;
        quantizerRecord* records[capacity] = {};
        bool direct = false; // q's totals are the records': not reset
    };
    static void saveAndReset(watched& w);
    // In place, no allocation: a stage's recording is made on every call.
    watched watched_[capacity];
    int count_ = 0;
};
