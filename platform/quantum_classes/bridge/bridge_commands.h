// The bridge's commands, each named by the first argument of a call to
// __quantum_bridge__ and given the remaining arguments.
#pragma once

#include <string>

#include "mex.h"

struct bridgeCommand {
    const char* name;
    int inputs;  // arguments after the command name; the fewest for takesMore
    int outputs; // results it makes (0 or 1)
    void (*run)(mxArray* results[], const mxArray* args[]);
    // A command that takes any number of arguments from inputs on, given
    // their count, in place of run.
    void (*takesMore)(mxArray* results[], const mxArray* args[], int count) = nullptr;
};

// The command of that name, or nullptr.
const bridgeCommand* findCommand(const std::string& name);
