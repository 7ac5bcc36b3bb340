#include "datapath_plan.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <utility>

#include "complex_arithmetic.h"
#include "complex_loop.h"
#include "double_fields.h"
#include "exact_values.h"
#include "format_quantizer.h"
#include "order_n_loop.h"
#include "real_steps.h"

namespace {

// Widest magnitude, in bits, of any value presented to a quantizer or held
// as a state: sums of two such values stay within int128.
constexpr int64_t widestValue = 125;
constexpr int64_t widestOperand = 124;
constexpr int64_t largestFractionLength = 900;
// quotientInSteps divides on integers down to this right shift.
constexpr int64_t quotientShiftLimit = 72;

formatQuantizer* servedRole(formatQuantizer* format) {
    if (format == nullptr || format->isUnitVariant()) {
        return nullptr;
    }
    const quantizerSettings& settings = format->settings();
    if (!isFixedPointMode(settings.mode) || settings.wordLength > widestOperand ||
        settings.fractionLength > largestFractionLength ||
        settings.fractionLength < -largestFractionLength) {
        return nullptr;
    }
    return format;
}

// The lowest set bit and the top of a set of doubles' nonzero values.
struct spread {
    int64_t low = INT64_MAX;
    int64_t top = INT64_MIN;
    bool allFinite = true;
    bool negativeZero = false;

