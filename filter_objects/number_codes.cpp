/*
 * Converts between values of a number format and their codes in Octave arrays, either whole
 * numbers or rows of hex or binary digits. The two functions at the end choose the route by code
 * kind; each element then passes through a GMP integer, which formatCodes decodes or encodes. The
 * code here deals with array classes, the layout of digit text and the naming of the offending
 * element. The first bad element throws a filterError, so a caller gets a complete result or none.
 */
#include "number_codes.h"

#include <cmath>
#include <vector>

#include "filter_error.h"

// 64-bit codes pass through mpz_set_si, mpz_set_ui and their get counterparts, which work on
// longs; with 32-bit longs the upper half would be lost.
static_assert(sizeof(long) == 8 && sizeof(unsigned long) == 8, "GMP's longs hold 64 bits");

namespace {

// Owns one GMP integer, so that it is also cleared when a filterError leaves a loop. Copying is
// forbidden because two owners would clear the same storage twice. The loops below reuse one
// object for all elements.
class integer {
  public:
    integer() { mpz_init(value_); }
    ~integer() { mpz_clear(value_); }
    integer(const integer&) = delete;
    integer& operator=(const integer&) = delete;
    mpz_ptr get() { return value_; }

  private:
    mpz_t value_;
};

// Adds one because Octave counts elements from 1.
std::string elementName(const std::string& what, std::size_t i) {
    return what + ": element " + std::to_string(i + 1);
}

// Element i of a real numeric array as an integer; false when not whole.
bool readInteger(const mxArray* k, std::size_t i, mpz_t code) {
    const void* data = mxGetData(k);
    switch (mxGetClassID(k)) {
    case mxDOUBLE_CLASS: {
        const double value = static_cast<const double*>(data)[i];
        // NaN and infinities must be turned away before mpz_set_d, which has no integer to give
        // for them.
        if (!std::isfinite(value) || value != std::floor(value)) {
            return false;
        }
        // Exact for every whole double, however large, since GMP integers grow as needed.
        mpz_set_d(code, value);
        return true;
    }
    case mxINT8_CLASS:
        mpz_set_si(code, static_cast<const std::int8_t*>(data)[i]);
        return true;
    case mxUINT8_CLASS:
        mpz_set_ui(code, static_cast<const std::uint8_t*>(data)[i]);
        return true;
    case mxINT16_CLASS:
        mpz_set_si(code, static_cast<const std::int16_t*>(data)[i]);
        return true;
    case mxUINT16_CLASS:
        mpz_set_ui(code, static_cast<const std::uint16_t*>(data)[i]);
        return true;
    case mxINT32_CLASS:
        mpz_set_si(code, static_cast<const std::int32_t*>(data)[i]);
        return true;
    case mxUINT32_CLASS:
        mpz_set_ui(code, static_cast<const std::uint32_t*>(data)[i]);
        return true;
    case mxINT64_CLASS:
        mpz_set_si(code, static_cast<const std::int64_t*>(data)[i]);
        return true;
    case mxUINT64_CLASS:
        mpz_set_ui(code, static_cast<const std::uint64_t*>(data)[i]);
        return true;
    default:
        return false;
    }
}

// Meaningful for hex and binary only; callers handle integer codes before asking.
int digitBitsOf(codeKind kind) {
    return kind == codeKind::hex ? 4 : 1;
}

// The digit's value, or -1 if c is no digit of the base. With digitBits 1 the limit is 2, so '7'
// gives -1; with 4 it is 16, so all decimal digits pass, and letters count in either case.
int digitValue(mxChar c, int digitBits) {
    if (c >= '0' && c <= '9') {
        return c - '0' < (1 << digitBits) ? c - '0' : -1;
    }
    if (digitBits == 4 && c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (digitBits == 4 && c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The source must hold at least count elements.
numberArray valuesOfIntegers(formatCodes& codes, const mxArray* source, int32_t count,
                             const std::string& what) {
    // Sparse arrays are refused because their data holds only the stored elements, so index i
    // would not find element i.
    if (!(mxIsNumeric(source) && !mxIsComplex(source) && !mxIsSparse(source) &&
          mxGetClassID(source) != mxSINGLE_CLASS)) {
        throw filterError(what + " must be a real array of integer codes");
    }
    numberArray values(count);
    integer code;
    for (int32_t i = 0; i < count; ++i) {
        if (!readInteger(source, static_cast<std::size_t>(i), code.get())) {
            throw filterError(elementName(what, i) + " is not a whole number");
        }
        const codeFault fault = codes.decode(code.get(), values[i]);
        if (fault != codeFault::none) {
            throw filterError(elementName(what, i) + " is " + codes.describe(fault));
        }
    }
    return values;
}

// The source must have count rows, since count is also the step from one column of characters to
// the next.
numberArray valuesOfDigits(formatCodes& codes, const mxArray* source, int digitBits, int32_t count,
                           const std::string& what) {
    // Rounds up to whole digits: a 10-bit word takes (10 + 3) / 4 = 3 hex digits.
    const std::size_t digits = (codes.wordLength() + digitBits - 1) / digitBits;
    const char* name = digitBits == 4 ? "hex" : "binary";
    // With no values to read, the width is not checked, so an empty char array of any width will
    // do.
    if (!mxIsChar(source) || mxGetNumberOfDimensions(source) != 2 ||
        (count > 0 && mxGetN(source) != digits)) {
        throw filterError(what + " must be a char matrix with one row of " +
                          std::to_string(digits) + " " + name + " digits per value for a word of " +
                          std::to_string(codes.wordLength()) + " bits");
    }
    const mxChar* chars = static_cast<const mxChar*>(mxGetData(source));
    // The leading digit may stand for fewer bits than the others. For 10 bits in hex it has 10 -
    // 2·4 = 2, so it must be below 4: 3ff is accepted and 400 refused.
    const int topBits = static_cast<int>(codes.wordLength() - (digits - 1) * digitBits);
    numberArray values(count);
    integer pattern;
    integer code;
    std::string row(digits, '0');
    for (int32_t i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < digits; ++j) {
            // Octave stores char matrices by column, so a row's digits lie count characters apart.
            const mxChar c =
                chars[static_cast<std::size_t>(i) + j * static_cast<std::size_t>(count)];
            const int digit = digitValue(c, digitBits);
            if (digit < 0 || (j == 0 && digit >= (1 << topBits))) {
                throw filterError(what + ": row " + std::to_string(i + 1) + " is not " +
                                  std::to_string(digits) + " " + name + " digits of a " +
                                  std::to_string(codes.wordLength()) + "-bit word");
            }
            // Narrowing loses nothing, as digitValue has let only ASCII digits and letters
            // through.
            row[j] = static_cast<char>(c);
        }
        // Cannot fail to parse: each character has been checked against the same base.
        mpz_set_str(pattern.get(), row.c_str(), digitBits == 4 ? 16 : 2);
        codes.codeOfPattern(code.get(), pattern.get());
        const codeFault fault = codes.decode(code.get(), values[i]);
        if (fault != codeFault::none) {
            throw filterError(what + ": row " + std::to_string(i + 1) + " is " +
                              codes.describe(fault));
        }
    }
    return values;
}

// Encodes element i into code, or throws with the element's position and the fault.
void encodeElement(formatCodes& codes, const numberArray& values, int32_t i, mpz_t code,
                   const std::string& what) {
    const codeFault fault = codes.encode(values[i], code);
    if (fault != codeFault::none) {
        throw filterError(elementName(what, i) +
                          " is not a value of the format: " + codes.describe(fault));
    }
}

// The dims must describe as many elements as values holds, because the loop writes one code for
// each.
mxArray* integerCodes(formatCodes& codes, const numberArray& values, int ndims, const mwSize* dims,
                      const std::string& what) {
    const std::uint32_t w = codes.wordLength();
    if (w > 64) {
        throw filterError(what + ": the codes of a format of " + std::to_string(w) +
                          " bits do not fit 64-bit integers; ask for hex or bin codes");
    }
    // Up to 53 bits the codes are doubles; wider ones need 64-bit integers. A 16-bit format gives
    // double, a signed 60-bit one int64 and an unsigned 60-bit one uint64.
    const mxClassID type =
        w <= 53 ? mxDOUBLE_CLASS : (codes.isSigned() ? mxINT64_CLASS : mxUINT64_CLASS);
    mxArray* result = mxCreateNumericArray(ndims, dims, type, mxREAL);
    void* data = mxGetData(result);
    integer code;
    for (int32_t i = 0; i < values.count(); ++i) {
        encodeElement(codes, values, i, code.get(), what);
        if (type == mxDOUBLE_CLASS) {
            static_cast<double*>(data)[i] = mpz_get_d(code.get()); // |code| < 2^53: exact
        } else if (type == mxINT64_CLASS) {
            // The limit of 64 bits checked above is what keeps this conversion, and the unsigned
            // one below, from cutting off high bits.
            static_cast<std::int64_t*>(data)[i] = mpz_get_si(code.get());
        } else {
            static_cast<std::uint64_t*>(data)[i] = mpz_get_ui(code.get());
        }
    }
    return result;
}

// Gives one row per value in storage order, whatever shape the values had in Octave.
mxArray* digitCodes(formatCodes& codes, const numberArray& values, int digitBits,
                    const std::string& what) {
    const auto count = static_cast<std::size_t>(values.count());
    const std::size_t digits = (codes.wordLength() + digitBits - 1) / digitBits;
    const mwSize dims[] = {static_cast<mwSize>(count), static_cast<mwSize>(digits)};
    mxArray* result = mxCreateCharArray(2, dims);
    mxChar* text = static_cast<mxChar*>(mxGetData(result));
    integer code;
    integer pattern;
    // mpz_get_str wants room for the digits, a possible minus sign and the terminating null.
    std::vector<char> buffer(digits + 2);
    for (std::size_t i = 0; i < count; ++i) {
        encodeElement(codes, values, static_cast<int32_t>(i), code.get(), what);
        codes.pattern(pattern.get(), code.get());
        mpz_get_str(buffer.data(), digitBits == 4 ? 16 : 2, pattern.get());
        const std::string written(buffer.data());
        // GMP writes no leading zeros, so they are added here: pattern 5 in a 10-bit hex format is
        // written as 5, gets 2 zeros and becomes 005. The pattern must fit the word, or this
        // unsigned difference would wrap around.
        const std::size_t padding = digits - written.size();
        for (std::size_t j = 0; j < digits; ++j) {
            // The same column-by-column layout that valuesOfDigits reads.
            text[i + j * count] = j < padding ? '0' : written[j - padding];
        }
    }
    return result;
}

} // namespace

// Names must match exactly, lower case included; anything else throws.
codeKind codeKindNamed(const std::string& name) {
    if (name == "int") {
        return codeKind::integer;
    }
    if (name == "hex") {
        return codeKind::hex;
    }
    if (name == "bin") {
        return codeKind::binary;
    }
    throw filterError("codes are 'int', 'hex' or 'bin', not '" + name + "'");
}

numberArray valuesOfCodes(formatCodes& codes, const mxArray* source, codeKind kind, int32_t count,
                          const std::string& what) {
    return kind == codeKind::integer
               ? valuesOfIntegers(codes, source, count, what)
               : valuesOfDigits(codes, source, digitBitsOf(kind), count, what);
}

// Only integer codes use ndims and dims; digit codes have a shape of their own.
mxArray* codesOfValues(formatCodes& codes, const numberArray& values, codeKind kind, int ndims,
                       const mwSize* dims, const std::string& what) {
    return kind == codeKind::integer ? integerCodes(codes, values, ndims, dims, what)
                                     : digitCodes(codes, values, digitBitsOf(kind), what);
}
