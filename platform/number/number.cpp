// number: the general paths behind the inline ones of number.h. Values the
// inline form cannot take, and the operations it cannot do exactly in
// 128-bit integers, go through MPFR: each result is computed exactly (or,
// for /, rounded once) into a per-thread scratch value at the precision it
// needs (a wide value times a one-limb factor, and sums whose operands
// span a few limbs, into limbs on the stack by GMP's mpn functions), then
// stored at its significant bits: inline whenever it fits, else as a copy
// of its limbs into the destination's block (wideBlock).
#include "number.h"

#include <algorithm>
#include <cstring>

static_assert(sizeof(number) == 24, "a number is three words");
static_assert(GMP_NUMB_BITS == 64 && sizeof(mp_limb_t) == 8, "64-bit limbs");

namespace {

// The storage of a wide value: one block holding its MPFR structure, the
// number of limbs that follow, and those limbs, the structure set up over
// them with MPFR's custom interface. Storing a value of k limbs into a block
// of at least k limbs is a copy of its limbs, with no MPFR call. A number
// that a raw writer may change through mpfr() holds a block of capacity 0
// instead, whose limbs MPFR itself allocated (mpfr_init2), so that the
// writer may give it any precision; normalize() brings the value back into
// a block with limbs of its own. Blocks come from GMP's memory functions, so
// that whatever policy those follow for running out of memory covers them.
struct wideBlock {
    __mpfr_struct value; // first: a number's box() points here
    std::int64_t capacity;
};

mp_limb_t* limbsOf(wideBlock* block) {
    return reinterpret_cast<mp_limb_t*>(block + 1);
}

// A kept block's successor in its free list, held where its limbs go.
wideBlock* nextOf(wideBlock* block) {
    wideBlock* next;
    std::memcpy(&next, limbsOf(block), sizeof next);
    return next;
}

void setNext(wideBlock* block, wideBlock* next) {
    std::memcpy(limbsOf(block), &next, sizeof next);
}

wideBlock* blockOf(mpfr_srcptr x) {
    return reinterpret_cast<wideBlock*>(const_cast<mpfr_ptr>(x));
}

std::size_t bytesOf(std::int64_t capacity) {
    return sizeof(wideBlock) + static_cast<std::size_t>(capacity) * sizeof(mp_limb_t);
}

void* allocateBytes(std::size_t bytes) {
    void* (*allocate)(std::size_t) = nullptr;
    mp_get_memory_functions(&allocate, nullptr, nullptr);
    return allocate(bytes);
}

void freeBytes(void* pointer, std::size_t bytes) {
    void (*release)(void*, std::size_t) = nullptr;
    mp_get_memory_functions(nullptr, nullptr, &release);
    release(pointer, bytes);
}

// Blocks are kept for reuse in classes of 2, 4, ..., 64 limbs (up to 4096
// bits), a few dozen kilobytes at most; wider ones are freed when released.
constexpr int keptClasses = 6;
constexpr std::size_t keptBytesLimit = std::size_t{1} << 15;

// The class whose capacity 2 << class first holds the given limbs.
int classOf(std::int64_t limbs) {
    return limbs <= 2 ? 0 : 63 - __builtin_clzll(static_cast<std::uint64_t>(limbs - 1));
}

// Everything the arithmetic keeps per thread, in one place so that an
// operation finds it with one lookup of the thread's storage. Constant
// initialised and trivially destroyed, so reading it costs no guard; the
// thread's exit gives back what it holds (exitRelease). The defaults are
// here as well: each thread works at its own precision, and the library is
// shared and never unloaded, so every Octave module that links it sees the
// same pair on the host's thread.
struct threadState {
    unsigned long defaultPrecision = 53;
    bool defaultForceMultiple = false;
    bool exitReleaseArmed = false;
    // The kept blocks, by class, and the bytes they hold.
    wideBlock* freeBlocks[keptClasses] = {};
    std::size_t keptBytes = 0;
    // Every result of the general paths that MPFR computes is formed in the
    // scratch first (operands may alias the destination): a custom value over
    // limbs of its own, grown when a result needs more.
    __mpfr_struct scratch = {};
    mp_limb_t* scratchLimbs = nullptr;
    std::int64_t scratchCapacity = 0;
};
thread_local threadState state;

void releaseThreadCaches(threadState& s) {
    for (wideBlock*& list : s.freeBlocks) {
        while (list != nullptr) {
            wideBlock* block = list;
            list = nextOf(block);
            freeBytes(block, bytesOf(block->capacity));
        }
    }
    s.keptBytes = 0;
    if (s.scratchLimbs != nullptr) {
        freeBytes(s.scratchLimbs, static_cast<std::size_t>(s.scratchCapacity) * sizeof(mp_limb_t));
        s.scratchLimbs = nullptr;
        s.scratchCapacity = 0;
    }
}

// Gives back the thread's blocks and scratch when the thread ends. Reached
// only when memory is first allocated, since the first use of a thread_local
// object with a destructor registers it at a cost. Numbers may be released
// after the thread's destructors have run: their blocks are then freed, not
// kept, as no block fits the bound any more.
struct exitRelease {
    ~exitRelease() {
        releaseThreadCaches(state);
        state.keptBytes = keptBytesLimit + 1;
    }
    bool touched = false;
};
thread_local exitRelease exitReleaser;

void armExitRelease(threadState& s) {
    if (!s.exitReleaseArmed) {
        s.exitReleaseArmed = true;
        exitReleaser.touched = true;
    }
}

wideBlock* newBlock(threadState& s, std::int64_t capacity) {
    armExitRelease(s);
    wideBlock* block = static_cast<wideBlock*>(allocateBytes(bytesOf(capacity)));
    block->capacity = capacity;
    return block;
}

// A block of at least the given limbs, its value not yet set.
wideBlock* takeBlock(std::int64_t limbs) {
    threadState& s = state;
    const int kind = classOf(limbs);
    if (kind >= keptClasses) {
        return newBlock(s, limbs);
    }
    wideBlock* block = s.freeBlocks[kind];
    if (block == nullptr) {
        return newBlock(s, std::int64_t{2} << kind);
    }
    s.freeBlocks[kind] = nextOf(block);
    s.keptBytes -= bytesOf(block->capacity);
    return block;
}

void giveBack(wideBlock* block) {
    if (block->capacity == 0) {
        mpfr_clear(&block->value);
        freeBytes(block, sizeof(wideBlock));
        return;
    }
    threadState& s = state;
    const std::size_t bytes = bytesOf(block->capacity);
    const int kind = classOf(block->capacity);
    if (kind < keptClasses && s.keptBytes + bytes <= keptBytesLimit) {
        setNext(block, s.freeBlocks[kind]);
        s.freeBlocks[kind] = block;
        s.keptBytes += bytes;
        return;
    }
    freeBytes(block, bytes);
}

// The scratch at the given precision, holding +0.
mpfr_ptr scratch(mpfr_prec_t precision) {
    threadState& s = state;
    const std::int64_t limbs = (precision + 63) / 64;
    if (limbs > s.scratchCapacity) {
        armExitRelease(s);
        void* grown = allocateBytes(static_cast<std::size_t>(limbs) * sizeof(mp_limb_t));
        if (s.scratchLimbs != nullptr) {
            freeBytes(s.scratchLimbs,
                      static_cast<std::size_t>(s.scratchCapacity) * sizeof(mp_limb_t));
        }
        s.scratchLimbs = static_cast<mp_limb_t*>(grown);
        s.scratchCapacity = limbs;
    }
    mpfr_custom_init_set(&s.scratch, MPFR_ZERO_KIND, 0, precision, s.scratchLimbs);
    return &s.scratch;
}

unsigned long roundUpToMultipleOf64(unsigned long precision) {
    const unsigned long largest = ~0ul - 63; // the largest multiple of 64
    return precision > largest ? largest : (precision + 63) / 64 * 64;
}

// target[0, count) := source[0, count), for the few limbs of a wide value,
// without the call of a memcpy.
void copyLimbs(mp_limb_t* target, const mp_limb_t* source, std::int64_t count) {
    std::int64_t i = 0;
    for (; i + 2 <= count; i += 2) {
        __builtin_memcpy(target + i, source + i, 2 * sizeof(mp_limb_t));
    }
    if (i < count) {
        target[i] = source[i];
    }
}

// target[0, count) := 0, the same way.
void zeroLimbs(mp_limb_t* target, std::int64_t count) {
    std::int64_t i = 0;
    for (; i + 2 <= count; i += 2) {
        __builtin_memset(target + i, 0, 2 * sizeof(mp_limb_t));
    }
    if (i < count) {
        target[i] = 0;
    }
}

// The MPFR kind of a value, signed by its sign, for mpfr_custom_init_set.
int signedKindOf(mpfr_srcptr x) {
    const int kind = mpfr_regular_p(x) ? MPFR_REGULAR_KIND
                     : mpfr_zero_p(x)  ? MPFR_ZERO_KIND
                     : mpfr_inf_p(x)   ? MPFR_INF_KIND
                                       : MPFR_NAN_KIND;
    return mpfr_signbit(x) ? -kind : kind;
}

// Precision that holds a + b (or a - b) exactly. A regular value is an
// integer of get_prec bits times 2^(exp - prec), so the sum spans from the
// lower of the two lowest bits up to one carry bit above the higher top bit.
// With a zero, NaN or Inf operand the result is an operand or a special
// value, held at either operand's precision.
mpfr_prec_t exactSumPrecision(mpfr_srcptr a, mpfr_srcptr b) {
    const mpfr_prec_t pa = mpfr_get_prec(a);
    const mpfr_prec_t pb = mpfr_get_prec(b);
    if (!mpfr_regular_p(a) || !mpfr_regular_p(b))
        return std::max(pa, pb);
    const mpfr_exp_t ea = mpfr_get_exp(a);
    const mpfr_exp_t eb = mpfr_get_exp(b);
    const mpfr_exp_t top = std::max(ea, eb) + 1;
    const mpfr_exp_t bottom = std::min(ea - pa, eb - pb);
    return top - bottom;
}

// An integer of pa bits times one of pb bits has at most pa + pb bits.
mpfr_prec_t exactProductPrecision(mpfr_srcptr a, mpfr_srcptr b) {
    if (!mpfr_regular_p(a) || !mpfr_regular_p(b))
        return MPFR_PREC_MIN;
    return mpfr_get_prec(a) + mpfr_get_prec(b);
}

uint128 magnitudeOf(number::integer k) {
    return k < 0 ? -static_cast<uint128>(k) : static_cast<uint128>(k);
}

int bitLengthOf(uint128 m) {
    const std::uint64_t high = static_cast<std::uint64_t>(m >> 64);
    return high != 0 ? 128 - __builtin_clzll(high)
                     : (m != 0 ? 64 - __builtin_clzll(static_cast<std::uint64_t>(m)) : 0);
}

// mpfr_min_prec of a regular value, read from its limbs without a call:
// the bits from the top one down to the lowest one set. MPFR keeps the bits
// below the precision zero, and a regular value's top limb is never zero.
mpfr_prec_t significantBitsOf(mpfr_srcptr x) {
    const mp_limb_t* limbs = static_cast<const mp_limb_t*>(mpfr_custom_get_significand(x));
    const mpfr_prec_t count = (mpfr_get_prec(x) + 63) / 64;
    mpfr_prec_t lowest = 0;
    while (limbs[lowest] == 0) {
        ++lowest;
    }
    return 64 * (count - lowest) - __builtin_ctzll(limbs[lowest]);
}

// For a regular MPFR value of bits = significantBitsOf(x) <= 127 significant
// bits: its odd significand k and exponent e (value = k * 2^e), and true.
bool readInline(mpfr_srcptr x, mpfr_prec_t bits, number::integer& k, std::int64_t& e,
                std::int64_t limit) {
    const std::int64_t exponent = static_cast<std::int64_t>(mpfr_get_exp(x)) - bits;
    if (bits > 127 || exponent < -limit || exponent > limit) {
        return false;
    }
    // The significant bits all lie in the top two limbs.
    const mp_limb_t* limbs = static_cast<const mp_limb_t*>(mpfr_custom_get_significand(x));
    const mpfr_prec_t count = (mpfr_get_prec(x) + 63) / 64;
    const uint128 top =
        (static_cast<uint128>(limbs[count - 1]) << 64) | (count >= 2 ? limbs[count - 2] : 0);
    const uint128 m = top >> (128 - bits);
    k = mpfr_signbit(x) ? -static_cast<number::integer>(m) : static_cast<number::integer>(m);
    e = exponent;
    return true;
}

} // namespace

