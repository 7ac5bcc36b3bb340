/*
 * Looks up a role's names by index and a quantizer by id, the latter failing with an error that
 * begins with the caller's wording.
 */
#include "role_quantizers.h"

#include "filter_error.h"

namespace {

// In the order of sectionRole: index 4, productRole, gives QPROD.
constexpr const char* argumentNames[sectionRoleCount] = {"QCOEF", "QAUX1", "QAUX2",
                                                         "QMULT", "QPROD", "QSUM"};
constexpr const char* descriptions[sectionRoleCount] = {
    "coefficient", "first auxiliary", "second auxiliary", "multiplicand", "product", "sum"};

} // namespace

const char* roleArgumentName(int role) {
    return argumentNames[role];
}

const char* roleDescription(int role) {
    return descriptions[role];
}

formatQuantizer& liveQuantizer(quantizerId id, const std::string& what) {
    quantizer* found = findQuantizer(id);
    if (found == nullptr) {
        throw filterError(what + " has been deleted");
    }
    // The pointer cast yields null for another class, which keeps this error apart from a deleted
    // id.
    auto* format = dynamic_cast<formatQuantizer*>(found);
    if (format == nullptr) {
        throw filterError(what + " is not a quantizer of a format");
    }
    return *format;
}
