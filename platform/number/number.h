// number: one real value of arbitrary precision, exact where a fixed-point
// datapath needs it to be, over GNU MPFR for values too wide to hold inline.
//
// Rounding rules (the whole point of the library is that only quantizers
// ever round a fixed-point datapath):
//  - construction and assignment from a double are exact; NaN (its sign and
//    payload) and +-Inf are kept;
//  - +, -, *, unary - and the compound forms are exact: the result gets as
//    many significant bits as it needs, whatever the operands' exponents;
//    a NaN they make is the positive quiet NaN;
//  - / rounds to nearest, ties to even, at max(2p + 64, 128) significant bits,
//    p being the current default precision (divisionPrecision());
//  - comparisons are exact; todouble() rounds to nearest, ties to even,
//    overflowing to +-Inf;
//  - a value's storage follows the bits it holds (trailing zero bits are
//    dropped after every operation), so a quantized value does not keep the
//    width of the exact product it came from.
//
// The default precision and its force-multiple flag are per thread (each
// thread's pair starts at 53 bits with the flag off), so that calls on two
// threads each work at their own precision. With the flag on a precision is rounded
// up to a multiple of 64. A number's own precision attribute only records the
// precision it was made with (in 32 bits: larger requests are recorded as
// 2^32 - 1); assignment from a double takes on the current default.
//
// Storage. A finite nonzero value of at most 127 significant bits whose
// exponent lies within +-2^29 is held inline, as k * 2^e with k an odd
// signed integer below 2^127 in magnitude (the inline form); zeros,
// infinities and NaN are inline too, marked by tags in the exponent field.
// Only wider values (an exact product of two wide values, a quotient, a
// 'none' result that keeps its bits) take the wide form: an MPFR value of
// their significant bits over limbs of a block allocated apart, which the
// number keeps while its values fit it and which is reused per thread once
// given back (see number.cpp). The common operations on inline
// values are defined in this header, so that they run without a call; every
// other case goes to number.cpp.
#pragma once

#include <mpfr.h>

#include <cstdint>

#include "double_fields.h"
#include "int128.h"

class number {
  public:
    // The inline significand k.
    using integer = int128;

    // A number of the given value, exact, recorded at the given precision
    // (rounded up to a multiple of 64 when forceMultiple is true).
    number(double value, unsigned long precision, bool forceMultiple)
        : precision_(recordedPrecision(precision, forceMultiple)) {
        writeDouble(value);
    }
    // Zero at the current default precision.
    number() : low_(0), high_(0), exponent_(tagZero), precision_(defaultRecorded()) {}
    number(const number& other) : precision_(other.precision_) {
        if (other.exponent_ != tagWide) {
            low_ = other.low_;
            high_ = other.high_;
            exponent_ = other.exponent_;
        } else {
            exponent_ = tagZero;
            copyWide(other);
        }
    }
    // The source keeps a fresh zero, so it remains usable.
    number(number&& other) noexcept
        : low_(other.low_), high_(other.high_), exponent_(other.exponent_),
          precision_(other.precision_) {
        other.low_ = 0;
        other.high_ = 0;
        other.exponent_ = tagZero;
    }
    ~number() {
        if (exponent_ == tagWide) {
            releaseWide();
        }
    }

    number& operator=(const number& other) {
        if (exponent_ != tagWide && other.exponent_ != tagWide) {
            low_ = other.low_;
            high_ = other.high_;
            exponent_ = other.exponent_;
            precision_ = other.precision_;
        } else if (this != &other) {
            assignSlow(other);
        }
        return *this;
    }
    number& operator=(number&& other) noexcept {
        swap(other);
        return *this;
    }
    // Exact; the number takes on the current default precision.
    number& operator=(double value) {
        precision_ = defaultRecorded();
        if (exponent_ == tagWide) {
            releaseWide();
        }
        writeDouble(value);
        return *this;
    }
    // Exchanges the two values and their recorded precisions without
    // copying or allocating.
    void swap(number& other) noexcept {
        const std::uint64_t low = low_;
        const std::int64_t high = high_;
        const std::int32_t exponent = exponent_;
        const std::uint32_t precision = precision_;
        low_ = other.low_;
        high_ = other.high_;
        exponent_ = other.exponent_;
        precision_ = other.precision_;
        other.low_ = low;
        other.high_ = high;
        other.exponent_ = exponent;
        other.precision_ = precision;
    }