// A read-only MPFR value over an inline number's significand, for the
// general paths: no allocation.
struct numberView {
    mp_limb_t limbs[2];
    __mpfr_struct value;
};

namespace {

// The view of k * 2^e for a nonzero k of at most 127 bits.
mpfr_srcptr viewOfScaled(number::integer k, std::int64_t e, numberView& view) {
    const uint128 m = magnitudeOf(k);
    const int bits = bitLengthOf(m);
    const uint128 aligned = m << (128 - bits);
    if (bits <= 64) {
        view.limbs[0] = static_cast<mp_limb_t>(aligned >> 64);
    } else {
        view.limbs[0] = static_cast<mp_limb_t>(aligned);
        view.limbs[1] = static_cast<mp_limb_t>(aligned >> 64);
    }
    mpfr_custom_init_set(&view.value, k < 0 ? -MPFR_REGULAR_KIND : MPFR_REGULAR_KIND,
                         static_cast<mpfr_exp_t>(e + bits), bits, view.limbs);
    return &view.value;
}

} // namespace

mpfr_srcptr viewOf(const number& n, numberView& view) {
    if (n.isWide()) {
        return n.box();
    }
    if (n.isRegular()) {
        return viewOfScaled(n.significand(), n.exponent(), view);
    }
    const int kind = n.isZero() ? MPFR_ZERO_KIND : n.isInfinity() ? MPFR_INF_KIND : MPFR_NAN_KIND;
    mpfr_custom_init_set(&view.value, n.isNegative() ? -kind : kind, 0, MPFR_PREC_MIN, view.limbs);
    return &view.value;
}

