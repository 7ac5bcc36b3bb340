// The quantizer classes the gateway has accepted, remembered across calls.
// Octave builds an object's class name afresh on every request (a lookup in
// the class's property map and a string copy, some 2,500 instructions per
// argument); the class itself is one object for as long as it is loaded.
// So the gateway accepts a class by name once and afterwards recognises its
// objects by the class object's address.
//
// Octave's C++ types and mex.h cannot meet in one file, so host arrays are
// void* here.
#pragma once

// True when argument is an Octave object whose class was remembered by
// rememberAcceptedClass; false for anything else, which the caller then
// tests by name.
bool isOfAcceptedClass(const void* argument);

// Remembers the class of argument, which the caller has accepted by name.
// Does nothing for an argument that is not an Octave object, or once a few
// classes are remembered (the name test serves any further ones).
void rememberAcceptedClass(const void* argument);