    // Exact, in place; return *this.
    number& operator+=(const number& rhs) {
        addInPlace(rhs, false);
        return *this;
    }
    number& operator-=(const number& rhs) {
        addInPlace(rhs, true);
        return *this;
    }
    number& operator*=(const number& rhs) {
        if (!smallProduct(*this, *this, rhs)) {
            productSlow(*this, *this, rhs);
        }
        return *this;
    }
    // Rounded to nearest-even at divisionPrecision() bits.
    number& operator/=(const number& rhs);

    // New numbers; no operand changes. Same rounding as the compound forms.
    number operator+(const number& rhs) const {
        number sum(*this);
        sum += rhs;
        return sum;
    }
    number operator-(const number& rhs) const {
        number difference(*this);
        difference -= rhs;
        return difference;
    }
    number operator-() const {
        number negated(*this);
        negated.negate();
        return negated;
    }

    // exact, false if either is NaN
    bool operator<(const number& rhs) const {
        int order = 0;
        return smallCompare(*this, rhs, order) ? order < 0 : lessSlow(rhs);
    }
    bool operator==(const number& rhs) const {
        if (isRegular() && rhs.isRegular()) {
            return low_ == rhs.low_ && high_ == rhs.high_ && exponent_ == rhs.exponent_;
        }
        return equalSlow(rhs);
    }

    // nearest, ties to even; overflow gives +-Inf
    double todouble() const {
        double result;
        return smallDouble(result) ? result : todoubleSlow();
    }

    // The precision recorded at construction or at the last assignment from
    // a double.
    unsigned long precision() const { return precision_; }

    static unsigned long getDefaultPrecision();
    static bool getDefaultForceMultiplePrecision();
    static void setDefaultPrecision(unsigned long precision, bool forceMultiple);
    // max(2p + 64, 128) for the current default precision p.
    static mpfr_prec_t divisionPrecision();
    // Gives back the memory this thread's arithmetic keeps between
    // operations (its MPFR scratch and the MPFR values it keeps for reuse),
    // so that a call that met wide values leaves nothing behind.
    static void releaseCaches();

    // ---- The inline form, which the quantizers' rounding reads and writes.

    // A finite nonzero value held inline: value = significand() *
    // 2^exponent(), the significand odd.
    bool isRegular() const { return exponent_ < tagZero; }
    bool isZero() const { return exponent_ == tagZero || exponent_ == tagNegativeZero; }
    bool isInfinity() const { return exponent_ == tagInfinity || exponent_ == tagNegativeInfinity; }
    bool isNaN() const { return exponent_ == tagNaN; }
    // A finite nonzero value too wide for the inline form; after raw access
    // through mpfr() and before normalize(), any value.
    bool isWide() const { return exponent_ == tagWide; }
    // The sign bit, for every kind of value (NaN and -0 included).
    bool isNegative() const {
        if (isRegular()) {
            return high_ < 0;
        }
        switch (exponent_) {
        case tagNegativeZero:
        case tagNegativeInfinity:
            return true;
        case tagNaN:
            return (low_ >> 63) != 0;
        case tagWide:
            return wideIsNegative();
        default:
            return false;
        }
    }
    integer significand() const {
        return static_cast<integer>((static_cast<uint128>(high_) << 64) | low_);
    }
    std::int64_t exponent() const { return exponent_; }
    // For a regular value whose significand fits 64 bits: value = k * 2^e,
    // and true; false otherwise.
    bool smallSignificand(std::int64_t& k, std::int64_t& e) const {
        const std::int64_t low = static_cast<std::int64_t>(low_);
        if (!isRegular() || high_ != (low >> 63)) {
            return false;
        }
        k = low;
        e = exponent_;
        return true;
    }
    // For a finite nonzero value (regular or wide): the t with
    // 2^(t-1) <= |value| < 2^t. Far below any format's range for zeros,
    // infinities and NaN, which have none.
    std::int64_t topExponent() const {
        if (isRegular()) {
            const std::int64_t low = static_cast<std::int64_t>(low_);
            if (high_ == (low >> 63)) {
                const std::uint64_t m = low < 0 ? 0 - static_cast<std::uint64_t>(low) : low;
                return exponent_ + (64 - __builtin_clzll(m));
            }
            return exponent_ + bitLength(magnitude(significand()));
        }
        return isWide() ? wideTopExponent() : INT64_MIN / 2;
    }
    // Significant bits of the value; 0 for zeros, infinities and NaN.
    std::uint64_t significantBits() const {
        if (isRegular()) {
            return bitLength(magnitude(significand()));
        }
        return isWide() ? wideSignificantBits() : 0;
    }

