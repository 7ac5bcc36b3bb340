#include "format_quantizer.h"

#include "dyadic_number.h"
#include "fixed_point_rounding.h"
#include "float_rounding.h"

namespace {

const quantizerSettings& validated(const quantizerSettings& settings) {
    validateQuantizerSettings(settings);
    return settings;
}

std::int64_t floatFractionBits(const quantizerSettings& settings) {
    return std::int64_t{settings.wordLength} - settings.exponentLength - 1;
}

number epsOf(const quantizerSettings& settings) {
    if (isFixedPointMode(settings.mode)) {
        return powerOfTwo(-settings.fractionLength);
    }
    if (isFloatMode(settings.mode)) {
        return powerOfTwo(-floatFractionBits(settings));
    }
    return number();
}

// A coarse order of values by sign, top bit and the 20 bits below it: a < b
// implies key(a) <= key(b), so values with different keys compare as their
// keys do and only equal keys need an exact comparison. NaN, never logged, gets 0.
// normalized holds the magnitude's top bits, the top one at bit 63.
inline std::int64_t keyOf(bool negative, std::int64_t top, std::uint64_t normalized) {
    const std::int64_t key =
        ((top + (std::int64_t{1} << 33)) << 20) + static_cast<std::int64_t>(normalized >> 43);
    return negative ? -key : key;
}

// The key of a wide value, read from its MPFR value: sign, top exponent
// (x.topExponent()) and the top limb, which holds the top bit at bit 63.
inline std::int64_t wideOrderKey(const number& x) {
    mpfr_srcptr wide = x.wideValue();
    const mpfr_prec_t limbs = (mpfr_get_prec(wide) + 63) / 64;
    const std::uint64_t normalized =
        static_cast<const mp_limb_t*>(mpfr_custom_get_significand(wide))[limbs - 1];
    return keyOf(mpfr_signbit(wide) != 0, mpfr_get_exp(wide), normalized);
}

std::int64_t generalOrderKey(const number& x) {
    if (x.isRegular()) {
        const number::integer k = x.significand();
        const uint128 m = k < 0 ? -static_cast<uint128>(k) : static_cast<uint128>(k);
        const int bits = static_cast<int>(x.significantBits());
        const auto normalized = static_cast<std::uint64_t>((m << (128 - bits)) >> 64);
        return keyOf(k < 0, x.topExponent(), normalized);
    }
    if (x.isWide()) {
        return wideOrderKey(x);
    }
    if (x.isInfinity()) {
        const std::int64_t beyond = std::int64_t{1} << 62;
        return x.isNegative() ? -beyond : beyond;
    }
    return 0; // a zero, or NaN
}

// The same, with the values of a fixed-point datapath read here. Without a
// branch on the sign, which is as likely one way as the other.
inline std::int64_t orderKey(const number& x) {
    std::int64_t k = 0;
    std::int64_t e = 0;
    if (!x.smallSignificand(k, e)) {
        return x.isZero() ? 0 : generalOrderKey(x);
    }
    const std::uint64_t sign = static_cast<std::uint64_t>(k >> 63); // 0 or all ones
    const std::uint64_t m = (static_cast<std::uint64_t>(k) ^ sign) - sign;
    const int zeros = __builtin_clzll(m);
    const std::int64_t top = e + (64 - zeros);
    const std::uint64_t key =
        static_cast<std::uint64_t>((top + (std::int64_t{1} << 33)) << 20) + ((m << zeros) >> 43);
    return static_cast<std::int64_t>((key ^ sign) - sign);
}

} // namespace

formatQuantizer::formatQuantizer(const quantizerSettings& settings, bool unitVariant)
    : quantizer(settings.wordLength, epsOf(validated(settings))), settings_(settings),
      unitVariant_(unitVariant) {
    if (isFixedPointMode(settings.mode)) {
        fixedPoint_ = std::make_unique<fixedPointRounding>(
            settings.wordLength, settings.fractionLength, isTwosComplementMode(settings.mode),
            settings.rounding, settings.overflow);
        lowest_ = fixedPoint_->lowest();
        highest_ = fixedPoint_->highest();
        realmin_ = eps;
    } else if (isFloatMode(settings.mode)) {
        floatingPoint_ = std::make_unique<floatRounding>(
            settings.wordLength, settings.exponentLength, settings.rounding, settings.overflow);
        highest_ = floatingPoint_->realmax();
        lowest_ = -highest_;
        realmin_ = floatingPoint_->realmin();
    } else {
        lowest_ = infinity(-1);
        highest_ = infinity(1);
    }
    reset();
}

formatQuantizer::~formatQuantizer() = default;

