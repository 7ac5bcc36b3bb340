#include "bridge_commands.h"

#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "bridge_error.h"
#include "code_arrays.h"
#include "constructor_settings.h"
#include "format_codes.h"
#include "format_quantizer.h"
#include "host_arguments.h"
#include "quantize_array.h"
#include "quantizer_settings.h"
#include "registry.h"

namespace {

// The accessors below exist on the quantizers that the classes create.
formatQuantizer& formatQuantizerArgument(const mxArray* arg) {
    // A pointer cast gives nullptr on a type mismatch, where a reference cast would throw
    // std::bad_cast and surface as an internal failure. An unknown id has already been refused by
    // quantizerArgument.
    auto* object = dynamic_cast<formatQuantizer*>(&quantizerArgument(arg));
    if (object == nullptr)
        throw bridgeError("quantum:invalidQuantizer", "this id names no quantizer of a class");
    return *object;
}

// Copies the elements whatever the shape, so a row and a column give the same format and an empty
// matrix gives an empty vector. The number of elements is not checked here.
std::vector<double> formatArgument(const mxArray* arg) {
    if (!mxIsDouble(arg) || mxIsComplex(arg) || mxIsSparse(arg))
        throw bridgeError("quantum:badSetting", "a format must be a real double vector");
    const double* data = mxGetPr(arg);
    return std::vector<double>(data, data + mxGetNumberOfElements(arg));
}

// Settings as Octave passes them (mode, round mode, overflow mode, format)
// and the unit flag: a new native quantizer. Refusals leave nothing behind.
std::unique_ptr<formatQuantizer> makeQuantizer(const mxArray* args[], bool unit) {
    // args must point at the mode, with the other three right behind it. C++ leaves the order of
    // these reads open, so with several bad arguments it is not fixed which one the error names.
    const quantizerSettings settings = makeQuantizerSettings(
        stringArgument(args[0], "the mode"), stringArgument(args[1], "the round mode"),
        stringArgument(args[2], "the overflow mode"), formatArgument(args[3]));
    return std::make_unique<formatQuantizer>(settings, unit);
}

void create(mxArray* results[], const mxArray* args[]) {
    const bool unit = flagArgument(args[4], "the unit flag");
    // The id goes out as a double because scalarArgument accepts no other type when a later
    // command hands it back.
    const quantizerId id = registerQuantizer(makeQuantizer(args, unit));
    results[0] = doubleScalar(static_cast<double>(id));
}

// A constructor call in one round trip: the object under construction and a
// cell array of the settings as the caller gave them. The new native
// quantizer's id, or 0 when the object is of a class the bridge does not
// know (a subclass may be a unit variant), the settings are in a form left
// to the class's parser, or the native side refuses them: the class then
// reads them itself and calls create, which says what is wrong. An object
// that still holds a live quantizer is refused, since that one would be
// lost.
quantizerId createdFromCall(const mxArray* object, const mxArray* given) {
    if (findQuantizer(idArgument(object)) != nullptr)
        throw bridgeError("quantum:badArgument",
                          "'new' takes an object under construction, not one that holds a live "
                          "quantizer");
    const char* className = mxGetClassName(object);
    if (className == nullptr || !mxIsCell(given))
        return 0;
    const bool unit = std::strcmp(className, "quantum.unitquantizer") == 0;
    if (!unit && std::strcmp(className, "quantum.quantizer") != 0)
        return 0;
    const std::size_t count = mxGetNumberOfElements(given);
    std::vector<const mxArray*> args(count);
    for (std::size_t k = 0; k < count; ++k)
        args[k] = mxGetCell(given, k);
    const std::optional<constructorSettings> read = plainConstructorSettings(args.data(), count);
    if (!read)
        return 0;
    quantizerSettings settings;
    try {
        settings =
            makeQuantizerSettings(read->mode, read->roundMode, read->overflowMode, read->format);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    return registerQuantizer(std::make_unique<formatQuantizer>(settings, unit));
}

// The id goes straight into the object's property "id", as the class would
// store it: the object is a handle, so that every reference to it, the
// argument here among them, sees the one object under construction. True
// when the object holds a new quantizer.
void createFromCall(mxArray* results[], const mxArray* args[]) {
    const quantizerId id = createdFromCall(args[0], args[1]);
    if (id != 0) {
        mxArray* value = doubleScalar(static_cast<double>(id));
        mxSetProperty(const_cast<mxArray*>(args[0]), 0, "id", value);
        mxDestroyArray(value);
    }
    results[0] = mxCreateLogicalScalar(id != 0);
}

// New settings for the quantizer behind an id: a new native object in its
// place under the same id, so that every handle to it sees the change. The
// settings are checked before anything changes; counts and the range log
// start afresh.
void reconfigure(mxArray*[], const mxArray* args[]) {
    const formatQuantizer& old = formatQuantizerArgument(args[0]);
    std::unique_ptr<formatQuantizer> replacement = makeQuantizer(args + 1, old.isUnitVariant());
    if (!replaceQuantizer(idArgument(args[0]), std::move(replacement)))
        throw bridgeError("quantum:invalidQuantizer", "this quantizer object is no longer valid");
}

void destroy(mxArray*[], const mxArray* args[]) {
    destroyQuantizer(idArgument(args[0]));
}

void exists(mxArray* results[], const mxArray* args[]) {
    results[0] = mxCreateLogicalScalar(findQuantizer(idArgument(args[0])) != nullptr);
}

void count(mxArray* results[], const mxArray*[]) {
    results[0] = doubleScalar(static_cast<double>(liveQuantizerCount()));
}

// Any registered quantizer will do, not just a formatQuantizer, since quantizeArray takes the base
// class.
void quantize(mxArray* results[], const mxArray* args[]) {
    results[0] = quantizeArray(quantizerArgument(args[0]), args[1]);
}

void reset(mxArray*[], const mxArray* args[]) {
    formatQuantizerArgument(args[0]).reset();
}

void mode(mxArray* results[], const mxArray* args[]) {
    results[0] = stringResult(formatQuantizerArgument(args[0]).modeName());
}

void roundModeOf(mxArray* results[], const mxArray* args[]) {
    results[0] = stringResult(formatQuantizerArgument(args[0]).roundModeName());
}

void overflowModeOf(mxArray* results[], const mxArray* args[]) {
    results[0] = stringResult(formatQuantizerArgument(args[0]).overflowModeName());
}

// [wordlength fractionlength] for fixed and ufixed, [wordlength
// exponentlength] for the float modes, empty for none.
void format(mxArray* results[], const mxArray* args[]) {
    const formatQuantizer& q = formatQuantizerArgument(args[0]);
    switch (q.settings().mode) {
    case quantizerMode::none:
        results[0] = mxCreateDoubleMatrix(0, 0, mxREAL);
        return;
    case quantizerMode::fixedPoint:
    case quantizerMode::unsignedFixedPoint: {
        // The casts are needed because braces refuse an implicit conversion of a non-constant
        // integer to double. A 16-bit fixed format with 15 fraction bits gives [16 15].
        const double values[] = {double(q.wordLength), double(q.fractionLength())};
        results[0] = doubleRow(values, 2);
        return;
    }
    default: {
        const double values[] = {double(q.wordLength), double(q.exponentLength())};
        results[0] = doubleRow(values, 2);
        return;
    }
    }
}

void wordLength(mxArray* results[], const mxArray* args[]) {
    results[0] = doubleScalar(formatQuantizerArgument(args[0]).wordLength);
}

void fractionLength(mxArray* results[], const mxArray* args[]) {
    results[0] = doubleScalar(double(formatQuantizerArgument(args[0]).fractionLength()));
}

void exponentLength(mxArray* results[], const mxArray* args[]) {
    results[0] = doubleScalar(formatQuantizerArgument(args[0]).exponentLength());
}

void eps(mxArray* results[], const mxArray* args[]) {
    results[0] = doubleScalar(formatQuantizerArgument(args[0]).eps.todouble());
}

void range(mxArray* results[], const mxArray* args[]) {
    const formatQuantizer& q = formatQuantizerArgument(args[0]);
    // A double carries 53 significant bits, so a bound that needs more comes out rounded.
    const double values[] = {q.lowest().todouble(), q.highest().todouble()};
    results[0] = doubleRow(values, 2);
}

void realmax(mxArray* results[], const mxArray* args[]) {
    results[0] = doubleScalar(formatQuantizerArgument(args[0]).realmax().todouble());
}

void realmin(mxArray* results[], const mxArray* args[]) {
    results[0] = doubleScalar(formatQuantizerArgument(args[0]).realmin().todouble());
}

void overflows(mxArray* results[], const mxArray* args[]) {
    results[0] = doubleScalar(formatQuantizerArgument(args[0]).overflowCount());
}

void underflows(mxArray* results[], const mxArray* args[]) {
    results[0] = doubleScalar(double(formatQuantizerArgument(args[0]).underflowCount()));
}

void operations(mxArray* results[], const mxArray* args[]) {
    results[0] = doubleScalar(double(formatQuantizerArgument(args[0]).operationCount()));
}

// The range log: the largest and the smallest value presented to quantize,
// rounded to the nearest double (-Inf and +Inf while it is empty).
void largestLogged(mxArray* results[], const mxArray* args[]) {
    results[0] = doubleScalar(formatQuantizerArgument(args[0]).largestLogged().todouble());
}

void smallestLogged(mxArray* results[], const mxArray* args[]) {
    results[0] = doubleScalar(formatQuantizerArgument(args[0]).smallestLogged().todouble());
}

// The codes of a quantizer's format; 'none' has none.
formatCodes codesArgument(const mxArray* arg) {
    try {
        // The codes are built from the settings alone, so converting values does not touch the
        // quantizer's counts or range log.
        return formatCodes(formatQuantizerArgument(arg).settings());
    } catch (const std::invalid_argument& e) {
        // Without this translation the entry point would report quantum:badSetting, although the
        // command was given no setting. The bridgeError for a bad id is a std::runtime_error and
        // passes this handler by.
        throw bridgeError("quantum:noCodes", e.what());
    }
}

void num2int(mxArray* results[], const mxArray* args[]) {
    formatCodes codes = codesArgument(args[0]);
    results[0] = integerCodes(codes, args[1]);
}

void int2num(mxArray* results[], const mxArray* args[]) {
    formatCodes codes = codesArgument(args[0]);
    results[0] = valuesOfIntegerCodes(codes, args[1]);
}

void num2hex(mxArray* results[], const mxArray* args[]) {
    formatCodes codes = codesArgument(args[0]);
    results[0] = digitCodes(codes, args[1], 4);
}

void hex2num(mxArray* results[], const mxArray* args[]) {
    formatCodes codes = codesArgument(args[0]);
    results[0] = valuesOfDigitCodes(codes, args[1], 4);
}

void num2bin(mxArray* results[], const mxArray* args[]) {
    formatCodes codes = codesArgument(args[0]);
    results[0] = digitCodes(codes, args[1], 1);
}

void bin2num(mxArray* results[], const mxArray* args[]) {
    formatCodes codes = codesArgument(args[0]);
    results[0] = valuesOfDigitCodes(codes, args[1], 1);
}

const bridgeCommand commands[] = {
    {"create", 5, 1, create},
    {"new", 2, 1, createFromCall},
    {"destroy", 1, 0, destroy},
    {"exists", 1, 1, exists},
    {"count", 0, 1, count},
    {"quantize", 2, 1, quantize},
    {"reset", 1, 0, reset},
    {"mode", 1, 1, mode},
    {"roundmode", 1, 1, roundModeOf},
    {"overflowmode", 1, 1, overflowModeOf},
    {"format", 1, 1, format},
    {"wordlength", 1, 1, wordLength},
    {"fractionlength", 1, 1, fractionLength},
    {"exponentlength", 1, 1, exponentLength},
    {"eps", 1, 1, eps},
    {"range", 1, 1, range},
    {"realmax", 1, 1, realmax},
    {"realmin", 1, 1, realmin},
    {"noverflows", 1, 1, overflows},
    {"nunderflows", 1, 1, underflows},
    {"noperations", 1, 1, operations},
    {"maxlog", 1, 1, largestLogged},
    {"minlog", 1, 1, smallestLogged},
    {"reconfigure", 5, 0, reconfigure},
    {"num2int", 2, 1, num2int},
    {"int2num", 2, 1, int2num},
    {"num2hex", 2, 1, num2hex},
    {"hex2num", 2, 1, hex2num},
    {"num2bin", 2, 1, num2bin},
    {"bin2num", 2, 1, bin2num},
};

} // namespace

// Compares whole names, case included, and returns a pointer into the static table, which stays
// valid while the module is loaded. On nullptr the caller refuses the name.
const bridgeCommand* findCommand(const std::string& name) {
    for (const bridgeCommand& command : commands)
        if (name == command.name)
            return &command;
    return nullptr;
}
