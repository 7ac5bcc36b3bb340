// The process-wide registry of native quantizers. Octave holds a quantizer
// only as an opaque id; every lookup validates the id, so no value that comes
// from Octave is ever turned into a pointer, and unknown or destroyed ids are
// refused rather than dereferenced. Ids are never reused.
#pragma once

#include <cstdint>
#include <memory>

#include "quantizer.h"

using quantizerId = std::uint64_t;

// Takes ownership and returns the new object's id (1, 2, 3, ...).
quantizerId registerQuantizer(std::unique_ptr<quantizer> object);

// The object behind id, or nullptr when id is not a live registered id.
quantizer* findQuantizer(quantizerId id);

// An id as Octave stores it (a double): nullptr unless it is a positive whole
// number that names a live object.
quantizer* findQuantizer(double id);

// Destroys the object; false (and nothing happens) for an unknown id, so
// destroying twice is harmless.
bool destroyQuantizer(quantizerId id);
bool destroyQuantizer(double id);

// How many objects are alive (for tests and diagnostics).
std::size_t liveQuantizerCount();