    // value = k * 2^e exactly, for |k| < 2^127 and any e; k = 0 gives +0.
    // The recorded precision stays.
    void setScaled(integer k, std::int64_t e) {
        if (exponent_ == tagWide) {
            releaseWide();
        }
        writeInteger(k, e);
    }
    void setScaled(std::int64_t k, std::int64_t e) {
        if (exponent_ == tagWide) {
            releaseWide();
        }
        writeInteger(k, e);
    }
    void setZero(bool negative) { setTag(negative ? tagNegativeZero : tagZero, 0); }
    void setInfinity(bool negative) { setTag(negative ? tagNegativeInfinity : tagInfinity, 0); }
    // The quiet NaN of that sign, as double arithmetic makes it.
    void setNaN(bool negative) {
        setTag(tagNaN, defaultNaNBits | (negative ? std::uint64_t{1} << 63 : 0));
    }

    // The MPFR value of a wide number (isWide() only), read in place: no
    // call, no conversion.
    mpfr_srcptr wideValue() const { return box(); }

    // Raw MPFR access, for code that rounds in MPFR terms. An inline value is
    // first moved into the wide form (at its significant bits). The writable
    // form gives a value MPFR allocated, which a writer may set to any
    // precision and value (copied there first unless the last access was
    // one); a writer that changes the value must call normalize() afterwards,
    // which stores it compactly again, back inline when it fits. The pointer
    // is valid until the next operation that writes the number, the
    // writable access itself included.
    mpfr_srcptr mpfr() const { return isWide() ? box() : wideOfInline(); }
    mpfr_ptr mpfr();
    // value = an exact MPFR value (not this number's own), of any kind,
    // stored compactly: inline when it fits, else at its significant bits.
    // The recorded precision stays. No rounding.
    void assignExact(mpfr_srcptr value) { store(value); }
    // For a wide value: its MPFR value, for a writer that edits it in place
    // at the precision it has (its limbs, sign and exponent, or as the
    // destination of an MPFR function at that precision) and then calls
    // normalize(); never given a new precision or cleared. No copy.
    mpfr_ptr wideInPlace() { return box(); }
    // Drops trailing zero bits of the significand (exact), back to the
    // inline form when the value fits it.
    void normalize() {
        if (exponent_ == tagWide && !wideIsNormalized()) {
            normalizeWide();
        }
    }

  private:
    // Tags of the exponent field; every regular exponent lies below them.
    static constexpr std::int32_t exponentLimit = std::int32_t{1} << 29;
    enum : std::int32_t {
        tagZero = std::int32_t{1} << 30,
        tagNegativeZero,
        tagInfinity,
        tagNegativeInfinity,
        tagNaN, // low_ holds the double's bits: sign and payload
        tagWide // low_ holds the MPFR value
    };
    static constexpr std::uint64_t defaultNaNBits = 0x7ff8000000000000u;

    static uint128 magnitude(integer k) {
        return k < 0 ? -static_cast<uint128>(k) : static_cast<uint128>(k);
    }
    static int bitLength(uint128 m) {
        const std::uint64_t high = static_cast<std::uint64_t>(m >> 64);
        return high != 0 ? 128 - __builtin_clzll(high)
                         : (m != 0 ? 64 - __builtin_clzll(static_cast<std::uint64_t>(m)) : 0);
    }
    static std::uint32_t recordedPrecision(unsigned long precision, bool forceMultiple) {
        if (forceMultiple) {
            const unsigned long largest = ~0ul - 63; // the largest multiple of 64
            precision = precision > largest ? largest : (precision + 63) / 64 * 64;
        }
        return precision > 0xffffffffu ? 0xffffffffu : static_cast<std::uint32_t>(precision);
    }
    static std::uint32_t defaultRecorded();

