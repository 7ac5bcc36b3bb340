// fixed and ufixed against a reference model in plain 128-bit integer
// arithmetic: floor division, remainder against half the divisor, then the
// range test and wrapping with %.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <utility>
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
// Words wider than the 128-bit path (rounded in place on a wide value's
// limbs when the result lies in range), against the same model in GMP
// integers: random values of 100 to 330 significant bits whose magnitudes
// reach from below one unit to beyond the range, with ties, all-ones
// significands that carry into a new top bit, and the range's ends.
TEST(fixedPoint, wordsBeyond128BitsMatchGmpReference) {
    std::mt19937_64 random(200);
    gmp_randstate_t state;
    gmp_randinit_default(state);
    gmp_randseed_ui(state, 200);
    mpz_t j, k, r, lowest, highest, modulus;
    mpz_inits(j, k, r, lowest, highest, modulus, nullptr);
    for (const fixedFormat format :
         {fixedFormat{200, 196, true}, fixedFormat{200, 196, false}, fixedFormat{128, 124, true},
          fixedFormat{130, -20, true}, fixedFormat{256, 300, false}}) {
        std::vector<std::pair<number, int>> inputs; // j * 2^-s, kept with s
        std::vector<std::string> significands;
        for (int n = 0; n < 600; ++n) {
            const int bits = 100 + static_cast<int>(random() % 231);
            mpz_urandomb(j, state, bits);
            mpz_setbit(j, bits - 1);
            switch (n % 4) {
            case 1: // a tie, or one off it, at a few dropped bits
                mpz_fdiv_q_2exp(j, j, 4);
                mpz_mul_2exp(j, j, 4);
                mpz_setbit(j, 3);
                if (n % 8 == 1) {
                    mpz_add_ui(j, j, 1);
                }
                break;
            case 2: // all ones: rounding up carries into a new top bit
                mpz_set_ui(j, 0);
                mpz_setbit(j, bits);
                mpz_sub_ui(j, j, 1);
                break;
            default:
                break;
            }
            if (random() % 2 != 0) {
                mpz_neg(j, j);
            }
            // Magnitudes from about 2^-2 units to 2^(w+2) units.
            const int top = static_cast<int>(random() % (format.wordLength + 5)) - 2;
            const int s = bits - top + format.fractionLength;
            char* text = mpz_get_str(nullptr, 16, j);
            significands.emplace_back(text);
            free(text);
            number value;
            mpfr_set_prec(value.mpfr(), bits + 1);
            mpfr_set_z_2exp(value.mpfr(), j, -s, MPFR_RNDN);
            value.normalize();
            inputs.emplace_back(value, s);
        }
        mpz_set_ui(modulus, 0);
        mpz_setbit(modulus, format.wordLength);
        if (format.isSigned) {
            mpz_fdiv_q_2exp(lowest, modulus, 1);
            mpz_neg(lowest, lowest);
        } else {
            mpz_set_ui(lowest, 0);
        }
        mpz_add(highest, lowest, modulus);
        mpz_sub_ui(highest, highest, 1);
        for (const roundMode rounding : allRoundModes) {
            for (const overflowMode overflow : allOverflowModes) {
                formatQuantizer q = makeQuantizer(format, rounding, overflow);
                std::uint32_t overflows = 0;
                std::uint64_t underflows = 0;
                for (std::size_t n = 0; n < inputs.size(); ++n) {
                    mpz_set_str(j, significands[n].c_str(), 16);
                    const int shift = inputs[n].second - format.fractionLength;
                    // k = round(j * 2^-shift): floor, then the remainder
                    // against half of 2^shift.
                    if (shift > 0) {
                        mpz_fdiv_q_2exp(k, j, shift);
                        mpz_fdiv_r_2exp(r, j, shift);
                        const bool inexact = mpz_sgn(r) != 0;
                        mpz_mul_2exp(r, r, 1);
                        mpz_set_ui(modulus, 0);
                        mpz_setbit(modulus, shift);
                        const int half = mpz_cmp(r, modulus);
                        const bool negative = mpz_sgn(j) < 0;
                        bool up = false;
                        switch (rounding) {
                        case roundMode::floor:
                            break;
                        case roundMode::ceil:
                            up = inexact;
                            break;
                        case roundMode::fix:
                            up = negative && inexact;
                            break;
                        case roundMode::nearest:
                            up = half >= 0;
                            break;
                        case roundMode::round:
                            up = half > 0 || (half == 0 && !negative);
                            break;
                        case roundMode::convergent:
                            up = half > 0 || (half == 0 && mpz_odd_p(k));
                            break;
                        }
                        if (up) {
                            mpz_add_ui(k, k, 1);
                        }
                    } else {
                        mpz_mul_2exp(k, j, -shift);
                    }
                    const bool outside = mpz_cmp(k, lowest) < 0 || mpz_cmp(k, highest) > 0;
                    const bool underflow = mpz_sgn(k) == 0;
                    if (outside && overflow == overflowMode::saturate) {
                        mpz_set(k, mpz_cmp(k, lowest) < 0 ? lowest : highest);
                    } else if (outside) {
                        mpz_sub(k, k, lowest);
                        mpz_fdiv_r_2exp(k, k, format.wordLength);
                        mpz_add(k, k, lowest);
                    }
                    number expected;
                    mpfr_set_prec(expected.mpfr(), format.wordLength + 1);
                    mpfr_set_z_2exp(expected.mpfr(), k, -format.fractionLength, MPFR_RNDN);
                    expected.normalize();
                    number value = inputs[n].first;
                    q.quantize(value);
                    overflows += outside;
                    underflows += underflow && !outside;
                    ASSERT_TRUE(identical(value, expected))
                        << (format.isSigned ? "fixed [" : "ufixed [") << format.wordLength << " "
                        << format.fractionLength << "] " << roundModeName(rounding) << " "
                        << overflowModeName(overflow) << ": " << shown(inputs[n].first) << " gave "
                        << shown(value) << ", expected " << shown(expected);
                    ASSERT_TRUE(isNormalized(value)) << shown(inputs[n].first);
                    ASSERT_EQ(q.overflowCount(), overflows) << shown(inputs[n].first);
                    ASSERT_EQ(q.underflowCount(), underflows) << shown(inputs[n].first);
                }
            }
        }
    }
    mpz_clears(j, k, r, lowest, highest, modulus, nullptr);
    gmp_randclear(state);
}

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
