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

// Puts object in the place of the live object behind id, which is then
// destroyed; the id stays valid and names the new object. False (and object
// is destroyed, the registry unchanged) for an unknown id. Every pointer to
// the old object is invalid afterwards: callers look ids up afresh.
bool replaceQuantizer(quantizerId id, std::unique_ptr<quantizer> object);
bool replaceQuantizer(double id, std::unique_ptr<quantizer> object);

// Destroys the object; false (and nothing happens) for an unknown id, so
// destroying twice is harmless.
bool destroyQuantizer(quantizerId id);
bool destroyQuantizer(double id);

// How many times an object has been destroyed or replaced so far. A pointer
// that findQuantizer gave stays valid while this count is unchanged, so a
// caller may keep it and look the id up again only when the count moves.
std::uint64_t quantizerRemovals();

// How many objects are alive (for tests and diagnostics).
std::size_t liveQuantizerCount();
