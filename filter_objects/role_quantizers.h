// The quantizers of a filter object, held as registry ids and checked on
// every call, so that a quantizer deleted since the object was built is
// refused with a message that names it, and one given new settings is used
// with them. A pointer found by a lookup is kept only while the registry
// has destroyed or replaced no quantizer since (see liveQuantizersOf).
#pragma once

#include <string>

#include "format_quantizer.h"
#include "quantizer_roles.h"
#include "registry.h"

// The six roles of a section, in the order of morvik's arguments 5 to 10.
constexpr int sectionRoleCount = 6;
enum sectionRole : int {
    coefficientRole,
    aux1Role,
    aux2Role,
    multiplicandRole,
    productRole,
    sumRole
};

// "QCOEF", "QAUX1", ...: the names of the constructor's arguments.
const char* roleArgumentName(int role);
// "coefficient", "first auxiliary", ...: what each role does.
const char* roleDescription(int role);

// The live quantizer behind id. Throws filterError("<what> has been
// deleted") when the id names no live quantizer, and one that says so when
// it names a quantizer without a format's counts and range log.
formatQuantizer& liveQuantizer(quantizerId id, const std::string& what);

// The same, the message's subject made by what() only when there is an
// error (every call looks its quantizers up).
template <typename What> formatQuantizer& liveQuantizerNamedBy(quantizerId id, What what) {
    auto* format = dynamic_cast<formatQuantizer*>(findQuantizer(id));
    return format != nullptr ? *format : liveQuantizer(id, what());
}
