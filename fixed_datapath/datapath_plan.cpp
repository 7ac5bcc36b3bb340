#include "datapath_plan.h"

#include <algorithm>

#include "complex_arithmetic.h"
#include "double_fields.h"
#include "exact_values.h"
#include "format_quantizer.h"
#include "quantizer_roles.h"
#include "real_steps.h"

namespace {

// Widest magnitude, in bits, of any value presented to a quantizer or held
// as a state: sums of two such values stay within int128.
constexpr int64_t widestValue = 125;
constexpr int64_t widestOperand = 124;
constexpr int64_t largestFractionLength = 900;

formatQuantizer* servedRole(quantizer* role) {
    auto* format = dynamic_cast<formatQuantizer*>(role);
    if (format == nullptr || format->isUnitVariant()) {
        return nullptr;
    }
    const quantizerSettings& settings = format->settings();
    if (!isFixedPointMode(settings.mode) || settings.wordLength > 64 ||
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
    bool empty() const { return low > top; }
};

// values[first..count) on the grid; the entries before first stay zero (the
// leading denominator coefficient, which is not on the coefficients' grid:
// it divides, and shifting it there may be no shift at all).
std::vector<gridCoefficient> onCoefficientGrid(const double* values, int32_t count, int64_t grid,
                                               int32_t first = 0) {
    std::vector<gridCoefficient> result(static_cast<size_t>(count));
    for (int32_t k = first; k < count; ++k) {
        const double value = values == nullptr ? 0.0 : values[k];
        const doubleParts parts = partsOf(value);
        result[k].negative = parts.negative;
        if (parts.mantissa != 0) {
            result[k].value = shifted(parts.mantissa, parts.exponent - grid);
        }
    }
    return result;
}

bool leadIsUnit(const datapathInputs& in) {
    if (in.complexCoefficients) {
        const cnumber lead{numberOf(in.aRe[0]), numberOf(in.aIm == nullptr ? 0.0 : in.aIm[0])};
        return isComplexUnitLead(lead);
    }
    return isUnitLead(numberOf(in.aRe[0]));
}

} // namespace

void datapathPlanDeleter::operator()(datapathPlan* plan) const {
    delete plan;
}

datapathPlanPointer planFixedDatapath(const datapathInputs& in, interruptCheck check) {
    // Calls of no sample or one have nothing to gain: the datapath's set-up
    // costs what the general kernels spend on a sample.
    const int64_t samplesFiltered =
        static_cast<int64_t>(in.nSamples) * (in.trace ? std::min(in.nColumns, 1) : in.nColumns);
    if (in.nStates != std::max(in.nb, in.na) || in.nb < 1 || in.na < 1 || samplesFiltered < 2) {
        return nullptr;
    }
    formatQuantizer* const multiplicand = servedRole(multiplicandQuantizer);
    formatQuantizer* const product = servedRole(productQuantizer);
    formatQuantizer* const sum = servedRole(sumQuantizer);
    if (multiplicand == nullptr || product == nullptr || sum == nullptr) {
        return nullptr;
    }
    datapathPlanPointer plan(new datapathPlan);
    datapathPlan& P = *plan;
    P.in = in;
    const quantizer* const roles[] = {coefficientQuantizer,  auxQuantizer1,    auxQuantizer2,
                                      multiplicandQuantizer, productQuantizer, sumQuantizer};
    for (const quantizer* role : roles) {
        P.workingPrecision = std::max<unsigned long>(P.workingPrecision, role->wordLength);
    }
    // As the general path leaves it, and before any number is made.
    number::setDefaultPrecision(P.workingPrecision, false);

    // Coefficients: all finite; the lead decides the normalisation.
    spread products;
    spread lead;
    products.add(in.bRe, in.nb);
    products.add(in.aRe + 1, in.na - 1);
    lead.add(in.aRe[0]);
    if (in.complexCoefficients) {
        products.add(in.bIm, in.nb);
        if (in.aIm != nullptr) {
            products.add(in.aIm + 1, in.na - 1);
            lead.add(in.aIm[0]);
        }
    }
    if (!products.allFinite || !lead.allFinite) {
        return nullptr;
    }
    P.unit = leadIsUnit(in);
    if (!P.unit && lead.empty()) {
        return nullptr; // a zero lead: the general kernels report it
    }

    const quantizerSettings& ms = multiplicand->settings();
    const quantizerSettings& ps = product->settings();
    const quantizerSettings& ss = sum->settings();
    P.eM = -ms.fractionLength;
    P.eP = -ps.fractionLength;
    P.eS = -ss.fractionLength;
    const int64_t topP = P.eP + ps.wordLength;
    const int64_t topS = P.eS + ss.wordLength;

    // Products: coefficient times multiplicand, on the coefficients' finest bit.
    const int64_t coefficientGrid = products.empty() ? 0 : products.low;
    const int64_t coefficientTop = products.empty() ? 0 : products.top;
    const int64_t productGrid = coefficientGrid + P.eM;
    if (coefficientTop - coefficientGrid + ms.wordLength > widestValue || productGrid < -1074 ||
        productGrid > 1023) {
        return nullptr;
    }

    // Sums: of sum and product values on the finer of their grids; a sum
    // that takes in an input on the input's finest bit when the inputs'
    // spread allows, otherwise on the sum grid, with the samples that do not
    // fit taken by the general step.
    const int64_t formatsGrid = std::min(P.eS, P.eP);
    const int64_t widestSum = std::max(topS, topP);
    if (widestSum - formatsGrid > widestOperand) {
        return nullptr;
    }
    const int64_t usedColumns = in.trace ? std::min<int64_t>(in.nColumns, 1) : in.nColumns;
    spread inputs;
    const int64_t inputCount = static_cast<int64_t>(in.nSamples) * usedColumns;
    inputs.add(in.xRe, inputCount, check);
    if (in.complexInput) {
        inputs.add(in.xIm, inputCount, check);
    }
    int64_t inputGrid = P.eS;
    if (!inputs.empty() && inputs.low < P.eS &&
        std::max(topS, inputs.top) - inputs.low <= widestOperand) {
        inputGrid = inputs.low;
    }

    // States: the initial ones and those the recursion stores.
    spread states;
    const int64_t stateCount = static_cast<int64_t>(in.nStates) * usedColumns;
    states.add(in.ziRe, stateCount, check);
    states.add(in.ziIm, stateCount, check);
    if (!states.allFinite || states.negativeZero) {
        return nullptr;
    }
    int64_t stateGrid = P.unit ? P.eS : std::min(P.eS, P.eP);
    int64_t widestState = P.unit ? topS : std::max(topS, topP);
    if (!states.empty()) {
        stateGrid = std::min(stateGrid, states.low);
        widestState = std::max(widestState, states.top);
    }
    if (widestState - stateGrid > widestValue || stateGrid < -1000) {
        return nullptr;
    }

    P.multiplicand = multiplicand;
    P.product = product;
    P.sum = sum;
    P.multiplicandZeros = &P.zeros[0];
    P.productZeros = product == multiplicand ? &P.zeros[0] : &P.zeros[1];
    P.sumZeros = sum == multiplicand ? &P.zeros[0] : sum == product ? P.productZeros : &P.zeros[2];
    const auto weight = [&](const formatQuantizer* object) {
        return static_cast<uint32_t>((object == multiplicand) + (object == product) +
                                     (object == sum));
    };
    P.multiplicandWeight = weight(multiplicand);
    P.productWeight = weight(product);
    P.sumWeight = weight(sum);
    P.Lm = stateGrid;
    P.Lp = productGrid;
    P.Ls = formatsGrid;
    P.Lx = inputGrid;
    P.inputsOnGrid = inputs.empty() || inputs.low >= inputGrid;
    const int64_t narrowest = 61;
    P.narrow = ms.wordLength <= narrowest && ps.wordLength <= narrowest &&
               ss.wordLength <= narrowest && widestState - stateGrid <= narrowest &&
               widestSum - formatsGrid <= narrowest - 1;
    // Coefficients of many bits (unquantized doubles): the products alone
    // are formed and quantized in 128 bits.
    P.wideProducts = P.narrow && coefficientTop - coefficientGrid + ms.wordLength > narrowest;

    // Quantize calls per sample that the kernels count in bulk; the real
    // division counts its own.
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

    P.bRe = onCoefficientGrid(in.bRe, in.nb, coefficientGrid);
    P.aRe = onCoefficientGrid(in.aRe, in.na, coefficientGrid, 1);
    if (in.complexCoefficients) {
        P.bIm = onCoefficientGrid(in.bIm, in.nb, coefficientGrid);
        P.aIm = onCoefficientGrid(in.aIm, in.na, coefficientGrid, 1);
    }

    if (!P.unit && !in.complexStates) {
        // q / (steps of the product format / 2) = km·2^(eM - eP + 1) / a[0].
        const doubleParts a0 = partsOf(in.aRe[0]);
        P.leadNegative = a0.negative;
        P.divisor = a0.mantissa < 0 ? -a0.mantissa : a0.mantissa;
        P.divisionShift = P.eM - P.eP + 1 - a0.exponent;
        P.divideByIntegers = P.divisionShift + ms.wordLength <= widestValue;
    }
    return plan;
}
