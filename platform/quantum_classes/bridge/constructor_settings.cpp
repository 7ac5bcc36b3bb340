#include "constructor_settings.h"

namespace {

const char* const modeNames[] = {"fixed", "ufixed", "float", "single", "double", "none"};
const char* const roundModeNames[] = {"ceil", "convergent", "fix", "floor", "nearest", "round"};
const char* const overflowModeNames[] = {"saturate", "wrap"};

template <std::size_t count>
bool isOneOf(const std::string& name, const char* const (&names)[count]) {
    for (const char* known : names)
        if (name == known)
            return true;
    return false;
}

// A character row of printable ASCII, in lower case; nothing for any other
// value (the empty row included, and rows longer than any name read here).
// The text is copied out as Octave holds it, which leaves the argument as
// it is.
std::optional<std::string> lowerCaseName(const mxArray* arg) {
    char text[32];
    const std::size_t length = mxGetN(arg);
    if (!mxIsChar(arg) || mxGetNumberOfDimensions(arg) != 2 || mxGetM(arg) != 1 || length == 0 ||
        length >= sizeof text || mxGetString(arg, text, sizeof text) != 0)
        return std::nullopt;
    std::string name(length, ' ');
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < ' ' || c > '~')
            return std::nullopt;
        name[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return name;
}

// The elements of a full real double array; nothing for any other value.
std::optional<std::vector<double>> doubleFormat(const mxArray* arg) {
    if (!mxIsDouble(arg) || mxIsComplex(arg) || mxIsSparse(arg))
        return std::nullopt;
    const double* data = mxGetPr(arg);
    return std::vector<double>(data, data + mxGetNumberOfElements(arg));
}

// One name/value pair (the name already in lower case); false when the
// value is left to the class's parser.
bool readPair(const std::string& name, const mxArray* value, constructorSettings& settings) {
    if (name == "format") {
        std::optional<std::vector<double>> format = doubleFormat(value);
        if (!format)
            return false;
        settings.format = std::move(*format);
        return true;
    }
    std::optional<std::string> text = lowerCaseName(value);
    if (!text)
        return false;
    if (name == "mode")
        settings.mode = std::move(*text);
    else if (name == "roundmode")
        settings.roundMode = std::move(*text);
    else
        settings.overflowMode = std::move(*text);
    return true;
}

} // namespace

std::optional<constructorSettings> plainConstructorSettings(const mxArray* const args[],
                                                            std::size_t count) {
    constructorSettings settings;
    for (std::size_t k = 0; k < count; ++k) {
        const mxArray* arg = args[k];
        if (mxIsNumeric(arg)) {
            std::optional<std::vector<double>> format = doubleFormat(arg);
            if (!format)
                return std::nullopt;
            settings.format = std::move(*format);
            continue;
        }
        std::optional<std::string> name = lowerCaseName(arg);
        if (!name)
            return std::nullopt;
        if (isOneOf(*name, modeNames)) {
            settings.mode = *name;
        } else if (isOneOf(*name, roundModeNames)) {
            settings.roundMode = *name;
        } else if (isOneOf(*name, overflowModeNames)) {
            settings.overflowMode = *name;
        } else if (*name == "mode" || *name == "roundmode" || *name == "overflowmode" ||
                   *name == "format") {
            if (k + 1 == count || !readPair(*name, args[k + 1], settings))
                return std::nullopt;
            ++k;
        } else {
            return std::nullopt;
        }
    }
    if (settings.format.empty())
        settings.format =
            settings.mode == "float" ? std::vector<double>{32, 8} : std::vector<double>{16, 15};
    if (settings.overflowMode.empty()) {
        // Fixed point saturates unless told otherwise; the float modes
        // overflow as IEEE 754 does.
        const bool floatMode =
            settings.mode == "float" || settings.mode == "single" || settings.mode == "double";
        settings.overflowMode = floatMode ? "wrap" : "saturate";
    }
    return settings;
}
