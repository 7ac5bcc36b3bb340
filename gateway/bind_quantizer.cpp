#include "bind_quantizer.h"

#include <memory>

#include "filter_error.h"
#include "object_system.h"

namespace {

// The host classes whose objects wrap a native quantizer, in the order tested.
constexpr const char* quantizerClasses[] = {"ZoriDarazare.Quantizer", "embedded.quantizer",
                                            "quantum.quantizer", "quantum.cquantizer",
                                            "quantum.unitquantizer"};

bool isQuantizerClass(const mxArray* argument) {
    for (const char* name : quantizerClasses) {
        if (mxIsClass(argument, name)) {
            return true;
        }
    }
    return false;
}

struct interfaceObjectRelease {
    void operator()(interfaceObject* object) const { releaseInterfaceObject(object); }
};

} // namespace

quantizer& bindQuantizer(const mxArray* argument) {
    if (!isQuantizerClass(argument)) {
        throw filterError("morvik:quantizer", "This parameter must be a quantizer.");
    }
    const objectType* handleType = findObjectType("handle", true);
    const objectConverter& converter = typeConverter(*handleType);
    const std::unique_ptr<interfaceObject, interfaceObjectRelease> object(
        convertToInterfaceObject(converter, argument));
    quantizer* native = nativeObject(*object);
    if (native == nullptr) {
        throw filterError("morvik:invalidQuantizer", "This quantizer object is no longer valid.");
    }
    return *native;
}
