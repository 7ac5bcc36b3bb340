#include "quantizer_roles.h"

quantizer* coefficientQuantizer = nullptr;
quantizer* auxQuantizer1 = nullptr;
quantizer* auxQuantizer2 = nullptr;
quantizer* multiplicandQuantizer = nullptr;
quantizer* productQuantizer = nullptr;
quantizer* sumQuantizer = nullptr;
