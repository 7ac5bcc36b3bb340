/*
 * Scans the quantizers afresh on each call, so rebinding one changes the next result.
 */
#include "working_precision.h"

#include <algorithm>

#include "quantizer_roles.h"

uint32_t maxWordLength() {
    const quantizer* const roles[] = {coefficientQuantizer,  auxQuantizer1,    auxQuantizer2,
                                      multiplicandQuantizer, productQuantizer, sumQuantizer};
    uint32_t widest = 0;
    for (const quantizer* role : roles) {
        // Every role must be bound beforehand.
        widest = std::max(widest, role->wordLength);
    }
    return widest;
}
