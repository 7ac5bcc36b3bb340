#include "object_system.h"

#include <map>
#include <string>

#include "registry.h"

struct objectType {
    objectConverter converter;
};

namespace {

// Every type holds its registry id in the property "id".
constexpr const char* idPropertyName = "id";

// Types live for the whole process once made; lookups hand out stable
// addresses into the map.
std::map<std::string, objectType>& objectTypes() {
    static std::map<std::string, objectType> types;
    return types;
}

// The registry id held by a property value: a real double scalar, else none.
quantizer* quantizerFromProperty(const mxArray* value) {
    if (value == nullptr || !mxIsDouble(value) || mxIsComplex(value) || mxIsSparse(value) ||
        mxGetNumberOfElements(value) != 1) {
        return nullptr;
    }
    return findQuantizer(mxGetScalar(value));
}

} // namespace

const objectType* findObjectType(const char* name, bool create) {
    auto& types = objectTypes();
    auto found = types.find(name);
    if (found != types.end()) {
        return &found->second;
    }
    if (!create) {
        return nullptr;
    }
    return &types.emplace(name, objectType{objectConverter{idPropertyName}}).first->second;
}

const objectConverter& typeConverter(const objectType& type) {
    return type.converter;
}

interfaceObject convertToInterfaceObject(const objectConverter& converter,
                                         const mxArray* argument) {
    mxArray* value = mxGetProperty(argument, 0, converter.idProperty);
    quantizer* native = quantizerFromProperty(value);
    if (value != nullptr) {
        mxDestroyArray(value);
    }
    return interfaceObject{native};
}

quantizer* nativeObject(const interfaceObject& object) {
    return object.native;
}
