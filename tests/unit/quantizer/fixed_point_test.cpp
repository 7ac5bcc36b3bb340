// fixed and ufixed against a reference model in plain 128-bit integer
// arithmetic: floor division, remainder against half the divisor, then the
// range test and wrapping with %.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "exact_values.h"
#include "format_quantizer.h"

namespace {

const roundMode allRoundModes[] = {roundMode::ceil,  roundMode::convergent, roundMode::fix,
                                   roundMode::floor, roundMode::nearest,    roundMode::round};
const overflowMode allOverflowModes[] = {overflowMode::saturate, overflowMode::wrap};

int128 power2(int bits) {
    return static_cast<int128>(1) << bits;
}

// round(j / d) for d >= 1.
int128 roundDivided(int128 j, int128 d, roundMode mode) {
    int128 q = j / d;
    int128 r = j % d;
    if (r < 0) { // make it floor division: 0 <= r < d
        q -= 1;
        r += d;
    }
    const bool above = 2 * r > d;
    const bool tie = 2 * r == d;
    switch (mode) {
    case roundMode::floor:
        return q;
    case roundMode::ceil:
        return q + (r != 0);
    case roundMode::fix:
        return q + (j < 0 && r != 0);
    case roundMode::nearest:
        return q + (above || tie);
    case roundMode::round:
        return q + (above || (tie && j > 0));
    case roundMode::convergent:
        return q + (above || (tie && q % 2 != 0));
    }
    return q;
}

struct fixedFormat {
    int wordLength;
    int fractionLength;
    bool isSigned;
};

struct expectation {
    number value;
    bool overflow;
    bool underflow;
};

// The quantized value of j * 2^-s.
expectation reference(int128 j, int s, const fixedFormat& format, roundMode rounding,
                      overflowMode overflow) {
    const int shift = s - format.fractionLength; // j * 2^-shift units of 2^-f
    const int128 k = shift > 0 ? roundDivided(j, power2(shift), rounding) : j * power2(-shift);
    const int128 modulus = power2(format.wordLength);
    const int128 lowest = format.isSigned ? -modulus / 2 : 0;
    const int128 highest = lowest + modulus - 1;
    int128 result = k;
    const bool outside = k < lowest || k > highest;
    if (outside && overflow == overflowMode::saturate) {
        result = k < lowest ? lowest : highest;
    } else if (outside) {
        result = ((k - lowest) % modulus + modulus) % modulus + lowest;
    }
    return {scaled(result, -format.fractionLength), outside, j != 0 && k == 0};
}

formatQuantizer makeQuantizer(const fixedFormat& format, roundMode rounding,
                              overflowMode overflow) {
    quantizerSettings settings;
    settings.mode = format.isSigned ? quantizerMode::fixedPoint : quantizerMode::unsignedFixedPoint;
    settings.rounding = rounding;
    settings.overflow = overflow;
    settings.wordLength = static_cast<std::uint32_t>(format.wordLength);
    settings.fractionLength = format.fractionLength;
    return formatQuantizer(settings);
}

struct input {
    int128 j;
    int s;
};

// Checks every input in every round mode and overflow mode, one quantizer
// per combination so the counts are checked as well.
void checkAgainstReference(const fixedFormat& format, const std::vector<input>& inputs) {
    for (const roundMode rounding : allRoundModes) {
        for (const overflowMode overflow : allOverflowModes) {
            formatQuantizer q = makeQuantizer(format, rounding, overflow);
            std::uint32_t overflows = 0;
            std::uint64_t underflows = 0;
            for (const input& in : inputs) {
                const expectation expected = reference(in.j, in.s, format, rounding, overflow);
                number value = scaled(in.j, -in.s);
                const number original = value;
                q.quantize(value);
                overflows += expected.overflow;
                underflows += expected.underflow;
                ASSERT_TRUE(identical(value, expected.value))
                    << (format.isSigned ? "fixed [" : "ufixed [") << format.wordLength << " "
                    << format.fractionLength << "] " << roundModeName(rounding) << " "
                    << overflowModeName(overflow) << ": " << shown(original) << " gave "
                    << shown(value) << ", expected " << shown(expected.value);
                ASSERT_TRUE(isNormalized(value)) << shown(original);
                ASSERT_EQ(q.overflowCount(), overflows) << shown(original);
                ASSERT_EQ(q.underflowCount(), underflows) << shown(original);
            }
            EXPECT_EQ(q.operationCount(), inputs.size());
        }
    }
}

// Every multiple of 2^-(f+3) from a little beyond the range on one side to
// a little beyond it on the other (so every dropped fraction and tie occurs
// in and out of range), the same points shifted by 2^-(f+67) (significands
// too wide for 64 bits, just off the ties), and values far outside.
std::vector<input> gridAround(const fixedFormat& format) {
    const int s = format.fractionLength + 3;
    const int128 reach = power2(format.wordLength + 4); // four times the range, in 2^-s units
    std::vector<input> inputs;
    for (int128 j = -reach; j <= reach; ++j) {
        inputs.push_back({j, s});
    }
    for (int128 j = -reach; j <= reach; j += 3) {
        inputs.push_back({j * power2(64) + 1, s + 64});
        inputs.push_back({j * power2(64) - 1, s + 64});
    }
    for (const int128 far : {power2(90), power2(90) + 5, power2(70) * 3 + 1}) {
        inputs.push_back({far, s});
        inputs.push_back({-far, s});
    }
    return inputs;
}

TEST(fixedPoint, smallFormatsMatchIntegerReference) {
    const fixedFormat formats[] = {
        {1, 0, true},  {4, 2, true},  {5, -2, true},  {3, 6, true},  {6, 6, true},
        {1, 0, false}, {4, 2, false}, {5, -2, false}, {3, 6, false}, {2, 1, false},
    };
    for (const fixedFormat& format : formats) {
        checkAgainstReference(format, gridAround(format));
    }
}

// Words of 62 bits (the widest of the int64 path) and more: the range ends,
// and random values of up to 110 bits in and beyond the range.
TEST(fixedPoint, wideWordsMatchIntegerReference) {
    std::mt19937_64 random(20240611);
    const fixedFormat formats[] = {
        {100, 90, true}, {100, -20, false}, {63, 0, true}, {62, 0, true}, {62, 7, false}};
    for (const fixedFormat& format : formats) {
        const int s = format.fractionLength + 5;
        const int128 top = power2(format.wordLength + 5 - (format.isSigned ? 1 : 0));
        std::vector<input> inputs;
        for (const int128 edge : {top, -top, top - 16, top - 17, -top - 16, -top + 16}) {
            for (int128 offset = -40; offset <= 40; ++offset) {
                inputs.push_back({edge + offset, s});
                // Significands of at most 53 bits: the int64 path up to 62-bit words.
                inputs.push_back({edge + offset * power2(format.wordLength - 46), s});
            }
        }
        for (int i = 0; i < 400; ++i) {
            const int bits = 40 + static_cast<int>(random() % 71); // 40 to 110 bits
            const int128 magnitude =
                ((static_cast<int128>(random()) << 64) | random()) & (power2(bits) - 1);
            inputs.push_back({i % 2 ? magnitude : -magnitude, s});
        }
        checkAgainstReference(format, inputs);
    }
}

// Words of 125 and 126 bits, the widest that round in 128-bit integers:
// the range ends on a grid of half steps, values off the grid by one step
// (shifted up), and random values of up to 127 bits, in and beyond the range.
TEST(fixedPoint, wordsAtThe128BitLimitMatchIntegerReference) {
    std::mt19937_64 random(126);
    const fixedFormat formats[] = {{126, 4, true}, {126, -3, false}, {125, 0, true}};
    for (const fixedFormat& format : formats) {
        std::vector<input> inputs;
        const int128 edge = power2(format.wordLength - 1);
        for (int128 offset = -40; offset <= 40; ++offset) {
            for (const int128 j : {edge + offset, -edge + offset, 2 * offset}) {
                inputs.push_back({j, format.fractionLength + 1});     // half steps
                inputs.push_back({j / 2, format.fractionLength - 1}); // two steps
            }
        }
        for (int i = 0; i < 400; ++i) {
            const int bits = 60 + static_cast<int>(random() % 68); // 60 to 127 bits
            const auto mask = (static_cast<uint128>(1) << bits) - 1;
            const auto magnitude =
                static_cast<int128>(((static_cast<uint128>(random()) << 64) | random()) & mask);
            inputs.push_back({i % 2 ? magnitude : -magnitude, format.fractionLength + 2});
        }
        checkAgainstReference(format, inputs);
    }
}

// Fraction lengths at the limits: the values lie far from any double's
// exponent, and the shifts far beyond 64 bits.
TEST(fixedPoint, extremeFractionLengths) {
    quantizerSettings settings;
    settings.wordLength = 8;
    settings.fractionLength = 65536;
    formatQuantizer tiny(settings);
    number one = scaled(1, 0);
    tiny.quantize(one); // saturates to 127 * 2^-65536
    EXPECT_TRUE(identical(one, scaled(127, -65536))) << shown(one);
    number small = scaled(-3, -65538); // -0.75 steps
    tiny.quantize(small);
    EXPECT_TRUE(identical(small, scaled(-1, -65536))) << shown(small);

    settings.fractionLength = -65536;
    settings.rounding = roundMode::ceil;
    formatQuantizer huge(settings);
    number value = scaled(1, 0);
    huge.quantize(value); // one step: 2^65536
    EXPECT_TRUE(identical(value, scaled(1, 65536))) << shown(value);
    value = scaled(-1, 0);
    huge.quantize(value); // -1 rounds up to zero
    EXPECT_TRUE(identical(value, scaled(0, 0))) << shown(value);
    EXPECT_EQ(huge.underflowCount(), 1u);
    EXPECT_EQ(huge.overflowCount(), 0u);
}

// Values whose significand reaches far above the word: wrapping keeps only
// the low w bits, saturation the sign.
TEST(fixedPoint, hugeExponentsWrapAndSaturate) {
    quantizerSettings settings;
    settings.overflow = overflowMode::wrap; // fixed [16 15]
    formatQuantizer wrap(settings);
    number value = scaled(1, 1000000);
    wrap.quantize(value);
    EXPECT_TRUE(identical(value, scaled(0, 0)));
    value = scaled(1, 1000000) + scaled(3, -15); // the low bits survive
    wrap.quantize(value);
    EXPECT_TRUE(identical(value, scaled(3, -15))) << shown(value);
    EXPECT_EQ(wrap.overflowCount(), 2u);
    EXPECT_EQ(wrap.underflowCount(), 0u); // wrapping to zero is an overflow only

    settings.overflow = overflowMode::saturate;
    settings.wordLength = 200;
    settings.fractionLength = 10;
    formatQuantizer saturate(settings);
    value = -scaled(1, 1000000);
    saturate.quantize(value);
    EXPECT_TRUE(identical(value, -scaled(1, 189))) << shown(value);
}

} // namespace