void number::releaseCaches() {
    releaseThreadCaches(state);
}

std::uint32_t number::defaultRecorded() {
    return recordedPrecision(state.defaultPrecision, false);
}

unsigned long number::getDefaultPrecision() {
    return state.defaultPrecision;
}

bool number::getDefaultForceMultiplePrecision() {
    return state.defaultForceMultiple;
}

void number::setDefaultPrecision(unsigned long precision, bool forceMultiple) {
    threadState& s = state;
    s.defaultPrecision = forceMultiple ? roundUpToMultipleOf64(precision) : precision;
    s.defaultForceMultiple = forceMultiple;
}

mpfr_prec_t number::divisionPrecision() {
    const unsigned long limit = (static_cast<unsigned long>(MPFR_PREC_MAX) - 64) / 2;
    const unsigned long precision = state.defaultPrecision;
    if (precision > limit)
        return MPFR_PREC_MAX;
    return std::max<mpfr_prec_t>(2 * precision + 64, 128);
}

inline mpfr_ptr number::wideStorage(std::int64_t limbs) {
    if (isWide()) {
        wideBlock* block = blockOf(box());
        if (block->capacity >= limbs) {
            return &block->value;
        }
    }
    return newWideStorage(limbs);
}

mpfr_ptr number::newWideStorage(std::int64_t limbs) {
    if (isWide()) {
        giveBack(blockOf(box()));
    }
    wideBlock* block = takeBlock(limbs);
    low_ = reinterpret_cast<std::uintptr_t>(block);
    high_ = 0;
    exponent_ = tagWide;
    return &block->value;
}

