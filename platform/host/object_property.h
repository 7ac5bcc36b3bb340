// A property of a host object, read through Octave's own types. The host's
// property call copies the value into a new host array, registers it with
// the call's memory list and is released again; reading one registry id
// that way costs more than binding the rest of the quantizer.
//
// Octave's C++ types and mex.h cannot meet in one file, so host arrays are
// void* here.
#pragma once

// Reads property name of the first object of argument, as the host's
// property call reads it (the same lookup, the same errors), into value when
// it is a real, full double scalar. False, with value untouched, when
// argument is not an Octave object, the property has no value, or the value
// is of another kind.
bool readScalarProperty(const void* argument, const char* name, double& value);
