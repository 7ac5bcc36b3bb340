// What one quantization did, for the quantizer's counts.
#pragma once

struct roundingOutcome {
    bool overflow = false;  // the rounded value lay outside the format's range
    bool underflow = false; // a nonzero value rounded to zero
};
