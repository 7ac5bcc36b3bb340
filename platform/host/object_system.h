// The host object system: how the module reaches the native object behind a
// host object. A host array is turned into an interface object by the
// converter of an object type; the interface object names the native object
// it wraps. Native quantizers are found through the registry by the id that
// the host object holds, so no value from the host ever becomes a pointer.
#pragma once

#include "host_interface.h"
#include "quantizer.h"

// Turns host arrays into interface objects by reading the registry id that
// the host object keeps in a property.
struct objectConverter {
    const char* idProperty;
};

// A named type of the object system.
struct objectType;

// A host object seen by the object system: the native object it wraps, or
// none when the host object names no live native object.
struct interfaceObject {
    quantizer* native;
};

// The type called name; with create true it is made on its first lookup,
// otherwise a missing type gives nullptr.
const objectType* findObjectType(const char* name, bool create);

// The converter of a type.
const objectConverter& typeConverter(const objectType& type);

// The interface object for argument: reads the converter's property of
// argument and looks its value up in the registry; a missing or malformed
// property, or an id the registry does not know, gives an interface object
// without a native object.
interfaceObject convertToInterfaceObject(const objectConverter& converter, const mxArray* argument);

// The native object that object wraps, or nullptr.
quantizer* nativeObject(const interfaceObject& object);
