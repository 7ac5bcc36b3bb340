/*
 * Starts each quantizer with no overflows counted and, unless overridden, no formatQuantizer
 * identity.
 */
#include "quantizer.h"

quantizer::quantizer(uint32_t wordLength, const number& eps)
    : wordLength(wordLength), eventCount(0), eps(eps) {}

quantizer::~quantizer() = default;

formatQuantizer* quantizer::asFormat() {
    return nullptr;
}
