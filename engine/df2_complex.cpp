// Placeholder complex kernels until the complex arithmetic lands.
#include "df2.h"
#include "filter_error.h"

namespace {
[[noreturn]] void unsupported() { throw filterError("Complex data is not supported yet."); }
}  // namespace

void df2(cnumber*, cnumber*, const cnumber*, const cnumber*, const cnumber*, int32_t, int32_t,
         int32_t, int32_t) {
    unsupported();
}
void df2(cnumber*, cnumber*, const cnumber*, const cnumber*, const number*, int32_t, int32_t,
         int32_t, int32_t) {
    unsupported();
}
void df2(cnumber*, cnumber*, const number*, const number*, const cnumber*, int32_t, int32_t,
         int32_t, int32_t) {
    unsupported();
}
void df2(cnumber*, cnumber*, const number*, const number*, const number*, int32_t, int32_t,
         int32_t, int32_t) {
    unsupported();
}