void number::store(mpfr_srcptr value) {
    if (!mpfr_regular_p(value)) {
        const bool negative = mpfr_signbit(value) != 0;
        if (mpfr_nan_p(value)) {
            setNaN(false); // the NaN that arithmetic makes
        } else if (mpfr_inf_p(value)) {
            setInfinity(negative);
        } else {
            setZero(negative);
        }
        return;
    }
    integer k = 0;
    std::int64_t e = 0;
    const mpfr_prec_t bits = significantBitsOf(value);
    if (readInline(value, bits, k, e, exponentLimit)) {
        if (isWide()) {
            releaseWide();
        }
        low_ = static_cast<std::uint64_t>(k);
        high_ = static_cast<std::int64_t>(k >> 64);
        exponent_ = static_cast<std::int32_t>(e);
        return;
    }
    // The value's top limbs: the bits below its significant ones are zero.
    const mpfr_prec_t count = (mpfr_get_prec(value) + 63) / 64;
    const mpfr_prec_t kept = (bits + 63) / 64;
    const mp_limb_t* limbs = static_cast<const mp_limb_t*>(mpfr_custom_get_significand(value));
    const int kind = mpfr_signbit(value) ? -MPFR_REGULAR_KIND : MPFR_REGULAR_KIND;
    const mpfr_exp_t exponent = mpfr_get_exp(value);
    mpfr_ptr x = wideStorage(kept);
    mp_limb_t* target = limbsOf(blockOf(x));
    copyLimbs(target, limbs + (count - kept), kept);
    mpfr_custom_init_set(x, kind, exponent, bits, target);
}

