#include "object_property.h"

#include <octave/oct.h>

#include <octave/cdef-class.h>
#include <octave/mxarray.h>
#include <octave/ov-classdef.h>

namespace {

// The property values of a scalar object. Octave's own reader copies the
// value into a one-element cell on its way out (an allocation per read);
// the values are a member that Octave keeps protected, reached here by the
// member pointer that a derived class may form.
struct propertyValues : octave::cdef_object_scalar {
    static constexpr octave_scalar_map octave::cdef_object_scalar::*member() {
        return &propertyValues::m_map;
    }
};

// The stored value of property name of a handle object (every handle object
// is a scalar one; a type test by dynamic_cast would cost as much as the
// read), or an undefined value for any other object, or when the object
// holds no such value (a dependent property, say): then Octave's own reader
// is asked.
octave_value storedValue(const octave_classdef& classdef, const char* name) {
    const octave::cdef_object object = classdef.get_object();
    if (!object.is_handle_object()) {
        return octave_value();
    }
    const auto* scalar = static_cast<const octave::cdef_object_scalar*>(object.get_rep());
    return (scalar->*propertyValues::member()).getfield(name);
}

} // namespace

bool readScalarProperty(const void* argument, const char* name, double& value) {
    const octave_value object = static_cast<const mxArray*>(argument)->as_octave_value();
    if (!object.is_classdef_object()) {
        return false;
    }
    const octave_classdef* classdef = object.classdef_object_value();
    if (classdef == nullptr) {
        return false;
    }
    octave_value property = storedValue(*classdef, name);
    if (!property.is_defined()) {
        property = classdef->get_property(0, name);
    }
    if (!property.is_defined() || !property.is_double_type() || property.iscomplex() ||
        property.issparse() || property.numel() != 1) {
        return false;
    }
    value = property.double_value();
    return true;
}
