// __quantum_bridge__: the module through which the Octave quantizer classes
// create, use and destroy native quantizers.
//
//   id = __quantum_bridge__ ('create', mode, roundmode, overflowmode, format, unit)
//   tf = __quantum_bridge__ ('new', obj, settings)  settings a cell; the id
//                                                   goes into obj.id
//   y  = __quantum_bridge__ ('quantize', id, x)
//   __quantum_bridge__ ('destroy', id)          unknown ids are ignored
//   v  = __quantum_bridge__ (getter, id)        eps, range, realmax, ...
//   __quantum_bridge__ ('reset', id)
//   __quantum_bridge__ ('reconfigure', id, mode, roundmode, overflowmode, format)
//   c  = __quantum_bridge__ (export, id, x)     num2int, num2hex, num2bin
//   x  = __quantum_bridge__ (import, id, c)     int2num, hex2num, bin2num
//   tf = __quantum_bridge__ ('exists', id)
//   n  = __quantum_bridge__ ('count')           live native quantizers
//
// A quantizer is named by its id or by an object that holds it (the classes
// pass themselves). Every id is looked up in the registry, which refuses
// unknown ones. The bridge's own failures become Octave errors with their
// identifiers; memory running out (std::bad_alloc), an Octave error raised
// inside a host call and an interrupt pass through unchanged, so that Octave
// reports them as it reports its own (out of memory: "out of memory or
// dimension too large for Octave's index type").

#include <quit.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

#include "bridge_commands.h"
#include "bridge_error.h"
#include "host_arguments.h"
#include "mex.h"

namespace {

void runCommand(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    if (nrhs < 1)
        throw bridgeError("quantum:badArgument", "the first argument must name a command");
    const std::string name = stringArgument(prhs[0], "the command");
    const bridgeCommand* command = findCommand(name);
    if (command == nullptr)
        throw bridgeError("quantum:badArgument", "unknown command '" + name + "'");
    if (nrhs - 1 != command->inputs)
        throw bridgeError("quantum:badArgument", "'" + name + "' takes " +
                                                     std::to_string(command->inputs) +
                                                     " argument(s)");
    if (nlhs > std::max(command->outputs, 1))
        throw bridgeError("quantum:badArgument", "'" + name + "' gives " +
                                                     std::to_string(command->outputs) +
                                                     " result(s)");
    command->run(plhs, prhs + 1);
}

} // namespace

// The module is built with hidden visibility; this is its one export.
extern "C" __attribute__((visibility("default"))) void
mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const char* identifier = "quantum:internal";
    std::string message;
    try {
        runCommand(nlhs, plhs, nrhs, prhs);
        return;
    } catch (const bridgeError& e) {
        identifier = e.identifier();
        message = e.what();
    } catch (const std::invalid_argument& e) {
        identifier = "quantum:badSetting";
        message = e.what();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const octave::execution_exception&) {
        throw;
    } catch (const octave::interrupt_exception&) {
        throw;
    } catch (const std::exception& e) {
        message = std::string("internal failure: ") + e.what();
    } catch (...) {
        message = "internal failure";
    }
    mexErrMsgIdAndTxt(identifier, "%s", message.c_str());
}
