#include "host_results.h"

#include <quit.h>

#include <new>

namespace {

// The array that create makes; Octave's error on an allocation that fails
// (the only error it raises there) as std::bad_alloc.
template <typename Create> mxArray* allocated(Create create) {
    try {
        return create();
    } catch (const octave::execution_exception&) {
        throw std::bad_alloc();
    }
}

} // namespace

mxArray* numericResult(mwSize ndims, const mwSize* dims, mxClassID type, mxComplexity complexity) {
    return allocated([&] { return mxCreateNumericArray(ndims, dims, type, complexity); });
}

mxArray* charResult(mwSize rows, mwSize columns) {
    const mwSize dims[] = {rows, columns};
    return allocated([&] { return mxCreateCharArray(2, dims); });
}
