/*
 * Each reader tests class and shape before it uses the data, and reports a misfit as
 * quantum:badArgument. quantizerArgument takes the id from idArgument to the registry and reports
 * one unknown there under an identifier of its own. The functions at the end wrap C++ values in
 * new Octave arrays.
 */
#include "host_arguments.h"

#include <cstdio>

#include "bridge_error.h"
#include "registry.h"

namespace {

bridgeError badArgument(const char* what, const char* expected) {
    return bridgeError("quantum:badArgument", std::string(what) + " must be " + expected);
}

bool isRealScalar(const mxArray* arg) {
    return !mxIsComplex(arg) && !mxIsSparse(arg) && mxGetNumberOfElements(arg) == 1;
}

std::string idText(double id) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", id);
    return text;
}

} // namespace

std::string stringArgument(const mxArray* arg, const char* what) {
    // Only more than one row is refused, so a 0-by-0 char passes as the empty string.
    if (!mxIsChar(arg) || mxGetNumberOfDimensions(arg) != 2 || mxGetM(arg) > 1)
        throw badArgument(what, "a character row vector");
    char* text = mxArrayToString(arg);
    if (text == nullptr)
        throw badArgument(what, "a character row vector");
    std::string result(text);
    mxFree(text);
    return result;
}

double scalarArgument(const mxArray* arg, const char* what) {
    if (!mxIsDouble(arg) || !isRealScalar(arg))
        throw badArgument(what, "a real double scalar");
    return mxGetScalar(arg);
}

bool flagArgument(const mxArray* arg, const char* what) {
    if (!(mxIsLogical(arg) || mxIsNumeric(arg)) || !isRealScalar(arg))
        throw badArgument(what, "a logical scalar");
    // NaN differs from 0 and therefore counts as true.
    return mxGetScalar(arg) != 0;
}

double idArgument(const mxArray* arg) {
    if (mxIsDouble(arg))
        return scalarArgument(arg, "a quantizer id");
    // One object (not an array of them) with a property "id"; Octave gives
    // no property of any other value.
    mxArray* held = mxGetNumberOfElements(arg) == 1 ? mxGetProperty(arg, 0, "id") : nullptr;
    if (held == nullptr)
        throw badArgument("a quantizer id", "a real double scalar");
    // mxGetProperty hands over an array that has to be destroyed here. The id is therefore copied
    // out first, and the error for an unusable one waits until after mxDestroyArray, since
    // throwing earlier would skip it.
    const bool usable = mxIsDouble(held) && isRealScalar(held);
    const double id = usable ? mxGetScalar(held) : 0.0;
    mxDestroyArray(held);
    if (!usable)
        throw badArgument("a quantizer's id", "a real double scalar");
    return id;
}

quantizer& quantizerArgument(const mxArray* arg) {
    const double id = idArgument(arg);
    quantizer* object = findQuantizer(id);
    if (object == nullptr)
        throw bridgeError("quantum:invalidQuantizer",
                          "this quantizer object is no longer valid (no quantizer has id " +
                              idText(id) + ")");
    return *object;
}

mxArray* doubleScalar(double value) {
    return mxCreateDoubleScalar(value);
}

// A count of 0 gives a 1-by-0 row and leaves values unread.
mxArray* doubleRow(const double* values, std::size_t count) {
    mxArray* row = mxCreateDoubleMatrix(1, count, mxREAL);
    double* data = mxGetPr(row);
    for (std::size_t i = 0; i < count; ++i)
        data[i] = values[i];
    return row;
}

mxArray* stringResult(const std::string& text) {
    return mxCreateString(text.c_str());
}
