// The 'wrap' overflow of a fixed-point format: an integer k (in steps)
// taken modulo 2^w into the range [lowest, lowest + 2^w - 1], that is
// ((k - lowest) mod 2^w) + lowest, with wordMask = 2^w - 1. k is given by
// its low bits, as an unsigned integer of the same width as Signed: they
// are all the result depends on. The arithmetic is unsigned, so it never
// overflows.
#pragma once

template <typename Signed, typename Unsigned>
inline Signed wrappedIntoRange(Unsigned k, Signed lowest, Unsigned wordMask) {
    const Unsigned offset = static_cast<Unsigned>(lowest);
    return static_cast<Signed>(((k - offset) & wordMask) + offset);
}
