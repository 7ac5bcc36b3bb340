#include "accepted_classes.h"

#include <octave/oct.h>

#include <octave/cdef-class.h>
#include <octave/mxarray.h>
#include <octave/ov-classdef.h>

namespace {

// A handful covers the accepted names; more than that is left to the name
// test rather than grown without bound.
constexpr int mostRemembered = 8;

// Each remembered class is held, so that while it is remembered its address
// cannot be reused for another class (after clear classes, say). Made on
// first use and never destroyed: Octave may tear its classes down while the
// process exits, after this module's static destructors would have run.
struct rememberedClasses {
    octave::cdef_class classes[mostRemembered];
    int count = 0;
};

rememberedClasses& remembered() {
    static auto* classes = new rememberedClasses();
    return *classes;
}

// The class object of argument's value, or nullptr when the value is not a
// classdef object.
const octave::cdef_object_rep* classOf(const void* argument, octave::cdef_class* held) {
    const octave_value value = static_cast<const mxArray*>(argument)->as_octave_value();
    if (!value.is_classdef_object()) {
        return nullptr;
    }
    const octave_classdef* object = value.classdef_object_value();
    if (object == nullptr) {
        return nullptr;
    }
    const octave::cdef_class cls = object->get_object().get_class();
    if (held != nullptr) {
        *held = cls;
    }
    return static_cast<const octave::cdef_object&>(cls).get_rep();
}

} // namespace

bool isOfAcceptedClass(const void* argument) {
    const rememberedClasses& known = remembered();
    if (known.count == 0) {
        return false;
    }
    const octave::cdef_object_rep* cls = classOf(argument, nullptr);
    if (cls == nullptr) {
        return false;
    }
    for (int k = 0; k < known.count; ++k) {
        if (static_cast<const octave::cdef_object&>(known.classes[k]).get_rep() == cls) {
            return true;
        }
    }
    return false;
}

void rememberAcceptedClass(const void* argument) {
    rememberedClasses& known = remembered();
    if (known.count == mostRemembered || isOfAcceptedClass(argument)) {
        return;
    }
    octave::cdef_class held;
    if (classOf(argument, &held) != nullptr) {
        known.classes[known.count++] = held;
    }
}
