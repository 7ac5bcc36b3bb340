// The five arithmetic cases, chosen by which of b, a, x and zi are complex.
#pragma once

enum class arithmeticCase { AllComplex, ComplexCoefficients, ComplexInput, ComplexStates, AllReal };

// The first case whose condition holds, in the order listed above. The
// coefficients count as complex when b or a is.
inline arithmeticCase selectArithmeticCase(bool complexCoefficients, bool complexInput,
                                           bool complexStates) {
    if (complexCoefficients) {
        return complexInput ? arithmeticCase::AllComplex : arithmeticCase::ComplexCoefficients;
    }
    if (complexInput) {
        return arithmeticCase::ComplexInput;
    }
    return complexStates ? arithmeticCase::ComplexStates : arithmeticCase::AllReal;
}
