#include "interrupt_check.h"

#include <quit.h>

void checkForInterrupt() {
    // Octave's documented poll for code that runs long: it throws
    // octave::interrupt_exception when an interrupt is pending.
    octave_quit();
}
