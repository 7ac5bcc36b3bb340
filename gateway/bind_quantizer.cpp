#include "bind_quantizer.h"

#include <cstring>

#include "accepted_classes.h"
#include "argument_identity.h"
#include "filter_error.h"
#include "object_system.h"

namespace {

// The host classes whose objects wrap a native quantizer.
constexpr const char* quantizerClasses[] = {"quantum.quantizer", "quantum.unitquantizer",
                                            "quantum.cquantizer", "embedded.quantizer",
                                            "ZoriDarazare.Quantizer"};

bool hasQuantizerClassName(const mxArray* argument) {
    const char* name = mxGetClassName(argument);
    for (const char* accepted : quantizerClasses) {
        if (name != nullptr && std::strcmp(name, accepted) == 0) {
            return true;
        }
    }
    return false;
}

// An object of a class accepted by name before is recognised by its class
// alone; any other argument is tested by name, and its class remembered
// when the name is accepted.
bool isQuantizerClass(const mxArray* argument) {
    if (isOfAcceptedClass(argument)) {
        return true;
    }
    if (!hasQuantizerClassName(argument)) {
        return false;
    }
    rememberAcceptedClass(argument);
    return true;
}

quantizer& bindQuantizer(const mxArray* argument) {
    if (!isQuantizerClass(argument)) {
        throw filterError("morvik:quantizer", "This parameter must be a quantizer.");
    }
    // Types live for the whole process once made.
    static const objectConverter& converter = typeConverter(*findObjectType("handle", true));
    quantizer* native = nativeObject(convertToInterfaceObject(converter, argument));
    if (native == nullptr) {
        throw filterError("morvik:invalidQuantizer", "This quantizer object is no longer valid.");
    }
    return *native;
}

} // namespace

void bindQuantizers(const mxArray* const arguments[], int count, quantizer* bound[]) {
    constexpr int mostArguments = 16;
    const void* identities[mostArguments] = {};
    for (int k = 0; k < count; ++k) {
        // Past sixteen arguments there is no slot to keep an identity in, so nullptr stands for
        // unknown and the argument is bound by itself.
        const void* identity = k < mostArguments ? valueIdentity(arguments[k]) : nullptr;
        int earlier = 0;
        // Ends at k when nothing matches. For values A, B, A, k = 2 stops at 0 and reuses
        // bound[0].
        while (earlier < k && (identity == nullptr || identities[earlier] != identity)) {
            ++earlier;
        }
        bound[k] = earlier < k ? bound[earlier] : &bindQuantizer(arguments[k]);
        if (k < mostArguments) {
            identities[k] = identity;
        }
    }
}
