#include "registry.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

namespace {

// Made on first use, whatever the order of static construction, and never
// destroyed: Octave may delete its objects while the process exits, after
// this library's static destructors would have run.
std::map<quantizerId, std::unique_ptr<quantizer>>& liveObjects() {
    static auto* objects = new std::map<quantizerId, std::unique_ptr<quantizer>>();
    return *objects;
}

quantizerId& lastIssuedId() {
    static quantizerId id = 0;
    return id;
}

std::uint64_t& removals() {
    static std::uint64_t count = 0;
    return count;
}

// Ids travel through Octave as doubles, which hold every whole number up to
// 2^53 exactly; anything else cannot be an id this registry issued.
constexpr double largestExactId = 9007199254740992.0; // 2^53

bool toId(double value, quantizerId& id) {
    if (!std::isfinite(value) || value < 1.0 || value > largestExactId ||
        value != std::floor(value)) {
        return false;
    }
    id = static_cast<quantizerId>(value);
    return true;
}

} // namespace

quantizerId registerQuantizer(std::unique_ptr<quantizer> object) {
    if (!object) {
        throw std::invalid_argument("registerQuantizer: no quantizer object to register");
    }
    const quantizerId id = ++lastIssuedId();
    liveObjects().emplace(id, std::move(object));
    return id;
}

quantizer* findQuantizer(quantizerId id) {
    const auto& objects = liveObjects();
    const auto found = objects.find(id);
    return found == objects.end() ? nullptr : found->second.get();
}

quantizer* findQuantizer(double id) {
    quantizerId whole = 0;
    return toId(id, whole) ? findQuantizer(whole) : nullptr;
}

bool replaceQuantizer(quantizerId id, std::unique_ptr<quantizer> object) {
    if (!object) {
        throw std::invalid_argument("replaceQuantizer: no quantizer object to register");
    }
    auto& objects = liveObjects();
    const auto found = objects.find(id);
    if (found == objects.end()) {
        return false;
    }
    // Swap first, then destroy: the old object's destructor runs after the
    // entry already names its successor.
    std::unique_ptr<quantizer> old = std::move(found->second);
    found->second = std::move(object);
    ++removals();
    return true;
}

bool replaceQuantizer(double id, std::unique_ptr<quantizer> object) {
    quantizerId whole = 0;
    return toId(id, whole) && replaceQuantizer(whole, std::move(object));
}

bool destroyQuantizer(quantizerId id) {
    auto& objects = liveObjects();
    const auto found = objects.find(id);
    if (found == objects.end()) {
        return false;
    }
    // Unlink first, then destroy: a destructor never sees its own entry.
    std::unique_ptr<quantizer> object = std::move(found->second);
    objects.erase(found);
    ++removals();
    return true;
}

bool destroyQuantizer(double id) {
    quantizerId whole = 0;
    return toId(id, whole) && destroyQuantizer(whole);
}

std::uint64_t quantizerRemovals() {
    return removals();
}

std::size_t liveQuantizerCount() {
    return liveObjects().size();
}