void number::writeBeyondRange(integer k, std::int64_t e) {
    // k as an integer, scaled by 2^e in MPFR, which takes the exponent range
    // into account.
    numberView view;
    mpfr_srcptr x = viewOfScaled(k, 0, view);
    mpfr_ptr result = scratch(mpfr_get_prec(x));
    mpfr_mul_2si(result, x, static_cast<long>(e), MPFR_RNDN);
    low_ = 0;
    high_ = 0;
    exponent_ = tagZero;
    store(result);
}

namespace {

// Whether an exponent lies within MPFR's current range.
bool withinRange(std::int64_t exponent) {
    return exponent >= mpfr_get_emin() && exponent <= mpfr_get_emax();
}

// Whether an exponent lies between those of two operands (inclusive). The
// operands of the general paths are values of MPFR's current range (wide
// values were made in it; the views of inline values lie in MPFR's default
// range, which the library expects never to be narrowed), so such a result
// lies in it too: only results beyond their operands need withinRange(),
// which costs two calls.
bool withinOperands(std::int64_t exponent, std::int64_t a, std::int64_t b) {
    return exponent >= std::min(a, b) && exponent <= std::max(a, b);
}

// The exact sum (or difference) of two regular MPFR values whose aligned
// span fits a few limbs, the sums of a wide filter: both integers shifted
// to the lower one's unit, added or the smaller magnitude subtracted with
// GMP's mpn functions, and the result viewed as an MPFR value over limbs
// on the stack. form() is false, having made nothing, for a wider span or
// a result outside MPFR's exponent range.
struct limbSum {
    static constexpr mp_size_t widest = 12;
    mp_limb_t x[widest + 1];
    mp_limb_t y[widest + 1];
    __mpfr_struct view;
    bool isZero = false;

    // target := the limbs of v shifted up by shift bits, in size limbs.
    static void placeShifted(mp_limb_t* target, mp_size_t size, mpfr_srcptr v, std::int64_t shift) {
        const mp_size_t count = (mpfr_get_prec(v) + 63) / 64;
        const mp_limb_t* limbs = static_cast<const mp_limb_t*>(mpfr_custom_get_significand(v));
        const mp_size_t offset = static_cast<mp_size_t>(shift / 64);
        const unsigned bits = static_cast<unsigned>(shift % 64);
        zeroLimbs(target, offset);
        if (bits == 0) {
            copyLimbs(target + offset, limbs, count);
            target[offset + count] = 0;
        } else {
            target[offset + count] = mpn_lshift(target + offset, limbs, count, bits);
        }
        zeroLimbs(target + offset + count + 1, size - offset - count);
    }

    bool form(mpfr_srcptr a, mpfr_srcptr b, bool subtract) {
        const std::int64_t topA = mpfr_get_exp(a);
        const std::int64_t topB = mpfr_get_exp(b);
        // Each value is an integer of whole limbs times 2^(exp - 64 limbs).
        const std::int64_t unitA = topA - 64 * ((mpfr_get_prec(a) + 63) / 64);
        const std::int64_t unitB = topB - 64 * ((mpfr_get_prec(b) + 63) / 64);
        const std::int64_t bottom = std::min(unitA, unitB);
        // One bit above the higher top for a carry.
        const std::int64_t span = std::max(topA, topB) + 1 - bottom;
        if (span > 64 * widest) {
            return false;
        }
        const mp_size_t size = static_cast<mp_size_t>((span + 63) / 64);
        placeShifted(x, size, a, unitA - bottom);
        placeShifted(y, size, b, unitB - bottom);
        const bool negativeA = mpfr_signbit(a) != 0;
        const bool negativeB = (mpfr_signbit(b) != 0) != subtract;
        bool negative = negativeA;
        if (negativeA == negativeB) {
            mpn_add_n(x, x, y, size); // no carry out: the span has room for it
        } else {
            const int order = mpn_cmp(x, y, size);
            if (order == 0) {
                isZero = true;
                return true;
            }
            if (order > 0) {
                mpn_sub_n(x, x, y, size);
            } else {
                mpn_sub_n(x, y, x, size);
                negative = negativeB;
            }
        }
        mp_size_t used = size;
        while (x[used - 1] == 0) {
            --used;
        }
        const int zeros = __builtin_clzll(x[used - 1]);
        if (zeros != 0) {
            mpn_lshift(x, x, used, static_cast<unsigned>(zeros));
        }
        const std::int64_t exponent = bottom + 64 * used - zeros;
        if (!withinOperands(exponent, topA, topB) && !withinRange(exponent)) {
            return false;
        }
        mpfr_custom_init_set(&view, negative ? -MPFR_REGULAR_KIND : MPFR_REGULAR_KIND,
                             static_cast<mpfr_exp_t>(exponent), 64 * used, x);
        return true;
    }
};

} // namespace