    // partsOf's exponents, from the fields directly (inline): this runs
    // over every input sample.
    void add(double value) {
        const doubleFields fields = fieldsOf(value);
        if (!fields.isFinite()) {
            allFinite = false;
            return;
        }
        const uint64_t significand = fields.significand();
        if (significand == 0) {
            negativeZero = negativeZero || fields.negative;
            return;
        }
        low = std::min(low, fields.exponent() + __builtin_ctzll(significand));
        top = std::max(top, fields.exponent() + 64 - __builtin_clzll(significand));
    }
    // A long array is read in chunks with check between them, so that Ctrl-C
    // is seen here as between the loops' blocks.
    void add(const double* values, int64_t count, interruptCheck check = nullptr) {
        constexpr int64_t chunk = 1 << 16;
        for (int64_t start = 0; values != nullptr && start < count; start += chunk) {
            if (check != nullptr && start != 0) {
                check();
            }
            const int64_t end = std::min(count, start + chunk);
            for (int64_t k = start; k < end; ++k) {
                add(values[k]);
            }
        }
    }
    // A state given as a code, value = code·2^e.
    void add(int128 code, int64_t e) {
        if (code == 0) {
            return;
        }
        const uint128 m = code < 0 ? -static_cast<uint128>(code) : static_cast<uint128>(code);
        const uint64_t lowWord = static_cast<uint64_t>(m);
        const uint64_t highWord = static_cast<uint64_t>(m >> 64);
        const int64_t trailing =
            lowWord != 0 ? __builtin_ctzll(lowWord) : 64 + __builtin_ctzll(highWord);
        const int64_t length =
            highWord != 0 ? 128 - __builtin_clzll(highWord) : 64 - __builtin_clzll(lowWord);
        low = std::min(low, e + trailing);
        top = std::max(top, e + length);
    }
    bool empty() const { return low > top; }
    void add(const spread& other) {
        low = std::min(low, other.low);
        top = std::max(top, other.top);
        allFinite = allFinite && other.allFinite;
        negativeZero = negativeZero || other.negativeZero;
    }
};

// Arrays this long are read in parts when the call has threads for them.
constexpr int64_t readInPartsFrom = int64_t{1} << 18;

// The spread of values[0..count), read in parts on the call's threads when
// it is long: the spreads of the parts add up to that of one pass.
spread spreadOf(const double* values, int64_t count, interruptCheck check,
                const inputReading& reading) {
    spread whole;
    if (values == nullptr || reading.parts <= 1 || count < readInPartsFrom) {
        whole.add(values, count, check);
        return whole;
    }
    std::vector<spread> parts(static_cast<size_t>(reading.parts));
    reading.run(reading.parts, [&](int32_t k) {
        const int64_t first = count * k / reading.parts;
        const int64_t end = count * (k + 1) / reading.parts;
        // Read into a local: the parts' results share cache lines.
        spread part;
        part.add(values + first, end - first, check);
        parts[k] = part;
    });
    for (const spread& part : parts) {
        whole.add(part);
    }
    return whole;
}

// values[first..count) on the grid; the entries before first stay zero (the
// leading denominator coefficient, which is not on the coefficients' grid:
// it divides, and shifting it there may be no shift at all).
void onCoefficientGrid(gridCoefficients& result, const double* values, int32_t count, int64_t grid,
                       int32_t first = 0) {
    result.reset(static_cast<size_t>(count));
    for (int32_t k = first; k < count; ++k) {
        const double value = values == nullptr ? 0.0 : values[k];
        const doubleParts parts = partsOf(value);
        result[k].negative = parts.negative;
        if (parts.mantissa != 0) {
            result[k].value = shifted(parts.mantissa, parts.exponent - grid);
        }
    }
}

bool leadIsUnit(const datapathInputs& in, const quantizerRoles& roles) {
    if (in.complexCoefficients) {
        const cnumber lead{numberOf(in.aRe[0]), numberOf(in.aIm == nullptr ? 0.0 : in.aIm[0])};
        return isComplexUnitLead(roles, lead);
    }
    return isUnitLead(roles, numberOf(in.aRe[0]));
}

// ---- The fallback checks of fixed_datapath.h, one for each reason and
// named as it is, in the order planning makes them: each is true when the
// call falls back for that reason.

// The general kernels end the call in an error, on its first column: zi's
// length is not max(nb, na), or the lead is zero outside the unit band. They
// run on every column, even one without samples, but trace mode runs them
// once per sample: a call without a column, or a trace without a sample,
// ends in none. (b and a are never empty: the gateway refuses them first.)
// The unit band, which takes number arithmetic, is tested only for a zero
// lead.
bool kernelError(const datapathInputs& in, const quantizerRoles& roles) {
    if (in.nb < 1 || in.na < 1) {
        return true;
    }
    if (in.nColumns < 1 || (in.trace && in.nSamples < 1)) {
        return false;
    }
    if (in.nStates != std::max(in.nb, in.na)) {
        return true;
    }
    const bool zeroLead =
        in.aRe[0] == 0.0 && (!in.complexCoefficients || in.aIm == nullptr || in.aIm[0] == 0.0);
    return zeroLead && !leadIsUnit(in, roles);
}

// Calls of no sample or one have nothing to gain: the datapath's set-up
// costs what the general kernels spend on a sample.
bool tooFewSamples(const datapathInputs& in) {
    const int64_t samplesFiltered =
        static_cast<int64_t>(in.nSamples) * (in.trace ? std::min(in.nColumns, 1) : in.nColumns);
    return samplesFiltered < 2;
}

// A multiplicand, product or sum quantizer that servedRole refuses; the
// roles' objects otherwise.
bool roleNotServed(datapathPlan& P, const quantizerRoles& roles) {
    P.multiplicand = servedRole(roles.multiplicandFormat);
    P.product = servedRole(roles.productFormat);
    P.sum = servedRole(roles.sumFormat);
    return P.multiplicand == nullptr || P.product == nullptr || P.sum == nullptr;
}

// The coefficients' spread: those of the products, and the lead apart.
struct coefficientSpread {
    spread products;
    spread lead;
};

// A coefficient, the lead included, that is NaN or +-Inf.
bool coefficientNotServed(const datapathInputs& in, coefficientSpread& c) {
    c.products.add(in.bRe, in.nb);
    c.products.add(in.aRe + 1, in.na - 1);
    c.lead.add(in.aRe[0]);
    if (in.complexCoefficients) {
        c.products.add(in.bIm, in.nb);
        if (in.aIm != nullptr) {
            c.products.add(in.aIm + 1, in.na - 1);
            c.lead.add(in.aIm[0]);
        }
    }
    return !c.products.allFinite || !c.lead.allFinite;
}

int64_t usedColumns(const datapathInputs& in) {
    return in.trace ? std::min<int64_t>(in.nColumns, 1) : in.nColumns;
}

// An initial state that is NaN, +-Inf or -0.
bool stateNotServed(const datapathInputs& in, interruptCheck check, spread& states) {
    const int64_t stateCount = static_cast<int64_t>(in.nStates) * usedColumns(in);
    if (in.ziCodesRe != nullptr) {
        for (int64_t k = 0; k < stateCount; ++k) {
            states.add(in.ziCodesRe[k], in.ziCodeExponent);
            states.add(in.ziCodesIm == nullptr ? 0 : in.ziCodesIm[k], in.ziCodeExponent);
        }
        return false;
    }
    states.add(in.ziRe, stateCount, check);
    states.add(in.ziIm, stateCount, check);
    return !states.allFinite || states.negativeZero;
}

// The grids of the products, the sums and the states (P.Lp, P.Ls, P.Lm) and
// the widths above them, which the two checks below test and which then
// choose the integer type.
struct extents {
    int64_t coefficientGrid = 0; // the coefficients' finest bit
    int64_t coefficientTop = 0;
    int64_t widestSum = 0;   // the top of the sums and products
    int64_t widestState = 0; // the top of the states
};

extents measure(datapathPlan& P, const spread& products, const spread& states) {
    extents e;
    // Products: coefficient times multiplicand, on the coefficients' finest bit.
    e.coefficientGrid = products.empty() ? 0 : products.low;
    e.coefficientTop = products.empty() ? 0 : products.top;
    P.Lp = e.coefficientGrid + P.eM;
    // Sums: of sum and product values on the finer of their grids.
    const int64_t topP = P.eP + P.product->settings().wordLength;
    const int64_t topS = P.eS + P.sum->settings().wordLength;
    P.Ls = std::min(P.eS, P.eP);
    e.widestSum = std::max(topS, topP);
    // States: the initial ones and those the recursion stores.
    P.Lm = P.unit ? P.eS : std::min(P.eS, P.eP);
    e.widestState = P.unit ? topS : std::max(topS, topP);
    if (!states.empty()) {
        P.Lm = std::min(P.Lm, states.low);
        e.widestState = std::max(e.widestState, states.top);
    }
    return e;
}

// Coefficients, states or formats so far apart in magnitude that the exact
// products or the states need more than widestValue bits, or the sums more
// than widestOperand.
bool valuesTooFarApart(const datapathPlan& P, const extents& e) {
    const int64_t productWidth =
        e.coefficientTop - e.coefficientGrid + P.multiplicand->settings().wordLength;
    return productWidth > widestValue || e.widestSum - P.Ls > widestOperand ||
           e.widestState - P.Lm > widestValue;
}

// The products' grid outside the doubles' exponents, or the states' grid too
// fine to keep every nonzero state a normal double.
bool gridOutOfRange(const datapathPlan& P) {
    return P.Lp < -1074 || P.Lp > 1023 || P.Lm < -1000;
}

// ---- What planning learns of a call the datapath serves.

// The inputs' grid: a sum that takes in an input does so on the input's
// finest bit when the inputs' spread allows, otherwise on the sum grid, with
// the samples that do not fit taken by the general step.
void placeInputs(datapathPlan& P, interruptCheck check, const inputReading& reading) {
    const datapathInputs& in = P.in;
    const int64_t inputCount = static_cast<int64_t>(in.nSamples) * usedColumns(in);
    // Interleaved parts are read in one pass.
    spread inputs = spreadOf(in.xRe, inputCount * in.inputStride, check, reading);
    if (in.complexInput && in.inputStride == 1) {
        inputs.add(spreadOf(in.xIm, inputCount, check, reading));
    }
    const int64_t topS = P.eS + P.sum->settings().wordLength;
    P.Lx = P.eS;
    if (!inputs.empty() && inputs.low < P.eS &&
        std::max(topS, inputs.top) - inputs.low <= widestOperand) {
        P.Lx = inputs.low;
    }
    P.inputsOnGrid = inputs.empty() || inputs.low >= P.Lx;
}

// Which zero tracker each role's object uses, and how often each object is
// counted among the three roles.
void shareObjects(datapathPlan& P) {
    P.multiplicandZeros = &P.zeros[0];
    P.productZeros = P.product == P.multiplicand ? &P.zeros[0] : &P.zeros[1];
    P.sumZeros = P.sum == P.multiplicand ? &P.zeros[0]
                 : P.sum == P.product    ? P.productZeros
                                         : &P.zeros[2];
    const auto weight = [&](const formatQuantizer* object) {
        return static_cast<uint32_t>((object == P.multiplicand) + (object == P.product) +
                                     (object == P.sum));
    };
    P.multiplicandWeight = weight(P.multiplicand);
    P.productWeight = weight(P.product);
    P.sumWeight = weight(P.sum);
}

// The datapath runs on int64 when every value fits 62 bits; coefficients of
// many bits (unquantized doubles) then have their products alone formed and
// quantized in 128 bits.
void chooseWidths(datapathPlan& P, const extents& e) {
    const int64_t narrowest = 61;
    P.narrow = P.multiplicand->settings().wordLength <= narrowest &&
               P.product->settings().wordLength <= narrowest &&
               P.sum->settings().wordLength <= narrowest && e.widestState - P.Lm <= narrowest &&
               e.widestSum - P.Ls <= narrowest - 1;
    P.wideProducts =
        P.narrow &&
        e.coefficientTop - e.coefficientGrid + P.multiplicand->settings().wordLength > narrowest;
}

// Quantize calls per sample that the kernels count in bulk; the real
// division counts its own.
void countCalls(datapathPlan& P) {
    const datapathInputs& in = P.in;
    const uint64_t terms = static_cast<uint64_t>(in.na) + in.nb - 1;
    if (in.complexStates) {
        P.multiplicandCalls = 2 * terms;
        P.productCalls = 4 * terms;
        P.sumCalls = 4 * terms + (in.complexInput ? 2 : 1);
    } else {
        P.multiplicandCalls = terms + (P.unit ? 0 : 1);
        P.productCalls = terms;
        P.sumCalls = terms + 1;
    }
}

void placeCoefficients(datapathPlan& P, const extents& e) {
    const datapathInputs& in = P.in;
    onCoefficientGrid(P.bRe, in.bRe, in.nb, e.coefficientGrid);
    onCoefficientGrid(P.aRe, in.aRe, in.na, e.coefficientGrid, 1);
    if (in.complexCoefficients) {
        onCoefficientGrid(P.bIm, in.bIm, in.nb, e.coefficientGrid);
        onCoefficientGrid(P.aIm, in.aIm, in.na, e.coefficientGrid, 1);
    }
}

// The real division by a lead other than one.
void planDivision(datapathPlan& P) {
    if (P.unit || P.in.complexStates) {
        return;
    }
    // q / (steps of the product format / 2) = km·2^(eM - eP + 1) / a[0].
    const doubleParts a0 = partsOf(P.in.aRe[0]);
    P.leadNegative = a0.negative;
    P.divisor = a0.mantissa < 0 ? -a0.mantissa : a0.mantissa;
    P.divisionShift = P.eM - P.eP + 1 - a0.exponent;
    // The quotient's numerator fits 128 bits; a shift far to the right
    // leaves every quotient within one half step of zero only when the
    // multiplicands are narrower than it.
    const int64_t w = P.multiplicand->settings().wordLength;
    P.divideByIntegers = P.divisionShift + w <= widestValue &&
                         (P.divisionShift > -quotientShiftLimit || -P.divisionShift >= w);
}

// The low-order loop serves real calls of order 2 at most on int64 values
// whose lead is one or divided on integers, with sums up to 59 bits (its
// input split wants sums below 2^58 steps), whatever their inputs, and
// outputs as doubles.
bool lowOrderLoopServes(const datapathPlan& P) {
    const datapathInputs& in = P.in;
    return !in.complexStates && !in.outputCodes && (P.unit || P.divideByIntegers) && P.narrow &&
           in.na <= 3 && in.nb <= 3 && in.na >= 1 && in.nb >= 1 &&
           P.sum->settings().wordLength <= 59;
}

// The inputs' grid of a call the low-order loop serves, chosen without
// reading the inputs: the sums that take in an input, below 2^59 steps,
// fit 124 bits on it, and every input of at least 2^(eS - 13) in magnitude
// lies on it (a double's lowest bit is 2^-52 of its leading one). The loop
// checks the smaller inputs as it meets them and leaves those off the grid
// to the general step.
void placeLowOrderInputs(datapathPlan& P) {
    P.Lx = P.eS + 59 - widestOperand;
}

datapathPlanning fallingBack(fallbackReason reason) {
    return datapathPlanning{nullptr, servedPath{servingPath::generalKernels, reason}};
}

// One released plan kept for the next: a plan, which holds its coefficients
// in place, is too large for the allocator's fast bins, and a short call
// would otherwise spend as much on allocating it as on planning. Taken and
// given back atomically, since calls may plan on several threads at once.
std::atomic<datapathPlan*> sparePlan{nullptr};

struct sparePlanRelease {
    ~sparePlanRelease() { delete sparePlan.exchange(nullptr); }
} const releaseAtExit;

// A plan as a default-constructed one: the spare is kept reset.
datapathPlanPointer freshPlan() {
    datapathPlan* spare = sparePlan.exchange(nullptr);
    return datapathPlanPointer(spare != nullptr ? spare : new datapathPlan);
}

} // namespace

