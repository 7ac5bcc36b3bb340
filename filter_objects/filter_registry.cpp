#include "filter_registry.h"

#include <cmath>
#include <map>

namespace {

// Made on first use and never destroyed: Octave may delete its objects
// while the process exits, after static destructors would have run.
std::map<filterObjectId, std::unique_ptr<filterCascade>>& liveObjects() {
    static auto* objects = new std::map<filterObjectId, std::unique_ptr<filterCascade>>();
    return *objects;
}

filterObjectId lastIssuedId = 0;

// Ids travel as doubles, exact for every whole number up to 2^53.
bool toId(double value, filterObjectId& id) {
    if (!std::isfinite(value) || value < 1.0 || value > 9007199254740992.0 ||
        value != std::floor(value)) {
        return false;
    }
    id = static_cast<filterObjectId>(value);
    return true;
}

} // namespace

filterObjectId registerFilterObject(std::unique_ptr<filterCascade> object) {
    const filterObjectId id = ++lastIssuedId;
    liveObjects().emplace(id, std::move(object));
    return id;
}

filterCascade* findFilterObject(double id) {
    filterObjectId whole = 0;
    if (!toId(id, whole)) {
        return nullptr;
    }
    const auto found = liveObjects().find(whole);
    return found == liveObjects().end() ? nullptr : found->second.get();
}

bool destroyFilterObject(double id) {
    filterObjectId whole = 0;
    if (!toId(id, whole)) {
        return false;
    }
    auto& objects = liveObjects();
    const auto found = objects.find(whole);
    if (found == objects.end()) {
        return false;
    }
    // Unlinked first, then destroyed.
    std::unique_ptr<filterCascade> object = std::move(found->second);
    objects.erase(found);
    return true;
}

std::size_t liveFilterObjectCount() {
    return liveObjects().size();
}
