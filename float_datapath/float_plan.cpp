/*
 * Decides whether the float loop can run a filter call and gathers what it needs before the first
 * sample. planFloatDatapath makes the fallback checks in a fixed order, later ones relying on
 * earlier ones; a refusal returns a null plan with its reason, otherwise the roles are bound,
 * their calls counted and the coefficients prepared. The plan points to the caller's arrays and
 * role objects, which must outlive it. floatPlanOfColumns derives a plan for a range of columns,
 * with zero trackers of its own.
 */
#include "float_plan.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "complex_arithmetic.h"
#include "real_steps.h"
#include "role_format.h"

namespace {

// Null stands for a role the loop does not take, be it unbound, a unit variant or of a format
// servesFormat refuses, so roleNotServed need only test for null.
formatQuantizer* servedRole(formatQuantizer* format) {
    if (format == nullptr || format->isUnitVariant() || !servesFormat(format->settings())) {
        return nullptr;
    }
    return format;
}

bool isFloatRole(const formatQuantizer* format) {
    return isFloatMode(format->settings().mode);
}

number numberOf(double value) {
    return loggedNumber(value);
}

// Reads a[0] unguarded, so the caller must know that na is at least 1. A null aIm counts as a zero
// imaginary part.
bool leadIsUnit(const datapathInputs& in, const quantizerRoles& roles) {
    if (in.complexCoefficients) {
        const cnumber lead{numberOf(in.aRe[0]), numberOf(in.aIm == nullptr ? 0.0 : in.aIm[0])};
        return isComplexUnitLead(roles, lead);
    }
    return isUnitLead(roles, numberOf(in.aRe[0]));
}

std::vector<coefficientValue> coefficientsOf(const double* values, int32_t count,
                                             int multiplicandBits) {
    std::vector<coefficientValue> result;
    for (int32_t k = 0; k < count; ++k) {
        result.push_back(coefficientOf(values == nullptr ? 0.0 : values[k], multiplicandBits));
    }
    return result;
}

// The most significant bits a value of the multiplicand format has.
int multiplicandBitsOf(const formatQuantizer* role) {
    const quantizerSettings& s = role->settings();
    if (isFloatMode(s.mode)) {
        // The hidden bit counts too: a 16-bit word with 5 exponent bits has 16 - 5 = 11
        // significant bits. coefficientOf then marks 0.75, which has 2, as exact, since 2 + 11 <=
        // 53.
        return static_cast<int>(int64_t{s.wordLength} - s.exponentLength);
    }
    return static_cast<int>(s.wordLength);
}

// ---- The fallback checks of float_datapath.h, named as its reasons are,
// in the order planning makes them: each is true when the call falls back.

// The general kernels end the call in an error, on its first column: zi's
// length is not max(nb, na), or the lead is zero outside the unit band. They
// run on every column, even one without samples, but trace mode runs them
// once per sample: a call without a column, or a trace without a sample,
// ends in none.
bool kernelError(const datapathInputs& in, bool unit) {
    if (in.nb < 1 || in.na < 1) {
        return true;
    }
    if (in.nColumns < 1 || (in.trace && in.nSamples < 1)) {
        return false;
    }
    const bool zeroLead =
        in.aRe[0] == 0.0 && (!in.complexCoefficients || in.aIm == nullptr || in.aIm[0] == 0.0);
    return in.nStates != std::max(in.nb, in.na) || (!unit && zeroLead);
}

// Calls of no sample or one: setting up costs what the general kernels
// spend on a sample.
bool tooFewSamples(const datapathInputs& in) {
    // Trace mode counts one column at most: one sample in each of five columns makes 1 and falls
    // back in trace mode, but makes 5 and passes otherwise.
    const int64_t samplesFiltered =
        static_cast<int64_t>(in.nSamples) * (in.trace ? std::min(in.nColumns, 1) : in.nColumns);
    return samplesFiltered < 2;
}

bool roleNotServed(floatPlan& P, const quantizerRoles& roles) {
    P.multiplicand = servedRole(roles.multiplicandFormat);
    P.product = servedRole(roles.productFormat);
    P.sum = servedRole(roles.sumFormat);
    if (P.multiplicand == nullptr || P.product == nullptr || P.sum == nullptr) {
        return true;
    }
    // Three fixed-point roles fall back as well: at least one role must be float.
    return !isFloatRole(P.multiplicand) && !isFloatRole(P.product) && !isFloatRole(P.sum);
}

bool leadNotServed(const floatPlan& P) {
    const datapathInputs& in = P.in;
    if (P.unit) {
        return false;
    }
    // A lead that is not one is divided by, and quantizeQuotient needs a finite nonzero divisor. A
    // zero lead of real coefficients was turned away by the earlier checks.
    return in.complexStates || !std::isfinite(in.aRe[0]);
}

// ---- What planning learns of a call it serves.

bool hasFullFormat(const formatQuantizer* role) {
    const quantizerSettings& s = role->settings();
    return isFloatMode(s.mode) && int64_t{s.wordLength} - s.exponentLength - 1 == 52;
}

// The tracker pointers lead into P's own array, so a copied plan must run this again. With product
// and sum on one object and the multiplicand on another, the first two share zeros[1] and the
// weights are 1, 2 and 2.
void shareObjects(floatPlan& P) {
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

void countCalls(floatPlan& P) {
    const datapathInputs& in = P.in;
    // a[0] adds no term, so nb = na = 3 gives 5. A real call whose lead is not one then makes 6
    // calls in each role; a complex one makes 10, 20 and, by its input, 21 or 22.
    const uint64_t terms = static_cast<uint64_t>(in.na) + in.nb - 1;
    if (in.complexStates) {
        P.multiplicandCalls = 2 * terms;
        P.productCalls = 4 * terms;
        P.sumCalls = 4 * terms + (in.complexInput ? 2 : 1);
    } else {
        P.multiplicandCalls = terms + (P.unit ? 0 : 1);
        P.productCalls = terms + (P.unit ? 0 : 1);
        P.sumCalls = terms + 1;
    }
}

void placeCoefficients(floatPlan& P) {
    const datapathInputs& in = P.in;
    const int bits = multiplicandBitsOf(P.multiplicand);
    P.bRe = coefficientsOf(in.bRe, in.nb, bits);
    P.aRe = coefficientsOf(in.aRe, in.na, bits);
    // For a null array coefficientsOf fills in +0 values, so the imaginary vectors are as long as
    // the real ones.
    P.bIm = coefficientsOf(in.complexCoefficients ? in.bIm : nullptr, in.nb, bits);
    P.aIm = coefficientsOf(in.complexCoefficients ? in.aIm : nullptr, in.na, bits);
    P.lead = in.aRe[0];
}

floatPlanning fallingBack(fallbackReason reason) {
    return floatPlanning{nullptr, servedPath{servingPath::generalKernels, reason}};
}

} // namespace

// Deleting needs the complete type, or the plan's vectors would not be destroyed.
void floatPlanDeleter::operator()(floatPlan* plan) const {
    delete plan;
}

floatPlanning planFloatDatapath(const datapathInputs& in, const quantizerRoles& roles) {
    floatPlanPointer plan(new floatPlan);
    floatPlan& P = *plan;
    P.in = in;
    P.roles = &roles;
    P.unit = in.na >= 1 && leadIsUnit(in, roles);
    if (kernelError(in, P.unit)) {
        return fallingBack(fallbackReason::kernelError);
    }
    if (tooFewSamples(in)) {
        return fallingBack(fallbackReason::tooFewSamples);
    }
    if (roleNotServed(P, roles)) {
        return fallingBack(fallbackReason::roleNotServed);
    }
    if (leadNotServed(P)) {
        return fallingBack(fallbackReason::leadNotServed);
    }
    P.anyFull = hasFullFormat(P.multiplicand) || hasFullFormat(P.product) || hasFullFormat(P.sum);
    shareObjects(P);
    countCalls(P);
    placeCoefficients(P);
    return floatPlanning{std::move(plan), servedPath{servingPath::floatLoop, fallbackReason::none}};
}

bool floatLoopServesRoles(const quantizerRoles& roles) {
    // A scratch plan receives the pointers roleNotServed writes. Lead, lengths and sample count
    // are not looked at, so true does not promise that planFloatDatapath serves a given call.
    floatPlan P;
    return !roleNotServed(P, roles);
}

bool isFloatLoopCall(const quantizerRoles& roles) {
    const auto floating = [](const formatQuantizer* role) {
        return role != nullptr && isFloatRole(role);
    };
    return floating(roles.multiplicandFormat) || floating(roles.productFormat) ||
           floating(roles.sumFormat);
}

// The new roles are not checked again, so they must have the formats planning accepted: the copied
// coefficients' exact flags depend on the multiplicand's width.
floatPlanPointer floatPlanOfColumns(const floatPlan& plan, const quantizerRoles& roles,
                                    int32_t firstColumn, int32_t columnCount) {
    floatPlanPointer share(new floatPlan(plan));
    floatPlan& P = *share;
    P.roles = &roles;
    P.multiplicand = roles.multiplicandFormat;
    P.product = roles.productFormat;
    P.sum = roles.sumFormat;
    for (zeroTracker& zero : P.zeros) {
        zero = zeroTracker{};
    }
    // Until this runs, the copied tracker pointers still lead into the original plan's zeros.
    shareObjects(P);
    datapathInputs& in = P.in;
    // Columns lie one after another: with 100 samples and 3 states per column, column 2 starts at
    // sample 200 and state 6.
    const int64_t samples = static_cast<int64_t>(firstColumn) * in.nSamples;
    const int64_t states = static_cast<int64_t>(firstColumn) * in.nStates;
    const auto from = [](const double* values, int64_t first) {
        return values == nullptr ? nullptr : values + first;
    };
    in.xRe = from(in.xRe, samples);
    in.xIm = from(in.xIm, samples);
    in.ziRe = from(in.ziRe, states);
    in.ziIm = from(in.ziIm, states);
    in.nColumns = columnCount;
    return share;
}
