// The registry of filter objects. Octave holds a filter object only as an
// opaque id; every lookup validates it, so no value from Octave ever becomes
// a pointer, and an unknown or destroyed id (a deleted Octave handle still
// reaches the module) is refused. Ids are never reused.
#pragma once

#include <cstdint>
#include <memory>

#include "filter_cascade.h"

using filterObjectId = std::uint64_t;

// Takes ownership; the new object's id (1, 2, 3, ...).
filterObjectId registerFilterObject(std::unique_ptr<filterCascade> object);

// The object behind an id as Octave stores it (a double), or nullptr unless
// it is a positive whole number that names a live object.
filterCascade* findFilterObject(double id);

// Destroys the object; false (and nothing happens) for an unknown id.
bool destroyFilterObject(double id);

std::size_t liveFilterObjectCount();
