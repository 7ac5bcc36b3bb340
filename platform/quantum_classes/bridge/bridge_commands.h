// The bridge's commands, each named by the first argument of a call to
// __quantum_bridge__ and given the remaining arguments.
#pragma once

#include <string>

#include "mex.h"

struct bridgeCommand {
    const char* name;
    int inputs;  // arguments after the command name
    int outputs; // results it makes (0 or 1)
    void (*run)(mxArray* results[], const mxArray* args[]);
};

// The command of that name, or nullptr.
const bridgeCommand* findCommand(const std::string& name);