void formatQuantizer::quantize(number& value) {
    ++operations_;
    // A wide value into a fixed-point word (every value of a datapath wider
    // than 126 bits): logged, then rounded in place where it rounds into the
    // range, which settles nearly every such value without a copy.
    if (value.isWide() && fixedPoint_ != nullptr && !unitVariant_) {
        // A regular value whose key lies between the logged extremes' keys
        // changes nothing in the log.
        if (!mpfr_regular_p(value.wideValue())) {
            logValue(value);
        } else if (const std::int64_t key = wideOrderKey(value);
                   !(key > smallestKey_ && key < largestKey_)) {
            logOutside(value, key);
        }
        count(fixedPoint_->applyWideValue(value));
        return;
    }
    // The usual fixed-point case: the rounded integer k lies in the range,
    // and so far inside the log (the value is within one unit of k) that
    // the log cannot change.
    using int64Rounding = fixedPointRounding::int64Rounding;
    std::int64_t k = 0;
    const int64Rounding rounding = fixedPoint_ != nullptr && !unitVariant_
                                       ? fixedPoint_->roundInt64(value, k)
                                       : int64Rounding::none;
    const bool rounded = rounding == int64Rounding::inRange;
    if (rounded && k > smallestUnits_ && k < largestUnits_) {
        fixedPoint_->write(value, k);
        if (k == 0) {
            ++underflows_;
        }
        return;
    }
    logValue(value);
    if (unitVariant_ && isWithinEpsOfOne(value)) {
        value.setScaled(std::int64_t{1}, 0);
        return;
    }
    roundingOutcome outcome;
    if (rounded) {
        fixedPoint_->write(value, k);
        outcome.underflow = k == 0;
    } else if (rounding == int64Rounding::outOfRange) {
        outcome = fixedPoint_->applyOutOfRange(value, k);
    } else if (fixedPoint_) {
        outcome = fixedPoint_->applyBeyondRange(value);
    } else if (floatingPoint_) {
        outcome = floatingPoint_->apply(value);
    } else {
        // "none": only bound the width, so that an unquantized recursion
        // does not grow without limit.
        // Inline values are far narrower than that.
        value.normalize();
        const mpfr_prec_t widest = number::divisionPrecision();
        if (value.isWide() && value.significantBits() > static_cast<std::uint64_t>(widest)) {
            mpfr_prec_round(value.mpfr(), widest, MPFR_RNDN);
            value.normalize();
        }
    }
    count(outcome);
}

void formatQuantizer::count(const roundingOutcome& outcome) {
    if (outcome.overflow) {
        eventCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(eventCount) + 1u);
    }
    if (outcome.underflow) {
        ++underflows_;
    }
}

// |value - 1| < eps, with value - 1 formed exactly; false for NaN and
// +-Inf, and always when eps is 0.
bool formatQuantizer::isWithinEpsOfOne(const number& value) const {
    number distance = value;
    distance -= number(1.0, 0, false);
    return distance < eps && -eps < distance;
}

const char* formatQuantizer::modeName() const {
    return quantizerModeName(settings_.mode);
}

const char* formatQuantizer::roundModeName() const {
    return ::roundModeName(settings_.rounding);
}

const char* formatQuantizer::overflowModeName() const {
    return ::overflowModeName(settings_.overflow);
}

std::int64_t formatQuantizer::fractionLength() const {
    if (isFixedPointMode(settings_.mode)) {
        return settings_.fractionLength;
    }
    return isFloatMode(settings_.mode) ? floatFractionBits(settings_) : 0;
}

std::uint32_t formatQuantizer::exponentLength() const {
    return isFloatMode(settings_.mode) ? settings_.exponentLength : 0;
}

void formatQuantizer::addCounts(std::uint32_t overflows, std::uint64_t underflows,
                                std::uint64_t operations) {
    eventCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(eventCount) + overflows);
    underflows_ += underflows;
    operations_ += operations;
}

// NaN never enters the log.
void formatQuantizer::logRange(const number& smallest, const number& largest) {
    if (!smallest.isNaN()) {
        logSmallest(smallest, orderKey(smallest));
    }
    if (!largest.isNaN()) {
        logLargest(largest, orderKey(largest));
    }
}

// Most values lie strictly between the logged extremes' keys, which
// settles them. (An empty log's keys are crossed, which no key passes.)
void formatQuantizer::logValue(const number& value) {
    const std::int64_t key = orderKey(value);
    // Only zeros (and NaN) have the key 0: a zero between logged extremes of
    // either sign, or equal to one of them, changes nothing either.
    const bool inside = (key > smallestKey_ && key < largestKey_) ||
                        (key == 0 && smallestKey_ <= 0 && largestKey_ >= 0);
    if (!inside) {
        logOutside(value, key);
    }
}

void formatQuantizer::logOutside(const number& value, std::int64_t key) {
    if (value.isNaN()) {
        return;
    }
    logSmallest(value, key);
    logLargest(value, key);
}

void formatQuantizer::logSmallest(const number& value, std::int64_t key) {
    if (key < smallestKey_ || (key == smallestKey_ && value < smallestLogged_)) {
        smallestLogged_ = value;
        smallestKey_ = key;
        smallestUnits_ = fixedPoint_ ? fixedPoint_->unitsBound(value, true) : INT64_MAX;
    }
}

void formatQuantizer::logLargest(const number& value, std::int64_t key) {
    if (key > largestKey_ || (key == largestKey_ && largestLogged_ < value)) {
        largestLogged_ = value;
        largestKey_ = key;
        largestUnits_ = fixedPoint_ ? fixedPoint_->unitsBound(value, false) : INT64_MIN;
    }
}

void formatQuantizer::releaseScratch() {
    if (fixedPoint_) {
        fixedPoint_->releaseScratch();
    }
    if (floatingPoint_) {
        floatingPoint_->releaseScratch();
    }
}

void formatQuantizer::reset() {
    eventCount = 0;
    underflows_ = 0;
    operations_ = 0;
    smallestLogged_ = infinity(1);
    largestLogged_ = infinity(-1);
    smallestKey_ = orderKey(smallestLogged_);
    largestKey_ = orderKey(largestLogged_);
    smallestUnits_ = INT64_MAX; // an empty log admits nothing
    largestUnits_ = INT64_MIN;
}
