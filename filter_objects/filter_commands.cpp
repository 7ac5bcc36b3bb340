/*
 * Carries out the commands that a MATLAB caller gives by name: building filter objects, filtering,
 * and reading or setting their states and records. findFilterCommand finds a handler in the table
 * at the end, while filterShortCall skips the table; both routes to filtering meet in filterCall.
 * Handlers share one signature and find their object by its numeric id on each call, so lasting
 * state lives in the registered cascades. They index args without checking how many there are, so
 * the caller must hold to the counts in the table. Bad input is reported by throwing filterError.
 */
#include "filter_commands.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "filter_error.h"
#include "filter_registry.h"
#include "format_quantizer.h"
#include "host_conversion.h"
#include "number_codes.h"

namespace {

// ---- Arguments

double scalarArgument(const mxArray* arg, const char* what) {
    // mxGetScalar would quietly take the first real element of a larger or complex array, so those
    // are refused beforehand.
    if (!mxIsDouble(arg) || mxIsComplex(arg) || mxIsSparse(arg) ||
        mxGetNumberOfElements(arg) != 1) {
        throw filterError(std::string(what) + " must be a real double scalar");
    }
    return mxGetScalar(arg);
}

std::string stringArgument(const mxArray* arg, const char* what) {
    if (!mxIsChar(arg)) {
        throw filterError(std::string(what) + " must be a string");
    }
    char* text = mxArrayToString(arg);
    const std::string value(text);
    mxFree(text);
    return value;
}

bool isFullDouble(const mxArray* arg) {
    return mxIsDouble(arg) && !mxIsSparse(arg);
}

// Returns a reference to the registered object itself, so handlers change it in place. The
// reference must not be kept beyond the command, since a later destroy ends the object.
filterCascade& objectArgument(const mxArray* arg) {
    filterCascade* object = findFilterObject(scalarArgument(arg, "a filter object id"));
    if (object == nullptr) {
        throw filterError("this filter object is no longer valid");
    }
    return *object;
}

// A section number k of the object, 1-based, up to last.
std::size_t indexArgument(const mxArray* arg, std::size_t last) {
    const double k = scalarArgument(arg, "a section number");
    // Written as a negated conjunction so that NaN, for which every comparison is false, is
    // refused too. With last = 3, the argument 3 gives index 2, while 0, 2.5 and 4 throw; with
    // last = 0 nothing passes.
    if (!(k >= 1 && k <= static_cast<double>(last) && k == std::floor(k))) {
        throw filterError("no section " + std::to_string(k));
    }
    return static_cast<std::size_t>(k) - 1;
}

quantizerId quantizerIdArgument(const mxArray* arg, const char* what) {
    const double id = scalarArgument(arg, what);
    // The double is looked up as it came and cast only once it names a live quantizer, because
    // casting a double that an integer type cannot hold is undefined.
    if (findQuantizer(id) == nullptr) {
        throw filterError(std::string(what) + " is no longer valid");
    }
    return static_cast<quantizerId>(id);
}

int32_t countOf(std::size_t count, const char* what) {
    // The kernels count in int32_t. A count of 2147483648 throws here instead of turning into a
    // negative number.
    if (count > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        throw filterError(std::string(what) + " is too large");
    }
    return static_cast<int32_t>(count);
}

// ---- Values out

void requireExactDoubles(const numberArray& values, const std::string& what) {
    // Converting to double would round silently, so a caller who asked for exact values gets an
    // error naming the first element that does not fit, counted from 1.
    for (int32_t k = 0; k < values.count(); ++k) {
        if (!isExactDouble(values[k])) {
            throw filterError(what + " are not all doubles (element " + std::to_string(k + 1) +
                              " needs more bits): ask for their codes");
        }
    }
}

void requireExactDoubles(const cnumberArray& values, const std::string& what) {
    // One part that needs more than a double is enough to refuse the element.
    for (int32_t k = 0; k < values.count(); ++k) {
        if (!isExactDouble(values[k].re) || !isExactDouble(values[k].im)) {
            throw filterError(what + " are not all doubles (element " + std::to_string(k + 1) +
                              " needs more bits): ask for their codes");
        }
    }
}

formatCodes codesOf(quantizerId id, const std::string& what) {
    return formatCodes(liveQuantizer(id, what).settings());
}

// Values as doubles, or as codes of the format of quantizer `format`.
mxArray* valuesOut(signalValues& values, const std::string& kind, quantizerId format, int ndims,
                   const mwSize* dims, const std::string& what) {
    // Values already in doubles go out without a detour through numbers. The complex flag is read
    // before the hand-over, because values may no longer describe the data after it.
    if (kind.empty() && values.inDoubles) {
        const bool complex = values.isComplex;
        mxArray* result = handOverDoubles(values);
        return complex ? keptComplex(result) : result;
    }
    holdAsNumbers(values);
    if (kind.empty()) {
        return values.isComplex ? hostArrayFromCnumbers(values.complex, ndims, dims)
                                : hostArrayFromNumbers(values.real, ndims, dims);
    }
    const codeKind codes = codeKindNamed(kind);
    // The format matters only for codes, so a request for doubles never looks this quantizer up
    // and cannot fail because it is gone.
    formatCodes formatOfValues = codesOf(format, "the quantizer of their format");
    if (!values.isComplex) {
        return codesOfValues(formatOfValues, values.real, codes, ndims, dims, what);
    }
    // A code stands for one real value: complex values give the codes of
    // their real parts and of their imaginary parts, in a 1-by-2 cell.
    mxArray* parts = mxCreateCellMatrix(1, 2);
    // The code conversion takes a real array, so each part is first copied into one of its own.
    // Pass 0 fills the first cell with the real parts, pass 1 the second with the imaginary parts.
    for (int part = 0; part < 2; ++part) {
        numberArray values1(values.complex.count());
        for (int32_t k = 0; k < values1.count(); ++k) {
            values1[k] = part == 0 ? values.complex[k].re : values.complex[k].im;
        }
        mxSetCell(parts, part,
                  codesOfValues(formatOfValues, values1, codes, ndims, dims,
                                what + (part == 0 ? " (real parts)" : " (imaginary parts)")));
    }
    return parts;
}

// ---- Commands

void create(int, mxArray* results[], const mxArray*[]) {
    // The registry takes ownership of the new cascade and the caller gets only its id. The cascade
    // has no sections yet, and filterCall refuses it until one is added.
    const filterObjectId id = registerFilterObject(std::make_unique<filterCascade>());
    results[0] = mxCreateDoubleScalar(static_cast<double>(id));
}

void destroy(int, mxArray*[], const mxArray* args[]) {
    destroyFilterObject(scalarArgument(args[0], "a filter object id"));
}

// An id that names nothing gives false, but an argument that is not a real double scalar still
// throws.
void exists(int, mxArray* results[], const mxArray* args[]) {
    results[0] = mxCreateLogicalScalar(
        findFilterObject(scalarArgument(args[0], "a filter object id")) != nullptr);
}

void count(int, mxArray* results[], const mxArray*[]) {
    results[0] = mxCreateDoubleScalar(static_cast<double>(liveFilterObjectCount()));
}

// A null pointer tells makeSection that the coefficients are real.
const double* imaginaryPart(const mxArray* arg) {
    return isComplexHostArray(arg) ? mxGetPi(arg) : nullptr;
}

// All arguments are checked and the section is built before the cascade is touched, so a refused
// call leaves the object as it was.
void addSection(int, mxArray*[], const mxArray* args[]) {
    filterCascade& cascade = objectArgument(args[0]);
    const mxArray* b = args[1];
    const mxArray* a = args[2];
    if (!isFullDouble(b) || !isFullDouble(a) || mxGetNumberOfElements(b) == 0 ||
        mxGetNumberOfElements(a) == 0) {
        throw filterError("B and A must be nonempty full double arrays");
    }
    const mxArray* ids = args[3];
    if (!mxIsDouble(ids) || mxIsComplex(ids) || mxGetNumberOfElements(ids) != sectionRoleCount) {
        throw filterError("a section takes six quantizer ids");
    }
    quantizerId roles[sectionRoleCount];
    // The ids come in the order of the role numbers. Checking them one by one lets the message
    // name the argument whose quantizer is gone.
    for (int role = 0; role < sectionRoleCount; ++role) {
        const double id = mxGetPr(ids)[role];
        if (findQuantizer(id) == nullptr) {
            throw filterError(std::string(roleArgumentName(role)) + " is no longer valid");
        }
        roles[role] = static_cast<quantizerId>(id);
    }
    // Starts without a scale value or output quantizer; setScale and setOutput add them later.
    cascadeStage stage;
    stage.section =
        makeSection(mxGetPr(b), imaginaryPart(b), countOf(mxGetNumberOfElements(b), "B"),
                    mxGetPr(a), imaginaryPart(a), countOf(mxGetNumberOfElements(a), "A"), roles);
    cascade.stages.push_back(std::move(stage));
    // The kept lookup has one entry per stage. Without this call the next filtering would find it
    // one entry short of the stages.
    stagesChanged(cascade);
}

void copySections(int, mxArray*[], const mxArray* args[]) {
    filterCascade& cascade = objectArgument(args[0]);
    const filterCascade& source = objectArgument(args[1]);
    for (const cascadeStage& from : source.stages) {
        // Only the section is taken over. The scale value, the output quantizer and their records
        // of the source stage are not copied.
        cascadeStage stage;
        stage.section = copySection(from.section);
        cascade.stages.push_back(std::move(stage));
    }
    stagesChanged(cascade);
}

void setScale(int, mxArray*[], const mxArray* args[]) {
    filterCascade& cascade = objectArgument(args[0]);
    // One more than the number of sections is allowed, for the final scale. With two sections, 1
    // and 2 set the scale before that section and 3 the one after the last.
    const std::size_t k = indexArgument(args[1], cascade.stages.size() + 1);
    const double g = scalarArgument(args[2], "a scale value");
    scaleValue& scale = k < cascade.stages.size() ? cascade.stages[k].scale : cascade.finalScale;
    scale.present = true;
    // A precision of 53 bits holds any double exactly, so g is not rounded here.
    scale.value = number(g, 53, false);
    scale.quantizer = quantizerIdArgument(args[3], "the scale value's quantizer");
    stagesChanged(cascade);
}

void setOutput(int, mxArray*[], const mxArray* args[]) {
    filterCascade& cascade = objectArgument(args[0]);
    const std::size_t k = indexArgument(args[1], cascade.stages.size());
    // The id is checked before the assignment, so an invalid one leaves the stage unchanged.
    cascade.stages[k].output = quantizerIdArgument(args[2], "the output quantizer");
    stagesChanged(cascade);
}

// x as exact values: doubles, or codes of the format of quantizer qin.
signalValues inputValues(const mxArray* x, double qin, const std::string& kind, int32_t count) {
    signalValues values;
    // An id of 0 stands for plain doubles, which may be complex. Codes fill only the real values.
    if (qin == 0) {
        if (!isFullDouble(x)) {
            throw filterError("X must be a full double array");
        }
        // Doubles as they are: the datapath reads them, the general kernels
        // take them as numbers when they run.
        borrowDoubles(values, x);
        return values;
    }
    if (findQuantizer(qin) == nullptr) {
        throw filterError("the input format's quantizer is no longer valid");
    }
    formatCodes codes = codesOf(static_cast<quantizerId>(qin), "the input format's quantizer");
    // A quantizer given without a kind of codes means "int". The conversion runs under the
    // precision that bindInputStage has installed, so that call must come first.
    values.real = valuesOfCodes(codes, x, codeKindNamed(kind.empty() ? "int" : kind), count, "X");
    return values;
}

// A column of the signal's first count values, as trace mode filters it.
signalValues firstColumn(signalValues& values, int32_t count) {
    // Host arrays are stored column by column, so the first count values are the first column when
    // count is the number of rows. For a 3-by-2 X these are elements 0 to 2.
    holdAsNumbers(values);
    signalValues column;
    column.isComplex = values.isComplex;
    if (values.isComplex) {
        column.complex = cnumberArray(count);
        for (int32_t k = 0; k < count; ++k) {
            column.complex[k] = values.complex[k];
        }
    } else {
        column.real = numberArray(count);
        for (int32_t k = 0; k < count; ++k) {
            column.real[k] = values.real[k];
        }
    }
    return column;
}

// The first column's outputs in a signal of count values, the rest zero.
signalValues padded(signalValues& column, int32_t count) {
    holdAsNumbers(column);
    signalValues all;
    all.isComplex = column.isComplex;
    // Only the filled elements are written; the others keep what a new array holds. A column of 3
    // outputs in a 3-by-2 result fills elements 0 to 2 and leaves 3 to 5.
    const int32_t filled = column.isComplex ? column.complex.count() : column.real.count();
    if (column.isComplex) {
        all.complex = cnumberArray(count);
        for (int32_t k = 0; k < filled; ++k) {
            all.complex[k] = column.complex[k];
        }
    } else {
        all.real = numberArray(count);
        for (int32_t k = 0; k < filled; ++k) {
            all.real[k] = column.real[k];
        }
    }
    return all;
}

// After the call, however it ends: quantizer scratch that a wide value left
// large is given back, as morvik does.
struct scratchRelease {
    // A reference, so the lookup must outlive this object and must not be redone meanwhile. In
    // filterCall it belongs to the cascade, which stays registered during the call.
    const liveQuantizers& live;
    ~scratchRelease() {
        for (const liveStage& stage : live.stages) {
            for (formatQuantizer* q : stage.roles) {
                q->releaseScratch();
            }
        }
        number::releaseCaches();
    }
};

// For the tests: with MORVIK_REPORT_PATH=1 a call sets MORVIK_SERVED_PATH
// to the loops that quantized its stages' outputs (filterThroughCascade).
void reportOutputPaths(const std::string& paths) {
    const char* report = std::getenv("MORVIK_REPORT_PATH");
    if (report != nullptr && std::strcmp(report, "1") == 0) {
        // The last argument makes each call replace the text of the one before.
        setenv("MORVIK_SERVED_PATH", paths.c_str(), 1);
    }
}

// How a call's x and y are given: qin 0 for doubles, else the registry id of
// the input format's quantizer and inKind its codes; outKind empty for
// doubles, else the kind of codes y (and a history) come as.
struct callOptions {
    // The defaults describe a short call: doubles in, doubles out and no trace.
    double qin = 0;
    std::string inKind;
    std::string outKind;
    bool trace = false;
};

// Everything that can be refused from the arguments alone is checked before the cascade runs,
// because filtering moves the states and the records on. Then come the quantizer lookup, the
// precision, the input conversion, the filtering and the conversion of the results, each needing
// the one before.
void filterCall(int nlhs, mxArray* results[], filterCascade& cascade, const mxArray* x,
                const callOptions& options) {
    // bindInputStage reads the first stage and outputFormatOf the last, so there must be one.
    if (cascade.stages.empty()) {
        throw filterError("the filter has no sections");
    }
    const double qin = options.qin;
    const std::string& inKind = options.inKind;
    const std::string& outKind = options.outKind;
    const bool trace = options.trace;
    if (!outKind.empty()) {
        // The result is dropped: the call is made only so that a bad name fails now and not after
        // the states have advanced.
        codeKindNamed(outKind);
    }
    // Digit codes are one row per sample of one column; any other x has
    // its own shape.
    const bool digitRows = qin != 0 && !inKind.empty() && inKind != "int";
    const mwSize* shape = mxGetDimensions(x);
    // A digit array with 5 rows is 5 samples of one column, however many characters a row has, so
    // it is treated as 5-by-1.
    const mwSize rowsOnly[] = {shape[0], 1};
    const int ndims = digitRows ? 2 : static_cast<int>(mxGetNumberOfDimensions(x));
    const mwSize* dims = digitRows ? rowsOnly : shape;
    // mxGetN multiplies all dimensions after the first. A 4-by-3-by-2 X gives 4 samples, 6 columns
    // and 24 values, and the output takes the original three dimensions again.
    const int32_t count = countOf(digitRows ? shape[0] : mxGetNumberOfElements(x), "X");
    const int32_t nSamples = countOf(dims[0], "X");
    const int32_t nColumns = digitRows ? 1 : countOf(mxGetN(x), "X");
    // A 5-by-0 X has 5 samples but no values, so firstColumn would read past its end.
    if (trace && nColumns == 0) {
        throw filterError("Trace mode needs at least one column of X.");
    }
    // The lookup comes before the input is read, so a deleted quantizer is reported before any
    // work is done.
    const liveQuantizers& live = liveQuantizersOf(cascade);
    // Declared before the steps that may throw, so the scratch is given back on those paths as
    // well.
    const scratchRelease release{live};
    // Must precede inputValues, which converts codes under the default precision.
    bindInputStage(live);
    signalValues signal = inputValues(x, qin, inKind, count);
    signal.dims.assign(dims, dims + ndims);
    const quantizerId format = outputFormatOf(cascade);
    if (!trace) {
        std::string outputPaths;
        filterThroughCascade(cascade, live, signal, nSamples, nColumns, outputPaths);
        reportOutputPaths(outputPaths);
        results[0] = valuesOut(signal, outKind, format, ndims, dims, "the outputs");
        return;
    }
    signalValues column = firstColumn(signal, nSamples);
    // Trace mode goes on with the first column alone, so the whole signal is released before the
    // histories are built.
    signal = signalValues();
    std::vector<signalValues> histories;
    std::vector<std::vector<double>> counts;
    traceThroughCascade(cascade, live, column, nSamples, nColumns, histories, counts);
    // Gives y the size of X again, so that the dimensions of X fit it.
    signalValues y = padded(column, count);
    results[0] = valuesOut(y, outKind, format, ndims, dims, "the outputs");
    // The histories and counts are turned into host arrays only when the caller asks for them.
    if (nlhs >= 2) {
        results[1] = mxCreateCellMatrix(1, cascade.stages.size());
        for (std::size_t k = 0; k < histories.size(); ++k) {
            const filterSection& s = cascade.stages[k].section;
            // A history has one column more than there are samples: 2 states over 10 samples give
            // a 2-by-11 array. Its codes use the format of the section's sum quantizer, not that
            // of the outputs.
            const mwSize shape[] = {static_cast<mwSize>(s.nStates),
                                    static_cast<mwSize>(nSamples) + 1};
            mxSetCell(
                results[1], k,
                valuesOut(histories[k], outKind, s.roles[sumRole], 2, shape, "the state history"));
        }
    }
    if (nlhs >= 3) {
        results[2] = mxCreateDoubleMatrix(nSamples, cascade.stages.size(), mxREAL);
        double* out = mxGetPr(results[2]);
        for (std::size_t k = 0; k < counts.size(); ++k) {
            // The matrix is stored by columns and section k fills column k. With 3 samples the
            // second section's counts start at element 3.
            std::copy(counts[k].begin(), counts[k].end(), out + k * nSamples);
        }
    }
}

void filter(int nlhs, mxArray* results[], const mxArray* args[]) {
    filterCascade& cascade = objectArgument(args[0]);
    callOptions options;
    options.qin = scalarArgument(args[2], "the input format's quantizer id");
    options.inKind = stringArgument(args[3], "the input codes");
    options.outKind = stringArgument(args[4], "the output codes");
    // True only for a logical scalar that is true; a numeric 1 does not turn tracing on.
    options.trace = mxIsLogicalScalarTrue(args[5]);
    filterCall(nlhs, results, cascade, args[1], options);
}

// "2-by-3 int8": a value's size and class, as the classes describe one.
std::string sizeAndClass(const mxArray* value) {
    std::string text;
    const mwSize* dims = mxGetDimensions(value);
    for (mwSize k = 0; k < mxGetNumberOfDimensions(value); ++k) {
        text += (k == 0 ? "" : "-by-") + std::to_string(dims[k]);
    }
    return text + " " + mxGetClassName(value);
}

// The filter object a short call names: its id, or an object of the
// classes, whose property id holds it.
filterCascade& targetArgument(const mxArray* target) {
    // Any double is taken as an id, which is why the type is tested before the property is read.
    if (!mxIsDouble(target)) {
        mxArray* id = mxGetProperty(target, 0, "id");
        if (id == nullptr) {
            throw filterError("a short call takes a filter object or its id, then X");
        }
        // mxGetProperty returns a copy that belongs to this function, so the value is read out and
        // the copy destroyed before anything can throw. A property that is not a double scalar
        // becomes 0 and goes through the same lookup as an id.
        const double value = mxIsDouble(id) && mxGetNumberOfElements(id) == 1 ? mxGetScalar(id) : 0;
        mxDestroyArray(id);
        filterCascade* object = findFilterObject(value);
        if (object == nullptr) {
            throw filterError("this filter object is no longer valid");
        }
        return *object;
    }
    return objectArgument(target);
}

// Puts every section at rest and starts all records afresh, including those of the scale and
// output steps and of the final scale. Coefficients, scale values and quantizers stay.
void reset(int, mxArray*[], const mxArray* args[]) {
    filterCascade& cascade = objectArgument(args[0]);
    for (cascadeStage& stage : cascade.stages) {
        // The number of columns is kept, but at rest it no longer binds: checkColumns then accepts
        // an X with any other number and resizes the states.
        restStates(stage.section, stage.section.nColumns);
        for (quantizerRecord& record : stage.section.records) {
            record = quantizerRecord();
        }
        stage.scale.record = quantizerRecord();
        stage.outputRecord = quantizerRecord();
    }
    cascade.finalScale.record = quantizerRecord();
}

std::string statesName(const filterCascade& cascade, std::size_t k) {
    const std::string name = sectionName(cascade, k);
    return name.empty() ? "the states" : "the states of " + name;
}

void states(int, mxArray* results[], const mxArray* args[]) {
    filterCascade& cascade = objectArgument(args[0]);
    const std::size_t k = indexArgument(args[1], cascade.stages.size());
    const std::string kind = stringArgument(args[2], "the codes");
    const filterSection& s = cascade.stages[k].section;
    const mwSize shape[] = {static_cast<mwSize>(s.nStates), static_cast<mwSize>(s.nColumns)};
    // The states are copied because valuesOut may convert or hand over what it is given, while the
    // section still needs its own.
    signalValues values;
    values.isComplex = s.complexStates;
    if (s.complexStates) {
        values.complex = cnumberArray(s.cstates.count());
        for (int32_t j = 0; j < s.cstates.count(); ++j) {
            values.complex[j] = s.cstates[j];
        }
    } else {
        values.real = numberArray(s.states.count());
        for (int32_t j = 0; j < s.states.count(); ++j) {
            values.real[j] = s.states[j];
        }
    }
    // "double": rounded to the nearest doubles, as morvik's zf; otherwise
    // doubles only where they are exact, or codes.
    if (kind.empty()) {
        // Must come before valuesOut, which would round without a word.
        if (s.complexStates) {
            requireExactDoubles(values.complex, statesName(cascade, k));
        } else {
            requireExactDoubles(values.real, statesName(cascade, k));
        }
    }
    // "double" is mapped to the empty kind only here, after the exactness check, so both give
    // doubles but just the empty kind insists on exact ones. Codes use the sum quantizer's format,
    // the one setStates reads them in.
    results[0] = valuesOut(values, kind == "double" ? "" : kind, s.roles[sumRole], 2, shape,
                           statesName(cascade, k));
}

// Complex states as codes come as a 1-by-2 cell: the codes of the real
// parts, then of the imaginary parts, as states () gives them.
const mxArray* codePart(const mxArray* z, int part) {
    // An array that is not a cell counts as the real parts alone, so its imaginary part is null.
    return mxIsCell(z) ? mxGetCell(z, part) : (part == 0 ? z : nullptr);
}

// The new states are checked and converted in full before the section is touched, so a refused
// call leaves the old ones in place.
void setStates(int, mxArray*[], const mxArray* args[]) {
    filterCascade& cascade = objectArgument(args[0]);
    const std::size_t k = indexArgument(args[1], cascade.stages.size());
    const mxArray* z = args[2];
    const std::string kind = stringArgument(args[3], "the codes");
    filterSection& s = cascade.stages[k].section;
    const std::string what = statesName(cascade, k);
    const bool complexCodes = !kind.empty() && mxIsCell(z);
    // Both cells are tested here because an unset cell comes back as null and the lines below read
    // them.
    if (complexCodes && (mxGetNumberOfElements(z) != 2 || mxGetCell(z, 0) == nullptr ||
                         mxGetCell(z, 1) == nullptr)) {
        throw filterError(what +
                          " as complex codes are a 1-by-2 cell: real parts, imaginary parts");
    }
    const mxArray* first = kind.empty() ? z : codePart(z, 0);
    const bool digits = !kind.empty() && kind != "int";
    // Digit codes take one row per state value, so their rows are counted; otherwise the elements
    // are. With 2 states, a 2-by-3 array and a digit array of 6 rows both give 3 columns.
    const std::size_t rows = digits ? mxGetM(first) : mxGetNumberOfElements(first);
    // Divisibility alone would let a 3-by-2 array pass for 2 states, as it has 6 elements, so the
    // row count is compared too. An empty array is exempt and gives 0 columns.
    if (rows % static_cast<std::size_t>(s.nStates) != 0 ||
        (!digits && static_cast<int32_t>(mxGetM(first)) != s.nStates && rows != 0)) {
        throw filterError(what + " must be " + std::to_string(s.nStates) +
                          "-by-C, one column per column of X");
    }
    const int32_t nColumns = countOf(rows / s.nStates, "Z");
    const int32_t n = s.nStates * nColumns;
    signalValues values;
    if (kind.empty()) {
        if (!isFullDouble(z)) {
            throw filterError(what + " must be a full double array");
        }
        values.dims = {static_cast<mwSize>(s.nStates), static_cast<mwSize>(nColumns)};
        borrowDoubles(values, z);
        // The section stores its states as numbers and keeps them after the call, so the borrowed
        // doubles are converted here.
        holdAsNumbers(values);
    } else {
        formatCodes codes = codesOf(s.roles[sumRole], "the sum quantizer (QSUM)");
        values.real = valuesOfCodes(codes, first, codeKindNamed(kind), n, what);
        if (complexCodes) {
            numberArray im = valuesOfCodes(codes, codePart(z, 1), codeKindNamed(kind), n,
                                           what + " (imaginary parts)");
            values.complex = cnumberArray(n);
            // The two parts were read as separate real arrays and are joined element by element;
            // the real array is then emptied so that the values are held in one form only.
            for (int32_t j = 0; j < n; ++j) {
                values.complex[j].re = values.real[j];
                values.complex[j].im = im[j];
            }
            values.real = numberArray();
            values.isComplex = true;
        }
    }
    // Sizes the section for the new number of columns first; the zeros it puts in are replaced
    // just below.
    restStates(s, nColumns);
    if (values.isComplex) {
        s.cstates = std::move(values.complex);
        // Only one of the two state arrays is in use, and complexStates tells which.
        s.states = numberArray();
        s.complexStates = true;
    } else {
        s.states = std::move(values.real);
    }
    // Has to come after restStates, which marks the section as at rest. With the flag off,
    // checkColumns refuses an X with another number of columns instead of zeroing these states.
    s.atRest = false;
}

// ---- Records

mxArray* recordOf(const quantizerRecord& record, quantizerId id) {
    const char* fields[] = {"overflows", "underflows", "operations", "minlog",
                            "maxlog",    "lowest",     "highest",    "wordlength"};
    mxArray* result = mxCreateStructMatrix(1, 1, 8, fields);
    mxSetField(result, 0, "overflows", mxCreateDoubleScalar(static_cast<double>(record.overflows)));
    mxSetField(result, 0, "underflows",
               mxCreateDoubleScalar(static_cast<double>(record.underflows)));
    mxSetField(result, 0, "operations",
               mxCreateDoubleScalar(static_cast<double>(record.operations)));
    mxSetField(result, 0, "minlog", mxCreateDoubleScalar(record.smallest.todouble()));
    mxSetField(result, 0, "maxlog", mxCreateDoubleScalar(record.largest.todouble()));
    // The quantizer may have been deleted since the record was made. The cast then gives null, the
    // limits and word length become NaN, and the counts and logs are still reported.
    const auto* q = dynamic_cast<const formatQuantizer*>(findQuantizer(id));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    mxSetField(result, 0, "lowest", mxCreateDoubleScalar(q ? q->lowest().todouble() : nan));
    mxSetField(result, 0, "highest", mxCreateDoubleScalar(q ? q->highest().todouble() : nan));
    mxSetField(result, 0, "wordlength", mxCreateDoubleScalar(q ? q->wordLength : nan));
    return result;
}

void records(int, mxArray* results[], const mxArray* args[]) {
    const filterCascade& cascade = objectArgument(args[0]);
    const char* fields[] = {"multiplicand", "product", "sum", "scale", "output", "finalscale"};
    mxArray* result = mxCreateStructMatrix(1, cascade.stages.size(), 6, fields);
    for (std::size_t k = 0; k < cascade.stages.size(); ++k) {
        const cascadeStage& stage = cascade.stages[k];
        const auto index = static_cast<mwIndex>(k);
        for (int role = multiplicandRole; role <= sumRole; ++role) {
            // The role fields are set by position, so the first three names must stay in the order
            // of the role numbers.
            mxSetFieldByNumber(result, index, role - multiplicandRole,
                               recordOf(stage.section.records[role], stage.section.roles[role]));
        }
        // A field that is not set reads as an empty array in MATLAB, which tells a stage without a
        // scale value from one whose record is still at zero.
        if (stage.scale.present) {
            mxSetField(result, index, "scale", recordOf(stage.scale.record, stage.scale.quantizer));
        }
        if (stage.output != 0) {
            mxSetField(result, index, "output", recordOf(stage.outputRecord, stage.output));
        }
    }
    // There is one final scale for the whole cascade, and its record goes into the last section's
    // element. The test for stages matters because the size minus 1 would wrap around for an empty
    // cascade.
    if (cascade.finalScale.present && !cascade.stages.empty()) {
        mxSetField(result, static_cast<mwIndex>(cascade.stages.size() - 1), "finalscale",
                   recordOf(cascade.finalScale.record, cascade.finalScale.quantizer));
    }
    results[0] = result;
}

void info(int, mxArray* results[], const mxArray* args[]) {
    const filterCascade& cascade = objectArgument(args[0]);
    const char* fields[] = {"nsections", "nstates", "ncolumns", "complexstates", "outputformat"};
    mxArray* result = mxCreateStructMatrix(1, 1, 5, fields);
    const std::size_t n = cascade.stages.size();
    mxArray* nStates = mxCreateDoubleMatrix(1, n, mxREAL);
    mxArray* nColumns = mxCreateDoubleMatrix(1, n, mxREAL);
    mxArray* complexStates = mxCreateLogicalMatrix(1, n);
    for (std::size_t k = 0; k < n; ++k) {
        // The three arrays have one element per section, in the order the signal meets them.
        mxGetPr(nStates)[k] = cascade.stages[k].section.nStates;
        mxGetPr(nColumns)[k] = cascade.stages[k].section.nColumns;
        mxGetLogicals(complexStates)[k] = cascade.stages[k].section.complexStates;
    }
    mxSetField(result, 0, "nsections", mxCreateDoubleScalar(static_cast<double>(n)));
    mxSetField(result, 0, "nstates", nStates);
    mxSetField(result, 0, "ncolumns", nColumns);
    mxSetField(result, 0, "complexstates", complexStates);
    // outputFormatOf reads the last stage, so an object without sections reports 0 instead.
    mxSetField(result, 0, "outputformat",
               mxCreateDoubleScalar(n == 0 ? 0.0 : static_cast<double>(outputFormatOf(cascade))));
    results[0] = result;
}

// The two numbers beside a name match what its handler reads and writes: "filter" reads args[0] to
// args[5] and fills up to results[2]. They must change together with the handler. Names must be
// unique, since the first match is taken.
constexpr filterCommand commands[] = {
    {"create", 0, 1, create},         {"destroy", 1, 0, destroy},
    {"exists", 1, 1, exists},         {"count", 0, 1, count},
    {"addsection", 4, 0, addSection}, {"copysection", 2, 0, copySections},
    {"setscale", 4, 0, setScale},     {"setoutput", 3, 0, setOutput},
    {"filter", 6, 3, filter},         {"reset", 1, 0, reset},
    {"states", 3, 1, states},         {"setstates", 4, 0, setStates},
    {"records", 1, 1, records},       {"info", 1, 1, info},
};

} // namespace

void filterShortCall(int nlhs, mxArray* results[], int nrhs, const mxArray* args[]) {
    // No requested output is fine: results[0] is still set, and MATLAB shows it as ans.
    if (nrhs != 2 || nlhs > 1) {
        throw filterError("a short call is y = (filter object or id, X)");
    }
    filterCascade& cascade = targetArgument(args[0]);
    const mxArray* x = args[1];
    // Only the class is tested here, which lets the message name the size and class received. A
    // sparse double passes and is refused later by inputValues.
    if (!mxIsDouble(x)) {
        throw filterError("morvik:badInput", "X must be a full double array, got a " +
                                                 sizeAndClass(x) +
                                                 " (give \"InputFormat\" for codes)");
    }
    filterCall(nlhs, results, cascade, x, callOptions());
}

const filterCommand* findFilterCommand(const std::string& name) {
    // The returned pointer leads into the constant table and so stays valid. An unknown name gives
    // null, which the caller has to check.
    for (const filterCommand& command : commands) {
        if (name == command.name) {
            return &command;
        }
    }
    return nullptr;
}
