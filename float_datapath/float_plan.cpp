#include "float_plan.h"

#include <cmath>
#include <utility>

#include "complex_arithmetic.h"
#include "real_steps.h"
#include "role_format.h"

namespace {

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
        return static_cast<int>(int64_t{s.wordLength} - s.exponentLength);
    }
    return static_cast<int>(s.wordLength);
}

// ---- The fallback checks of float_datapath.h, named as its reasons are,
// in the order planning makes them: each is true when the call falls back.

bool roleNotServed(floatPlan& P, const quantizerRoles& roles) {
    P.multiplicand = servedRole(roles.multiplicandFormat);
    P.product = servedRole(roles.productFormat);
    P.sum = servedRole(roles.sumFormat);
    if (P.multiplicand == nullptr || P.product == nullptr || P.sum == nullptr) {
        return true;
    }
    return !isFloatRole(P.multiplicand) && !isFloatRole(P.product) && !isFloatRole(P.sum);
}

bool leadNotServed(const floatPlan& P) {
    const datapathInputs& in = P.in;
    if (P.unit) {
        return false;
    }
    return in.complexStates || !std::isfinite(in.aRe[0]);
}

// ---- What planning learns of a call it serves.

bool hasFullFormat(const formatQuantizer* role) {
    const quantizerSettings& s = role->settings();
    return isFloatMode(s.mode) && int64_t{s.wordLength} - s.exponentLength - 1 == 52;
}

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
    P.bIm = coefficientsOf(in.complexCoefficients ? in.bIm : nullptr, in.nb, bits);
    P.aIm = coefficientsOf(in.complexCoefficients ? in.aIm : nullptr, in.na, bits);
    P.lead = in.aRe[0];
}

floatPlanning fallingBack(fallbackReason reason) {
    return floatPlanning{nullptr, servedPath{servingPath::generalKernels, reason}};
}

} // namespace

void floatPlanDeleter::operator()(floatPlan* plan) const {
    delete plan;
}

floatPlanning planFloatDatapath(const datapathInputs& in, const quantizerRoles& roles) {
    floatPlanPointer plan(new floatPlan);
    floatPlan& P = *plan;
    P.in = in;
    P.roles = &roles;
    if (roleNotServed(P, roles)) {
        return fallingBack(fallbackReason::roleNotServed);
    }
    P.unit = leadIsUnit(in, roles);
    if (leadNotServed(P)) {
        return fallingBack(fallbackReason::leadNotServed);
    }
    P.anyFull = hasFullFormat(P.multiplicand) || hasFullFormat(P.product) || hasFullFormat(P.sum);
    shareObjects(P);
    countCalls(P);
    placeCoefficients(P);
    return floatPlanning{std::move(plan), servedPath{servingPath::floatLoop, fallbackReason::none}};
}
