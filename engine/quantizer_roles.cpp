/*
 * Collects a call's six quantizers into one value of pointers and derives from them the
 * direct-call casts of the three quantizing roles and the working precision.
 */
#include "quantizer_roles.h"

#include <algorithm>

quantizerRoles bindRoles(quantizer& coefficient, quantizer& aux1, quantizer& aux2,
                         quantizer& multiplicand, quantizer& product, quantizer& sum) {
    quantizerRoles roles;
    roles.coefficientQuantizer = &coefficient;
    roles.auxQuantizer1 = &aux1;
    roles.auxQuantizer2 = &aux2;
    roles.multiplicandQuantizer = &multiplicand;
    roles.productQuantizer = &product;
    roles.sumQuantizer = &sum;
    roles.multiplicandFormat = multiplicand.asFormat();
    roles.productFormat = product.asFormat();
    roles.sumFormat = sum.asFormat();
    // The maximum starts from the member's initial 0: word lengths of 16, 32 and 40 give 40.
    for (const quantizer* role : {&coefficient, &aux1, &aux2, &multiplicand, &product, &sum}) {
        roles.workingPrecision = std::max(roles.workingPrecision, role->wordLength);
    }
    return roles;
}
