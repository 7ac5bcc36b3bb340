#include "interrupt_check.h"

#include <quit.h>

#include "allocation_reserve.h"

void checkForInterrupt() {
    // Octave's documented poll for code that runs long: it throws
    // octave::interrupt_exception when an interrupt is pending.
    octave_quit();
}

void checkBetweenBlocks() {
    checkAllocationReserve();
    checkForInterrupt();
}