    void setTag(std::int32_t tag, std::uint64_t low) {
        if (exponent_ == tagWide) {
            releaseWide();
        }
        low_ = low;
        high_ = 0;
        exponent_ = tag;
    }

    // Writes k * 2^e for |k| < 2^127 into a number that is not wide.
    void writeInteger(integer k, std::int64_t e) {
        const std::uint64_t low = static_cast<std::uint64_t>(k);
        if (low == 0) {
            const std::uint64_t high = static_cast<std::uint64_t>(k >> 64);
            if (high == 0) {
                low_ = 0;
                high_ = 0;
                exponent_ = tagZero;
                return;
            }
            k >>= 64;
            e += 64;
            const int zeros = __builtin_ctzll(high);
            k >>= zeros;
            e += zeros;
        } else {
            const int zeros = __builtin_ctzll(low);
            k >>= zeros;
            e += zeros;
        }
        if (e < -exponentLimit || e > exponentLimit) {
            writeBeyondRange(k, e);
            return;
        }
        low_ = static_cast<std::uint64_t>(k);
        high_ = static_cast<std::int64_t>(k >> 64);
        exponent_ = static_cast<std::int32_t>(e);
    }
    void writeInteger(std::int64_t k, std::int64_t e) {
        if (k == 0) {
            low_ = 0;
            high_ = 0;
            exponent_ = tagZero;
            return;
        }
        const int zeros = __builtin_ctzll(static_cast<std::uint64_t>(k));
        k >>= zeros;
        e += zeros;
        if (e < -exponentLimit || e > exponentLimit) {
            writeBeyondRange(k, e);
            return;
        }
        low_ = static_cast<std::uint64_t>(k);
        high_ = k >> 63;
        exponent_ = static_cast<std::int32_t>(e);
    }

    // Reads a double's fields into a number that is not wide.
    void writeDouble(double value) {
        const doubleFields fields = fieldsOf(value);
        const bool negative = fields.negative;
        if (!fields.isFinite()) {
            const bool nan = fields.fraction != 0;
            low_ = nan ? doubleBits(value) : 0;
            high_ = 0;
            exponent_ = nan ? tagNaN : negative ? tagNegativeInfinity : tagInfinity;
            return;
        }
        const std::uint64_t significand = fields.significand();
        if (significand == 0) {
            low_ = 0;
            high_ = 0;
            exponent_ = negative ? tagNegativeZero : tagZero;
            return;
        }
        const int zeros = __builtin_ctzll(significand);
        const std::int64_t k = static_cast<std::int64_t>(significand >> zeros);
        low_ = static_cast<std::uint64_t>(negative ? -k : k);
        high_ = negative ? -1 : 0;
        exponent_ = static_cast<std::int32_t>(fields.exponent() + zeros);
    }

    // The exact double of a regular value of at most 53 bits in the normal
    // range, and true; false for anything else.
    bool smallDouble(double& result) const {
        std::int64_t k, e;
        if (!smallSignificand(k, e)) {
            return specialDouble(result);
        }
        const std::uint64_t m = k < 0 ? 0 - static_cast<std::uint64_t>(k) : k;
        if (m >> 53 != 0) {
            return false;
        }
        const double d = static_cast<double>(k); // exact
        const std::int64_t field = fieldsOf(d).biasedExponent + e;
        if (field < 1 || field > 2046) {
            return false;
        }
        result = doubleFromBits(doubleBits(d) + (static_cast<std::uint64_t>(e) << 52));
        return true;
    }
    bool specialDouble(double& result) const {
        std::uint64_t bits;
        switch (exponent_) {
        case tagZero:
            bits = 0;
            break;
        case tagNegativeZero:
            bits = std::uint64_t{1} << 63;
            break;
        case tagInfinity:
            bits = std::uint64_t{0x7ff} << 52;
            break;
        case tagNegativeInfinity:
            bits = std::uint64_t{0xfff} << 52;
            break;
        case tagNaN:
            bits = low_;
            break;
        default:
            return false;
        }
        result = doubleFromBits(bits);
        return true;
    }