// The plan is reset before it is kept, so that the spare holds no numbers.
void datapathPlanDeleter::operator()(datapathPlan* plan) const {
    if (sparePlan.load() != nullptr) {
        delete plan;
        return;
    }
    // Made afresh in place: cheaper than assigning a default plan member by member.
    plan->~datapathPlan();
    new (plan) datapathPlan;
    datapathPlan* empty = nullptr;
    if (!sparePlan.compare_exchange_strong(empty, plan)) {
        delete plan;
    }
}

datapathPlanPointer planOfColumns(const datapathPlan& plan, const quantizerRoles& roles,
                                  int32_t firstColumn, int32_t columnCount) {
    datapathPlanPointer share(new datapathPlan(plan));
    datapathPlan& P = *share;
    const int64_t samples = static_cast<int64_t>(firstColumn) * plan.in.nSamples;
    const int64_t states = static_cast<int64_t>(firstColumn) * plan.in.nStates;
    const auto from = [](const auto* values, int64_t first) {
        return values == nullptr ? nullptr : values + first;
    };
    P.in.xRe = from(plan.in.xRe, samples * plan.in.inputStride);
    P.in.xIm = from(plan.in.xIm, samples * plan.in.inputStride);
    P.in.ziRe = from(plan.in.ziRe, states);
    P.in.ziIm = from(plan.in.ziIm, states);
    P.in.ziCodesRe = from(plan.in.ziCodesRe, states);
    P.in.ziCodesIm = from(plan.in.ziCodesIm, states);
    P.in.nColumns = columnCount;
    P.roles = &roles;
    P.multiplicand = roles.multiplicandFormat;
    P.product = roles.productFormat;
    P.sum = roles.sumFormat;
    // Zeros are tracked afresh, as the copies' logs start empty.
    for (zeroTracker& zeros : P.zeros) {
        zeros = zeroTracker{};
    }
    shareObjects(P);
    return share;
}