void number::sumSlow(number& destination, const number& a, const number& b, bool subtract) {
    if (a.isRegular() && b.isRegular()) {
        // Exact in 128-bit integers when both aligned operands stay below
        // 2^126, so that their sum stays below 2^127.
        const std::int64_t bottom = std::min(a.exponent(), b.exponent());
        const std::int64_t shiftA = a.exponent() - bottom;
        const std::int64_t shiftB = b.exponent() - bottom;
        const int bitsA = bitLengthOf(magnitudeOf(a.significand()));
        const int bitsB = bitLengthOf(magnitudeOf(b.significand()));
        if (bitsA + shiftA <= 126 && bitsB + shiftB <= 126) {
            const integer x = static_cast<integer>(static_cast<uint128>(a.significand()) << shiftA);
            const integer y = static_cast<integer>(static_cast<uint128>(b.significand()) << shiftB);
            destination.setScaled(subtract ? x - y : x + y, bottom);
            return;
        }
    }
    // A zero and a wide value: the wide value, negated when subtracted (its
    // storage compact, as every result's).
    if (a.isZero() && b.isWide() && mpfr_regular_p(b.box())) {
        if (&destination != &b) {
            destination.store(b.box());
        }
        destination.normalize();
        if (subtract) {
            destination.negate();
        }
        return;
    }
    if (b.isZero() && a.isWide() && mpfr_regular_p(a.box())) {
        if (&destination != &a) {
            destination.store(a.box());
        }
        destination.normalize();
        return;
    }
    numberView viewA, viewB;
    mpfr_srcptr x = a.isWide() ? a.box() : viewOf(a, viewA);
    mpfr_srcptr y = b.isWide() ? b.box() : viewOf(b, viewB);
    if (mpfr_regular_p(x) && mpfr_regular_p(y)) {
        limbSum sum;
        if (sum.form(x, y, subtract)) {
            if (sum.isZero) {
                destination.setZero(false); // an exact cancellation: +0 when rounding to nearest
            } else {
                destination.store(&sum.view);
            }
            return;
        }
    }
    mpfr_ptr exact = scratch(exactSumPrecision(x, y));
    if (subtract) {
        mpfr_sub(exact, x, y, MPFR_RNDN);
    } else {
        mpfr_add(exact, x, y, MPFR_RNDN);
    }
    destination.store(exact);
}

namespace {

// The exact product of a regular MPFR value of at most 7 limbs and m * 2^e,
// m of one limb, negated when negative, as a view over limbs (9 of them):
// one mpn_mul_1 and at most one shift, in place of mpfr_mul and its
// scratch. False, having made nothing, for wider values or a result outside
// MPFR's exponent range.
bool viewOfLimbProduct(mpfr_srcptr x, mp_limb_t m, std::int64_t e, bool negative,
                       mp_limb_t (&limbs)[9], __mpfr_struct& view) {
    const mp_size_t count = (mpfr_get_prec(x) + 63) / 64;
    if (count > 7) {
        return false;
    }
    const mp_limb_t* significand = static_cast<const mp_limb_t*>(mpfr_custom_get_significand(x));
    // x's limbs are an integer of 64 count bits with its top bit set, so
    // times m (>= 1) they fill count limbs and perhaps one more.
    limbs[count] = mpn_mul_1(limbs, significand, count, m);
    mp_size_t size = count;
    std::int64_t exponent = static_cast<std::int64_t>(mpfr_get_exp(x)) + e;
    if (limbs[count] != 0) {
        const int zeros = __builtin_clzll(limbs[count]);
        if (zeros != 0) {
            mpn_lshift(limbs, limbs, count + 1, static_cast<unsigned>(zeros));
        }
        size = count + 1;
        exponent += 64 - zeros;
    }
    const std::int64_t factorExponent = e + (64 - __builtin_clzll(m));
    if (!withinOperands(exponent, mpfr_get_exp(x), factorExponent) && !withinRange(exponent)) {
        return false;
    }
    mpfr_custom_init_set(&view, negative ? -MPFR_REGULAR_KIND : MPFR_REGULAR_KIND,
                         static_cast<mpfr_exp_t>(exponent), 64 * size, limbs);
    return true;
}

} // namespace

