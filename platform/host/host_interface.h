// The host's external-function interface, as the morvik module and the
// object system use it: the entry point the module exports and the host
// calls it makes (array creation and access, class tests, properties, the
// error call). The rest of what the module takes from the host is Octave's
// C++ interface, in gateway/ alone: the interrupt poll and Octave's
// exceptions (interrupt_check.cpp, mex_function.cpp) and the handover of
// values as outputs (value_handover.cpp, complex_output.cpp). The quantum
// bridge includes mex.h itself. The engine, the fixed-point datapath and the
// number and quantizer libraries include no host header: their builds have
// no host include path.
#pragma once

#include <mex.h>
