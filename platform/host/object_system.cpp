#include "object_system.h"

#include <map>
#include <string>

#include "object_property.h"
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
    // The registry id: a real double scalar, else no native object.
    double id = 0;
    if (!readScalarProperty(argument, converter.idProperty, id)) {
        return interfaceObject{nullptr};
    }
    return interfaceObject{findQuantizer(id)};
}

quantizer* nativeObject(const interfaceObject& object) {
    return object.native;
}
