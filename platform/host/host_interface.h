// The host's external-function interface: the entry point the module exports
// and the host calls it makes (array creation and access, class tests,
// properties, the error call). Everything that reaches the host goes through
// this header, so the engine stays free of it.
#pragma once

#include <mex.h>
