// The settings of a quantizer class's constructor call, read on the native
// side in the forms that the class's own parser (parseSettings in
// +quantum/quantizer.m) reads: names of modes, round modes and overflow
// modes and formats in any order, and name/value pairs, a later setting
// winning. Whatever else comes (a format of a numeric class other than
// double, a name that is empty or not printable ASCII, an unknown name, an
// option without its value) is left to that parser, which reads it or says
// what is wrong, so that both read every call alike.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "mex.h"

// Settings as the class passes them to the bridge: lower-case names, the
// format's elements in column-major order, the defaults filled in.
struct constructorSettings {
    std::string mode = "fixed";
    std::string roundMode = "floor";
    std::string overflowMode;
    std::vector<double> format;
};

// The settings of the count arguments, or nothing when one of them is in a
// form left to the class's parser.
std::optional<constructorSettings> plainConstructorSettings(const mxArray* const args[],
                                                            std::size_t count);