    // *this += b (or -= b), exactly. Two regular values of at most 63 bits
    // within 62 bits of each other, or a zero and a regular value, are added
    // here; every other case goes to the general path.
    void addInPlace(const number& b, bool subtract) {
        if (isRegular() && b.isRegular()) {
            const std::int64_t ka = static_cast<std::int64_t>(low_);
            const std::int64_t kb = static_cast<std::int64_t>(b.low_);
            if (high_ == (ka >> 63) && b.high_ == (kb >> 63)) {
                const std::int64_t ea = exponent_;
                const std::int64_t eb = b.exponent_;
                const std::int64_t bottom = ea < eb ? ea : eb;
                const std::int64_t shiftA = ea - bottom;
                const std::int64_t shiftB = eb - bottom;
                if ((shiftA | shiftB) <= 62) {
                    // Each shifted operand stays below 2^125 in magnitude.
                    const integer a = static_cast<integer>(
                        static_cast<uint128>(static_cast<integer>(ka)) << shiftA);
                    const integer c = static_cast<integer>(
                        static_cast<uint128>(static_cast<integer>(kb)) << shiftB);
                    writeInteger(subtract ? a - c : a + c, bottom);
                    return;
                }
            }
        } else if (isZero() && b.isRegular()) {
            // A zero operand leaves the other one (negated when subtracted).
            const integer k = b.significand();
            const integer signedK = subtract ? -k : k;
            low_ = static_cast<std::uint64_t>(signedK);
            high_ = static_cast<std::int64_t>(signedK >> 64);
            exponent_ = b.exponent_;
            return;
        } else if (b.isZero()) {
            if (isRegular()) {
                return;
            }
            if (isZero()) {
                // Rounding to nearest: the sum of two zeros is -0 only when
                // both terms are -0.
                const bool bNegative = (b.exponent_ == tagNegativeZero) != subtract;
                exponent_ = exponent_ == tagNegativeZero && bNegative ? tagNegativeZero : tagZero;
                return;
            }
        }
        sumSlow(*this, *this, b, subtract);
    }

    // destination = a * b for two regular values of at most 63 bits, or a
    // zero and a regular value or zero. False, having written nothing,
    // otherwise. destination may be a or b.
    static bool smallProduct(number& destination, const number& a, const number& b) {
        std::int64_t ka, ea, kb, eb;
        if (a.smallSignificand(ka, ea) && b.smallSignificand(kb, eb)) {
            const std::int64_t e = ea + eb;
            if (e < -exponentLimit || e > exponentLimit) {
                return false;
            }
            // A product of odd integers is odd: already normalized.
            const integer k = static_cast<integer>(ka) * kb;
            destination.low_ = static_cast<std::uint64_t>(k);
            destination.high_ = static_cast<std::int64_t>(k >> 64);
            destination.exponent_ = static_cast<std::int32_t>(e);
            return true;
        }
        const bool aFinite = a.isRegular() || a.isZero();
        const bool bFinite = b.isRegular() || b.isZero();
        if (aFinite && bFinite && (a.isZero() || b.isZero())) {
            // Zero times a finite value is a zero signed by the signs' product.
            const bool negative = a.isNegative() != b.isNegative();
            destination.low_ = 0;
            destination.high_ = 0;
            destination.exponent_ = negative ? tagNegativeZero : tagZero;
            return true;
        }
        return false;
    }

    // The order of two values (-1, 0, 1), each regular of at most 63 bits
    // or zero, and true; false otherwise. In 64-bit arithmetic: values of
    // different signs or magnitudes order by sign and top bit; two values
    // with the same top bit are aligned without leaving 64 bits.
    static bool smallCompare(const number& a, const number& b, int& order) {
        std::int64_t ka, ea, kb, eb;
        if (!a.smallSignificand(ka, ea) || !b.smallSignificand(kb, eb)) {
            return zeroCompare(a, b, order);
        }
        if ((ka ^ kb) < 0) {
            order = ka < 0 ? -1 : 1;
            return true;
        }
        const bool negative = ka < 0;
        std::uint64_t ma = negative ? 0 - static_cast<std::uint64_t>(ka) : ka;
        std::uint64_t mb = negative ? 0 - static_cast<std::uint64_t>(kb) : kb;
        const std::int64_t topA = ea - __builtin_clzll(ma);
        const std::int64_t topB = eb - __builtin_clzll(mb);
        int magnitudeOrder;
        if (topA != topB) {
            magnitudeOrder = topA < topB ? -1 : 1;
        } else {
            if (ea >= eb) {
                ma <<= ea - eb;
            } else {
                mb <<= eb - ea;
            }
            magnitudeOrder = ma < mb ? -1 : (ma > mb ? 1 : 0);
        }
        order = negative ? -magnitudeOrder : magnitudeOrder;
        return true;
    }
    // The same when either is a zero and the other a zero or regular.
    static bool zeroCompare(const number& a, const number& b, int& order) {
        if (a.isZero()) {
            if (b.isZero()) {
                order = 0;
                return true;
            }
            if (b.isRegular()) {
                order = b.high_ < 0 ? 1 : -1;
                return true;
            }
        } else if (b.isZero() && a.isRegular()) {
            order = a.high_ < 0 ? -1 : 1;
            return true;
        }
        return false;
    }

