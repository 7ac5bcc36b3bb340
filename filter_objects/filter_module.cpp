// __morvik_filter__: the module through which the classes morviksection and
// morvikcascade create, run and destroy their native filter objects. A call
// whose first argument is not a command's name is the short filter call. It
// exports mexFunction only and stays loaded once it has created an object,
// so that the objects (and the ids Octave holds) live as long as Octave.
#include <quit.h>

#include <new>
#include <string>

#include "allocation_reserve.h"
#include "filter_commands.h"
#include "filter_error.h"
#include "host_interface.h"

namespace {

std::string commandName(const mxArray* arg) {
    if (arg == nullptr || !mxIsChar(arg)) {
        throw filterError("the first argument must name a command");
    }
    char* text = mxArrayToString(arg);
    const std::string name(text);
    mxFree(text);
    return name;
}

void runCommand(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    if (nrhs < 1) {
        throw filterError("the first argument must name a command");
    }
    if (!mxIsChar(prhs[0])) {
        armAllocationReserve();
        filterShortCall(nlhs, plhs, nrhs, prhs);
        return;
    }
    const std::string name = commandName(prhs[0]);
    const filterCommand* command = findFilterCommand(name);
    if (command == nullptr) {
        throw filterError("unknown command '" + name + "'");
    }
    if (nrhs - 1 != command->inputs) {
        throw filterError("'" + name + "' takes " + std::to_string(command->inputs) +
                          " argument(s)");
    }
    if (nlhs > command->outputs) {
        throw filterError("'" + name + "' gives at most " + std::to_string(command->outputs) +
                          " output(s)");
    }
    if (name == "create") {
        mexLock(); // the registry must outlive 'clear functions'
    }
    armAllocationReserve();
    command->run(nlhs, plhs, prhs + 1);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void
mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    std::string message;
    const char* identifier = "morvik:filterObject";
    try {
        runCommand(nlhs, plhs, nrhs, prhs);
        return;
    } catch (const filterError& error) {
        // An error made with an identifier of its own keeps it.
        message = error.what();
        if (std::string(error.identifier()) != "morvik:error") {
            identifier = error.identifier();
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const octave::execution_exception&) {
        throw;
    } catch (const octave::interrupt_exception&) {
        throw;
    } catch (const std::exception& error) {
        message = error.what();
    }
    mexErrMsgIdAndTxt(identifier, "%s", message.c_str());
}
