/*
 * The four conversions work alike: they check the argument's class, size the result, then visit
 * the elements in column-major order, reusing the same GMP integers. On the way out encodeElement
 * turns each double into a code, and digitCodes goes on to its bit pattern and pads the digits. On
 * the way back readInteger or the digit loop rebuilds a code, and decodeElement writes its value
 * straight into the result. What counts as a value or a code is left to formatCodes; storage
 * classes, digit layout and error texts are settled here. The first element that fails throws, so
 * no partly filled array is returned.
 */
#include "code_arrays.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bridge_error.h"
#include "host_results.h"

// mpz_set_si, mpz_get_si and their unsigned forms work on longs. With a 32-bit long, as on 64-bit
// Windows, a 64-bit code would lose its upper half, so the build stops instead.
static_assert(sizeof(long) == 8 && sizeof(unsigned long) == 8, "GMP's longs hold 64 bits");

namespace {

// A GMP integer released at the end of its scope.
class integer {
  public:
    integer() { mpz_init(value_); }
    ~integer() { mpz_clear(value_); }
    // A copy would share the limbs of value_, and both destructors would clear them.
    integer(const integer&) = delete;
    integer& operator=(const integer&) = delete;
    mpz_ptr get() { return value_; }

  private:
    mpz_t value_;
};

// The text of a double for a message, with the non-finite values spelled as Octave spells them.
// Seventeen significant digits tell any two finite doubles apart: 0.1 appears as
// 0.10000000000000001, so an element slightly off a value of the format does not look equal to it.
std::string shown(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Inf" : "-Inf";
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string decimal(mpz_srcptr value) {
    // mpz_sizeinbase counts neither a minus sign nor the terminating null, hence the 2. It may
    // also be one too large, which does no harm because the text is read only up to the null.
    std::vector<char> text(mpz_sizeinbase(value, 10) + 2);
    mpz_get_str(text.data(), 10, value);
    return text.data();
}

// Joins the parts as "command: where why" under the identifier for numbers the format cannot take.
// Arguments of the wrong type and malformed digits are raised under quantum:badArgument and
// quantum:badCode instead.
bridgeError fault(const char* command, const std::string& where, const std::string& why) {
    return bridgeError("quantum:notInFormat", std::string(command) + ": " + where + " " + why);
}

const double* realValues(const mxArray* x, const char* command) {
    // The loops read one double per element through mxGetPr. Sparse storage keeps only the
    // nonzeros, so they could run past its end, and a complex array would lose its imaginary part
    // unnoticed.
    if (!mxIsDouble(x) || mxIsSparse(x) || mxIsComplex(x))
        throw bridgeError("quantum:badArgument",
                          std::string(command) +
                              ": x must be a full double array of real values (export the real and "
                              "imaginary parts of complex values apart)");
    return mxGetPr(x);
}

// The code of x[i], or an error naming element i + 1 and why.
void encodeElement(formatCodes& codes, const double* x, std::size_t i, mpz_t code,
                   const char* command) {
    // The callers use the code without a test of their own, relying on the throw for every fault.
    // If 0.1 is refused as the second element, the text begins "num2int: element 2
    // (0.10000000000000001) is not a value of the format".
    const codeFault why = codes.encode(x[i], code);
    if (why != codeFault::none)
        throw fault(command,
                    "element " + std::to_string(i + 1) + " (" + shown(x[i]) + ") is not a value",
                    "of the format: " + codes.describe(why) + "; quantize it first");
}

// Element i of a real numeric array as an integer; false when not whole.
bool readInteger(const mxArray* k, std::size_t i, mpz_t code) {
    const void* data = mxGetData(k);
    switch (mxGetClassID(k)) {
    case mxDOUBLE_CLASS:
    case mxSINGLE_CLASS: {
        const double value = mxGetClassID(k) == mxDOUBLE_CLASS ? static_cast<const double*>(data)[i]
                                                               : static_cast<const float*>(data)[i];
        // GMP has no integer for NaN or an infinity, so they must be turned away before mpz_set_d,
        // which would also cut 2.5 down to 2. On this return the code keeps whatever it held
        // before.
        if (!std::isfinite(value) || value != std::floor(value))
            return false;
        mpz_set_d(code, value);
        return true;
    }
    case mxINT8_CLASS:
        mpz_set_si(code, static_cast<const std::int8_t*>(data)[i]);
        break;
    case mxUINT8_CLASS:
        mpz_set_ui(code, static_cast<const std::uint8_t*>(data)[i]);
        break;
    case mxINT16_CLASS:
        mpz_set_si(code, static_cast<const std::int16_t*>(data)[i]);
        break;
    case mxUINT16_CLASS:
        mpz_set_ui(code, static_cast<const std::uint16_t*>(data)[i]);
        break;
    case mxINT32_CLASS:
        mpz_set_si(code, static_cast<const std::int32_t*>(data)[i]);
        break;
    case mxUINT32_CLASS:
        mpz_set_ui(code, static_cast<const std::uint32_t*>(data)[i]);
        break;
    case mxINT64_CLASS:
        mpz_set_si(code, static_cast<const std::int64_t*>(data)[i]);
        break;
    case mxUINT64_CLASS:
        // The unsigned setter matters here: through mpz_set_si the largest uint64, 2^64 - 1, would
        // arrive as -1.
        mpz_set_ui(code, static_cast<const std::uint64_t*>(data)[i]);
        break;
    default:
        return false;
    }
    return true;
}

// Element i of the codes as the message shows it.
std::string shownCode(const mxArray* k, std::size_t i, mpz_srcptr code) {
    const void* data = mxGetData(k);
    // Floating-point elements are shown from the array itself, because one that readInteger
    // refused, such as 2.5, never reached the code.
    if (mxGetClassID(k) == mxDOUBLE_CLASS)
        return shown(static_cast<const double*>(data)[i]);
    if (mxGetClassID(k) == mxSINGLE_CLASS)
        return shown(static_cast<const float*>(data)[i]);
    return decimal(code);
}

// The value of a code, or an error naming where the code came from (made only
// then: where() builds the text).
template <typename Where>
void decodeElement(formatCodes& codes, mpz_srcptr code, double& value, const char* command,
                   Where where) {
    const codeFault why = codes.decode(code, value);
    if (why != codeFault::none)
        throw fault(command, where(), "is " + codes.describe(why));
}

const char* digitName(int digitBits) {
    return digitBits == 4 ? "hex" : "binary";
}

// The number a digit stands for, or -1. The bound 1 << digitBits is 2 for binary and 16 for hex,
// so '7' gives 7 in hex but -1 in binary; letters count in hex alone, in either case.
int digitValue(mxChar c, int digitBits) {
    if (c >= '0' && c <= '9')
        return c - '0' < (1 << digitBits) ? c - '0' : -1;
    if (digitBits == 4 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (digitBits == 4 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The flag notADigit separates a character outside the digit set from a proper digit too large for
// the leading place. For a 10-bit word in hex, 'g' is the first kind and a leading '4' the second,
// since 0x400 needs an eleventh bit.
bridgeError badDigit(const char* command, std::size_t row, mxChar c, bool notADigit,
                     std::uint32_t wordLength, int digitBits) {
    // Control characters and those outside ASCII are given by number, so a tab reads char(9).
    const std::string shownChar = c >= 32 && c < 127 ? std::string(1, static_cast<char>(c))
                                                     : "char(" + std::to_string(c) + ")";
    const std::string where = std::string(command) + ": row " + std::to_string(row + 1) + ": ";
    if (notADigit)
        return bridgeError("quantum:badCode", where + "'" + shownChar + "' is not a " +
                                                  digitName(digitBits) + " digit");
    return bridgeError("quantum:badCode", where + "the leading digit '" + shownChar +
                                              "' sets bits beyond the " +
                                              std::to_string(wordLength) + "-bit word");
}

// The division rounds up, so a partly used digit still gets its place: 10 bits take (10 + 3) / 4 =
// 3 hex digits. Writing and reading both size their rows by this count, which keeps the two
// directions compatible.
std::size_t digitCount(const formatCodes& codes, int digitBits) {
    return (codes.wordLength() + digitBits - 1) / digitBits;
}

} // namespace

mxArray* integerCodes(formatCodes& codes, const mxArray* x) {
    const char* command = "num2int";
    const double* values = realValues(x, command);
    const std::uint32_t w = codes.wordLength();
    // The width is tested before any element is read, so a wide format is refused even for an
    // empty x.
    if (w > 64)
        throw bridgeError("quantum:badArgument",
                          std::string(command) + ": the codes of a format of " + std::to_string(w) +
                              " bits do not fit 64-bit integers; num2hex and num2bin give "
                              "them");
    // Up to 53 bits a double holds every code exactly; an unsigned 54-bit word already reaches
    // 2^53 + 1, which would round to 2^53. The class depends on the format alone, not on the
    // values in x.
    const mxClassID type =
        w <= 53 ? mxDOUBLE_CLASS : (codes.isSigned() ? mxINT64_CLASS : mxUINT64_CLASS);
    mxArray* result = numericResult(mxGetNumberOfDimensions(x), mxGetDimensions(x), type, mxREAL);
    const std::size_t count = mxGetNumberOfElements(x);
    integer code;
    void* data = mxGetData(result);
    for (std::size_t i = 0; i < count; ++i) {
        encodeElement(codes, values, i, code.get(), command);
        if (type == mxDOUBLE_CLASS)
            static_cast<double*>(data)[i] = mpz_get_d(code.get()); // |code| < 2^53: exact
        else if (type == mxINT64_CLASS)
            static_cast<std::int64_t*>(data)[i] = mpz_get_si(code.get());
        else
            static_cast<std::uint64_t*>(data)[i] = mpz_get_ui(code.get());
    }
    return result;
}

mxArray* valuesOfIntegerCodes(formatCodes& codes, const mxArray* k) {
    const char* command = "int2num";
    // A logical is no code: true would pass for the code 1.
    if (!mxIsNumeric(k) || mxIsSparse(k) || mxIsComplex(k))
        throw bridgeError("quantum:badArgument",
                          std::string(command) + ": the codes must be a real full numeric array");
    mxArray* result =
        numericResult(mxGetNumberOfDimensions(k), mxGetDimensions(k), mxDOUBLE_CLASS, mxREAL);
    double* values = mxGetPr(result);
    const std::size_t count = mxGetNumberOfElements(k);
    integer code;
    for (std::size_t i = 0; i < count; ++i) {
        const bool whole = readInteger(k, i, code.get());
        const auto where = [&] {
            return "element " + std::to_string(i + 1) + " (" + shownCode(k, i, code.get()) + ")";
        };
        // This test must come before decodeElement: after a false return the code still holds the
        // previous element, or 0 at the first, and that would be decoded in its place.
        if (!whole)
            throw fault(command, where(), "is not a whole number");
        decodeElement(codes, code.get(), values[i], command, where);
    }
    return result;
}

mxArray* digitCodes(formatCodes& codes, const mxArray* x, int digitBits) {
    const char* command = digitBits == 4 ? "num2hex" : "num2bin";
    const double* values = realValues(x, command);
    const std::size_t count = mxGetNumberOfElements(x);
    const std::size_t digits = digitCount(codes, digitBits);
    mxArray* result = charResult(static_cast<mwSize>(count), static_cast<mwSize>(digits));
    mxChar* text = static_cast<mxChar*>(mxGetData(result));
    integer code;
    integer pattern;
    // mpz_get_str wants room for a sign and the terminating null besides the digits.
    std::vector<char> buffer(digits + 2);
    for (std::size_t i = 0; i < count; ++i) {
        encodeElement(codes, values, i, code.get(), command);
        codes.pattern(pattern.get(), code.get());
        mpz_get_str(buffer.data(), digitBits == 4 ? 16 : 2, pattern.get());
        const std::string written(buffer.data());
        // mpz_get_str writes no leading zeros, so they are added here: the pattern 5 of a 10-bit
        // word comes out as "5", padding is 2 and the row reads 005. The subtraction is unsigned
        // and relies on a nonnegative pattern that fits the word.
        const std::size_t padding = digits - written.size();
        // The matrix is stored by columns, so neighbouring digits of a row lie count characters
        // apart: with 3 rows, row index 1 fills places 1, 4 and 7.
        for (std::size_t j = 0; j < digits; ++j)
            text[i + j * count] = j < padding ? '0' : written[j - padding];
    }
    return result;
}

namespace {

// Where the digits of one code lie: digit j at first[j * stride].
struct digitRow {
    // Points into the Octave array that was passed in, so a digitRow is usable only while that
    // array lives.
    const mxChar* first;
    std::size_t stride;
};

// The rows of a char matrix of codes, each of digits characters.
std::vector<digitRow> matrixRows(const mxArray* text, std::size_t digits, const char* command,
                                 int digitBits, std::uint32_t wordLength) {
    if (!mxIsChar(text) || mxGetNumberOfDimensions(text) != 2)
        throw bridgeError("quantum:badArgument",
                          std::string(command) + ": the codes must be a char matrix, one row of " +
                              digitName(digitBits) + " digits per value");
    const std::size_t rows = mxGetM(text);
    const std::size_t columns = mxGetN(text);
    // Without rows there is no width to hold against the word, so a 0-by-0 char passes and gives
    // an empty column.
    if (rows > 0 && columns != digits)
        throw bridgeError("quantum:badCode",
                          std::string(command) + ": each row must hold exactly " +
                              std::to_string(digits) + " " + digitName(digitBits) +
                              " digits for a word of " + std::to_string(wordLength) +
                              " bits, not " + std::to_string(columns));
    const mxChar* chars = static_cast<const mxChar*>(mxGetData(text));
    std::vector<digitRow> result(rows);
    for (std::size_t i = 0; i < rows; ++i)
        result[i] = digitRow{chars + i, rows};
    return result;
}

// The rows of a cell array of codes, each a character row of digits
// characters.
std::vector<digitRow> cellRows(const mxArray* text, std::size_t digits, const char* command,
                               int digitBits) {
    const std::size_t count = mxGetNumberOfElements(text);
    std::vector<digitRow> result(count);
    for (std::size_t i = 0; i < count; ++i) {
        const mxArray* code = mxGetCell(text, i);
        // mxGetCell may return null for a cell that was never filled, so that test comes first.
        // The exact length matters because the digit loop later reads that many characters from
        // each row without looking at its size.
        if (code == nullptr || !mxIsChar(code) || mxGetNumberOfDimensions(code) != 2 ||
            mxGetM(code) != 1 || mxGetN(code) != digits)
            throw bridgeError("quantum:badCode",
                              std::string(command) + ": element " + std::to_string(i + 1) +
                                  " must be a row of exactly " + std::to_string(digits) + " " +
                                  digitName(digitBits) + " digits");
        result[i] = digitRow{static_cast<const mxChar*>(mxGetData(code)), 1};
    }
    return result;
}

} // namespace

mxArray* valuesOfDigitCodes(formatCodes& codes, const mxArray* text, int digitBits) {
    const char* command = digitBits == 4 ? "hex2num" : "bin2num";
    const std::size_t digits = digitCount(codes, digitBits);
    // All lengths are checked here before any digit is decoded, so a cell of the wrong length is
    // reported even when an earlier one holds a bad digit. Whatever is not a cell goes to
    // matrixRows, which refuses all but char.
    const std::vector<digitRow> rows =
        mxIsCell(text) ? cellRows(text, digits, command, digitBits)
                       : matrixRows(text, digits, command, digitBits, codes.wordLength());
    const mwSize dims[] = {static_cast<mwSize>(rows.size()), 1};
    mxArray* result = numericResult(2, dims, mxDOUBLE_CLASS, mxREAL);
    double* values = mxGetPr(result);
    // The leading digit holds the word's top bits, the rest of it zero.
    const int topBits = static_cast<int>(codes.wordLength() - (digits - 1) * digitBits);
    integer pattern;
    integer code;
    std::string row(digits, '0');
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = 0; j < digits; ++j) {
            const mxChar c = rows[i].first[j * rows[i].stride];
            const int digit = digitValue(c, digitBits);
            // Ten bits in three hex digits leave topBits = 10 - 2 * 4 = 2, so a leading digit of 4
            // or more is refused: 3ff passes and 400 does not. In binary topBits is 1, and
            // digitValue has already limited the digit to 0 or 1.
            if (digit < 0 || (j == 0 && digit >= (1 << topBits)))
                throw badDigit(command, i, c, digit < 0, codes.wordLength(), digitBits);
            row[j] = static_cast<char>(c);
        }
        // Each character of the row has passed digitValue for this base, so the parse cannot fail
        // and its return value is not consulted.
        mpz_set_str(pattern.get(), row.c_str(), digitBits == 4 ? 16 : 2);
        codes.codeOfPattern(code.get(), pattern.get());
        decodeElement(codes, code.get(), values[i], command, [&] {
            // A binary row has one digit per bit, so rows of more than 40 digits are cut to their
            // first 32 to keep the message short.
            const std::string shownRow = row.size() <= 40 ? row : row.substr(0, 32) + "...";
            return "row " + std::to_string(i + 1) + " (" + shownRow + ")";
        });
    }
    return result;
}
