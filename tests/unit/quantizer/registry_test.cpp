/*
 * Exercises the process's table of quantizers through its free functions: registering hands over
 * ownership and yields an id, which then finds, replaces or destroys the object. Ids are passed
 * both as integers and as doubles, and the two forms must agree. The table outlives a single test,
 * so live and removal counts are compared with a value read at the start, and the tests destroy
 * what they register.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "format_quantizer.h"
#include "registry.h"

namespace {

// Default settings give a word length of 16, which tells this object apart from the 24-bit
// replacement used further down.
std::unique_ptr<quantizer> anyQuantizer() {
    return std::make_unique<formatQuantizer>(quantizerSettings{});
}

TEST(registry, idsAreIssuedInOrderAndNeverReused) {
    const std::size_t before = liveQuantizerCount();
    const quantizerId first = registerQuantizer(anyQuantizer());
    const quantizerId second = registerQuantizer(anyQuantizer());
    EXPECT_GE(first, 1u);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(liveQuantizerCount(), before + 2);

    quantizer* object = findQuantizer(static_cast<double>(first));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object, findQuantizer(first));
    EXPECT_EQ(object->wordLength, 16u);

    EXPECT_TRUE(destroyQuantizer(static_cast<double>(first)));
    EXPECT_FALSE(destroyQuantizer(static_cast<double>(first))); // twice is harmless
    EXPECT_EQ(findQuantizer(first), nullptr);
    EXPECT_EQ(findQuantizer(static_cast<double>(first)), nullptr);

    // The freed first id is not handed out again: if the first two were 1 and 2, this one is 3, so
    // a stale id cannot reach a newer object.
    const quantizerId third = registerQuantizer(anyQuantizer());
    EXPECT_EQ(third, second + 1);
    EXPECT_NE(findQuantizer(second), findQuantizer(third));
    EXPECT_TRUE(destroyQuantizer(second));
    EXPECT_TRUE(destroyQuantizer(third));
    EXPECT_EQ(liveQuantizerCount(), before);
}

TEST(registry, refusesWhatIsNoLiveId) {
    const quantizerId live = registerQuantizer(anyQuantizer());
    const quantizerId destroyed = registerQuantizer(anyQuantizer());
    destroyQuantizer(destroyed);
    // Doubles that a careless conversion could turn into an id: live + 0.5 would truncate to the
    // live id, denorm_min to 0, and NaN, the infinities and negatives have no defined conversion
    // to an unsigned integer. 2^53 + 2 is a whole number, but lies where doubles no longer hold
    // every integer.
    const double refused[] = {
        0.0,
        -0.0,
        -1.0,
        static_cast<double>(live) + 0.5,
        std::nan(""),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::ldexp(1.0, 60),
        std::ldexp(1.0, 53) + 2.0,
        static_cast<double>(destroyed),
        static_cast<double>(destroyed + 1000), // never issued
        std::numeric_limits<double>::denorm_min(),
    };
    for (const double id : refused) {
        EXPECT_EQ(findQuantizer(id), nullptr) << id;
        EXPECT_FALSE(destroyQuantizer(id)) << id;
    }
    EXPECT_EQ(findQuantizer(quantizerId{0}), nullptr);
    EXPECT_NE(findQuantizer(static_cast<double>(live)), nullptr);
    EXPECT_THROW(registerQuantizer(nullptr), std::invalid_argument);
    // Ownership moves into the call, so each attempt needs a fresh object.
    for (const double id : refused) {
        EXPECT_FALSE(replaceQuantizer(id, anyQuantizer())) << id;
    }
    destroyQuantizer(live);
}

// A kept pointer is valid while the removals count stands: it moves with
// every destruction and replacement, and with nothing else.
TEST(registry, removalsCountDestructionsAndReplacementsOnly) {
    const std::uint64_t before = quantizerRemovals();
    const quantizerId id = registerQuantizer(anyQuantizer());
    EXPECT_EQ(quantizerRemovals(), before);
    // Refused calls remove nothing, so the count must stand still.
    EXPECT_FALSE(destroyQuantizer(id + 1000));
    EXPECT_FALSE(replaceQuantizer(id + 1000, anyQuantizer()));
    EXPECT_EQ(quantizerRemovals(), before);
    EXPECT_TRUE(replaceQuantizer(id, anyQuantizer()));
    EXPECT_EQ(quantizerRemovals(), before + 1);
    EXPECT_TRUE(destroyQuantizer(id));
    EXPECT_EQ(quantizerRemovals(), before + 2);
}

TEST(registry, replacingKeepsTheIdAndDestroysTheOldObject) {
    const std::size_t before = liveQuantizerCount();
    const quantizerId id = registerQuantizer(anyQuantizer());
    quantizerSettings wider;
    wider.wordLength = 24;
    EXPECT_TRUE(
        replaceQuantizer(static_cast<double>(id), std::make_unique<formatQuantizer>(wider)));
    EXPECT_EQ(liveQuantizerCount(), before + 1);
    ASSERT_NE(findQuantizer(id), nullptr);
    EXPECT_EQ(findQuantizer(id)->wordLength, 24u);
    // A null replacement throws before the old object is touched, so the 24-bit one is still
    // found.
    EXPECT_THROW(replaceQuantizer(id, nullptr), std::invalid_argument);
    EXPECT_EQ(findQuantizer(id)->wordLength, 24u);
    EXPECT_TRUE(destroyQuantizer(id));
    EXPECT_FALSE(replaceQuantizer(id, anyQuantizer())); // destroyed ids stay refused
    EXPECT_EQ(liveQuantizerCount(), before);
}

} // namespace
