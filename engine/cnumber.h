// cnumber: a complex value held as two numbers, re then im.
#pragma once

#include "number.h"

struct cnumber {
    number re;
    number im;
};
