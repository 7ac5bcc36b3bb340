#include "quantizer_roles.h"

quantizer* coefficientQuantizer = nullptr;
quantizer* auxQuantizer1 = nullptr;
quantizer* auxQuantizer2 = nullptr;
quantizer* multiplicandQuantizer = nullptr;
quantizer* productQuantizer = nullptr;
quantizer* sumQuantizer = nullptr;

formatQuantizer* multiplicandFormat = nullptr;
formatQuantizer* productFormat = nullptr;
formatQuantizer* sumFormat = nullptr;

void learnRoleFormats() {
    multiplicandFormat = dynamic_cast<formatQuantizer*>(multiplicandQuantizer);
    productFormat = dynamic_cast<formatQuantizer*>(productQuantizer);
    sumFormat = dynamic_cast<formatQuantizer*>(sumQuantizer);
}