void number::productSlow(number& destination, const number& a, const number& b) {
    // A wide value times an inline one of at most 64 bits: a filter's
    // coefficient times a wide state.
    const number* wide = a.isWide() ? &a : &b;
    const number& other = a.isWide() ? b : a;
    if (wide->isWide() && other.isRegular() && mpfr_regular_p(wide->box())) {
        const uint128 m = magnitudeOf(other.significand());
        if ((m >> 64) == 0) {
            mp_limb_t limbs[9];
            __mpfr_struct view;
            const bool negative = (mpfr_signbit(wide->box()) != 0) != other.isNegative();
            if (viewOfLimbProduct(wide->box(), static_cast<mp_limb_t>(m), other.exponent(),
                                  negative, limbs, view)) {
                destination.store(&view);
                return;
            }
        }
    }
    if (a.isRegular() && b.isRegular()) {
        const uint128 ma = magnitudeOf(a.significand());
        const uint128 mb = magnitudeOf(b.significand());
        if (bitLengthOf(ma) + bitLengthOf(mb) <= 127) {
            const integer m = static_cast<integer>(ma * mb);
            const bool negative = a.isNegative() != b.isNegative();
            destination.setScaled(negative ? -m : m, a.exponent() + b.exponent());
            return;
        }
    }
    numberView viewA, viewB;
    mpfr_srcptr x = viewOf(a, viewA);
    mpfr_srcptr y = viewOf(b, viewB);
    mpfr_ptr exact = scratch(exactProductPrecision(x, y));
    mpfr_mul(exact, x, y, MPFR_RNDN);
    destination.store(exact);
}

void number::quotient(number& destination, const number& a, const number& b) {
    numberView viewA, viewB;
    mpfr_srcptr x = viewOf(a, viewA);
    mpfr_srcptr y = viewOf(b, viewB);
    mpfr_ptr rounded = scratch(divisionPrecision());
    mpfr_div(rounded, x, y, MPFR_RNDN);
    destination.store(rounded);
}

number& number::operator/=(const number& rhs) {
    quotient(*this, *this, rhs);
    return *this;
}

number operator/(const number& lhs, const number& rhs) {
    number result(0.0, 0, false);
    result.precision_ = lhs.precision_;
    number::quotient(result, lhs, rhs);
    return result;
}

bool number::lessSlow(const number& rhs) const {
    numberView viewA, viewB;
    return mpfr_less_p(viewOf(*this, viewA), viewOf(rhs, viewB)) != 0;
}

bool number::equalSlow(const number& rhs) const {
    numberView viewA, viewB;
    return mpfr_equal_p(viewOf(*this, viewA), viewOf(rhs, viewB)) != 0;
}

double number::todoubleSlow() const {
    numberView view;
    mpfr_srcptr x = viewOf(*this, view);
    if (mpfr_nan_p(x)) {
        return doubleFromBits(defaultNaNBits);
    }
    return mpfr_get_d(x, MPFR_RNDN);
}

void number::assignSlow(const number& other) {
    precision_ = other.precision_;
    if (other.isWide()) {
        copyWide(other);
        return;
    }
    releaseWide();
    low_ = other.low_;
    high_ = other.high_;
    exponent_ = other.exponent_;
}

void number::copyWide(const number& other) {
    replicate(other.box());
}