datapathOutputs outputsOfColumns(const datapathOutputs& outputs, const datapathInputs& in,
                                 int32_t firstColumn) {
    const int64_t samples = static_cast<int64_t>(firstColumn) * in.nSamples;
    const int64_t states = static_cast<int64_t>(firstColumn) * in.nStates;
    const auto from = [](auto* values, int64_t first) {
        return values == nullptr ? nullptr : values + first;
    };
    const int64_t ySamples = samples * outputs.outputStride;
    return datapathOutputs{from(outputs.yRe, ySamples),
                           from(outputs.yIm, ySamples),
                           from(outputs.statesRe, states),
                           from(outputs.statesIm, states),
                           outputs.counts,
                           from(outputs.yCodesRe, samples),
                           from(outputs.yCodesIm, samples),
                           from(outputs.stateCodesRe, states),
                           from(outputs.stateCodesIm, states),
                           outputs.outputStride};
}

int64_t stateExponentOf(const datapathPlan& plan) {
    return plan.Lm;
}

datapathPlanning planFixedDatapath(const datapathInputs& in, const quantizerRoles& roles,
                                   interruptCheck check, const inputReading& reading) {
    if (kernelError(in, roles)) {
        return fallingBack(fallbackReason::kernelError);
    }
    // Decided before any number arithmetic: such calls run the general
    // kernels, which test the lead themselves.
    if (tooFewSamples(in)) {
        return fallingBack(fallbackReason::tooFewSamples);
    }
    datapathPlanPointer plan = freshPlan();
    datapathPlan& P = *plan;
    P.in = in;
    P.roles = &roles;
    P.unit = leadIsUnit(in, roles);
    if (roleNotServed(P, roles)) {
        return fallingBack(fallbackReason::roleNotServed);
    }
    P.eM = -P.multiplicand->settings().fractionLength;
    P.eP = -P.product->settings().fractionLength;
    P.eS = -P.sum->settings().fractionLength;
    coefficientSpread coefficients;
    if (coefficientNotServed(in, coefficients)) {
        return fallingBack(fallbackReason::coefficientNotServed);
    }
    spread states;
    if (stateNotServed(in, check, states)) {
        return fallingBack(fallbackReason::stateNotServed);
    }
    const extents e = measure(P, coefficients.products, states);
    if (valuesTooFarApart(P, e)) {
        return fallingBack(fallbackReason::valuesTooFarApart);
    }
    if (gridOutOfRange(P)) {
        return fallingBack(fallbackReason::gridOutOfRange);
    }
    shareObjects(P);
    chooseWidths(P, e);
    countCalls(P);
    placeCoefficients(P, e);
    planDivision(P);
    P.path = lowOrderLoopServes(P) ? servingPath::lowOrderLoop : servingPath::blockLoop;
    if (P.path == servingPath::lowOrderLoop) {
        placeLowOrderInputs(P);
    } else {
        placeInputs(P, check, reading);
        P.path = orderNLoopServes(P)    ? servingPath::orderNLoop
                 : complexLoopServes(P) ? servingPath::complexLoop
                                        : servingPath::blockLoop;
    }
    const servedPath served{P.path, fallbackReason::none};
    return datapathPlanning{std::move(plan), served};
}