    // A wide value that normalizeWide() would leave as it is: regular, wider
    // than the inline form, and its precision its significant bits (the
    // lowest bit of its precision, in the lowest limb, is set). Inline, so
    // that normalizing an already normalized value costs no call.
    bool wideIsNormalized() const {
        mpfr_srcptr x = box();
        const mpfr_prec_t precision = mpfr_get_prec(x);
        if (!mpfr_regular_p(x) || precision <= 127) {
            return false;
        }
        const mp_limb_t lowest = static_cast<const mp_limb_t*>(mpfr_custom_get_significand(x))[0];
        const mpfr_prec_t unused = 64 * ((precision + 63) / 64) - precision;
        return lowest != 0 && __builtin_ctzll(lowest) == unused;
    }

    void negate() {
        if (isRegular()) {
            const integer k = -significand();
            low_ = static_cast<std::uint64_t>(k);
            high_ = static_cast<std::int64_t>(k >> 64);
            return;
        }
        switch (exponent_) {
        case tagZero:
            exponent_ = tagNegativeZero;
            break;
        case tagNegativeZero:
            exponent_ = tagZero;
            break;
        case tagInfinity:
            exponent_ = tagNegativeInfinity;
            break;
        case tagNegativeInfinity:
            exponent_ = tagInfinity;
            break;
        case tagNaN:
            low_ ^= std::uint64_t{1} << 63;
            break;
        default:
            negateWide();
        }
    }

    // The general paths, in number.cpp.
    static void sumSlow(number& destination, const number& a, const number& b, bool subtract);
    static void productSlow(number& destination, const number& a, const number& b);
    static void quotient(number& destination, const number& a, const number& b);
    bool lessSlow(const number& rhs) const;
    bool equalSlow(const number& rhs) const;
    double todoubleSlow() const;
    void writeBeyondRange(integer k, std::int64_t e);
    void assignSlow(const number& other);
    void copyWide(const number& other);
    void releaseWide();
    void negateWide();
    void normalizeWide();
    bool wideIsNegative() const;
    std::int64_t wideTopExponent() const;
    std::uint64_t wideSignificantBits() const;
    // Writes an exact MPFR value (not this number's own) into the number, at
    // its significant bits.
    void store(mpfr_srcptr value);
    // Makes the number wide, its block holding at least the given limbs (the
    // one it has when that does), and returns its MPFR value, to be set.
    mpfr_ptr wideStorage(std::int64_t limbs);
    mpfr_ptr newWideStorage(std::int64_t limbs);
    void replicate(mpfr_srcptr source);
    mpfr_srcptr wideOfInline() const;
    mpfr_ptr box() const { return reinterpret_cast<mpfr_ptr>(static_cast<std::uintptr_t>(low_)); }
    friend mpfr_srcptr viewOf(const number& n, struct numberView& view);
    friend number operator*(const number& lhs, const number& rhs);
    friend number operator/(const number& lhs, const number& rhs);

    // Mutable so that the const raw access can move a value into the wide
    // form; no other const operation changes them.
    mutable std::uint64_t low_;
    mutable std::int64_t high_;
    mutable std::int32_t exponent_;
    std::uint32_t precision_;
};

// Free forms of the product and the quotient; same rounding as *= and /=.
// Either may receive one object as both operands.
inline number operator*(const number& lhs, const number& rhs) {
    number product(0.0, 0, false);
    product.precision_ = lhs.precision_;
    if (!number::smallProduct(product, lhs, rhs)) {
        number::productSlow(product, lhs, rhs);
    }
    return product;
}
number operator/(const number& lhs, const number& rhs);