// This number (not source's owner) becomes wide, holding the same MPFR value
// as source at the same precision, whatever kind of value it is.
void number::replicate(mpfr_srcptr source) {
    const mpfr_prec_t precision = mpfr_get_prec(source);
    const mpfr_prec_t count = (precision + 63) / 64;
    const int kind = signedKindOf(source);
    const mpfr_exp_t exponent = mpfr_regular_p(source) ? mpfr_get_exp(source) : 0;
    mpfr_ptr x = wideStorage(count);
    mp_limb_t* target = limbsOf(blockOf(x));
    if (mpfr_regular_p(source)) {
        copyLimbs(target, static_cast<const mp_limb_t*>(mpfr_custom_get_significand(source)),
                  count);
    }
    mpfr_custom_init_set(x, kind, exponent, precision, target);
}

void number::releaseWide() {
    giveBack(blockOf(box()));
    low_ = 0;
    high_ = 0;
    exponent_ = tagZero;
}

void number::negateWide() {
    mpfr_neg(box(), box(), MPFR_RNDN);
}

bool number::wideIsNegative() const {
    return mpfr_signbit(box()) != 0;
}

std::int64_t number::wideTopExponent() const {
    return mpfr_get_exp(box());
}

std::uint64_t number::wideSignificantBits() const {
    return mpfr_regular_p(box()) ? significantBitsOf(box()) : 0;
}

// A value MPFR allocated, which a raw writer may give any precision: the
// value already held, or a copy of it in a block of capacity 0.
mpfr_ptr number::mpfr() {
    if (isWide() && blockOf(box())->capacity == 0) {
        return box();
    }
    numberView view;
    mpfr_srcptr x = viewOf(*this, view);
    wideBlock* raw = static_cast<wideBlock*>(allocateBytes(sizeof(wideBlock)));
    raw->capacity = 0;
    mpfr_init2(&raw->value, mpfr_get_prec(x));
    mpfr_set(&raw->value, x, MPFR_RNDN); // exact: the same precision
    if (isWide()) {
        giveBack(blockOf(box()));
    }
    low_ = reinterpret_cast<std::uintptr_t>(raw);
    high_ = 0;
    exponent_ = tagWide;
    return &raw->value;
}

// The fields are mutable for this: the const access moves an inline value
// into the wide form, into a block of the library's own (a reader changes
// nothing).
mpfr_srcptr number::wideOfInline() const {
    numberView view;
    mpfr_srcptr x = viewOf(*this, view);
    const_cast<number*>(this)->replicate(x);
    return box();
}

// Inline values are always normalized; this is the wide form's part.
void number::normalizeWide() {
    wideBlock* block = blockOf(box());
    mpfr_ptr x = &block->value;
    if (!mpfr_regular_p(x)) {
        const bool negative = mpfr_signbit(x) != 0;
        const bool nan = mpfr_nan_p(x) != 0;
        const bool infinite = mpfr_inf_p(x) != 0;
        releaseWide();
        if (nan) {
            setNaN(negative);
        } else if (infinite) {
            setInfinity(negative);
        } else {
            setZero(negative);
        }
        return;
    }
    if (block->capacity == 0) {
        // A raw writer's value: stored anew, then given back.
        low_ = 0;
        high_ = 0;
        exponent_ = tagZero;
        store(x);
        giveBack(block);
        return;
    }
    integer k = 0;
    std::int64_t e = 0;
    const mpfr_prec_t bits = significantBitsOf(x);
    if (readInline(x, bits, k, e, exponentLimit)) {
        releaseWide();
        low_ = static_cast<std::uint64_t>(k);
        high_ = static_cast<std::int64_t>(k >> 64);
        exponent_ = static_cast<std::int32_t>(e);
        return;
    }
    const mpfr_prec_t precision = mpfr_get_prec(x);
    if (bits != precision) {
        // The significant bits end in the top limbs (the bits below them are
        // zero): those move down to the block's start.
        const mpfr_prec_t count = (precision + 63) / 64;
        const mpfr_prec_t kept = (bits + 63) / 64;
        mp_limb_t* limbs = limbsOf(block);
        if (kept != count) {
            std::memmove(limbs, limbs + (count - kept),
                         static_cast<std::size_t>(kept) * sizeof(mp_limb_t));
        }
        mpfr_custom_init_set(x, mpfr_signbit(x) ? -MPFR_REGULAR_KIND : MPFR_REGULAR_KIND,
                             mpfr_get_exp(x), bits, limbs);
    }
}
