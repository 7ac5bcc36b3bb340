/*
 * Gives one worker its own quantizers: the constructor fills a table of object and copy pairs and
 * binds the roles through it, and the merge walks that table to carry the results back.
 */
#include "worker_roles.h"

bool workerRoles::copiable(const quantizerRoles& call) {
    return call.multiplicandFormat != nullptr && call.productFormat != nullptr &&
           call.sumFormat != nullptr;
}

workerRoles::workerRoles(const quantizerRoles& call) {
    for (formatQuantizer* object : {call.multiplicandFormat, call.productFormat, call.sumFormat}) {
        // copyOf returns its argument only while no copy exists, so an object in two roles is
        // copied once.
        if (copyOf(object) == object) {
            copies_[copyCount_].object = object;
            copies_[copyCount_].copy =
                std::make_unique<formatQuantizer>(object->settings(), object->isUnitVariant());
            ++copyCount_;
        }
    }
    // Runs after the loop, so that a coefficient or auxiliary role sharing a copied object takes
    // the copy too.
    roles_ = bindRoles(*copyOf(call.coefficientQuantizer), *copyOf(call.auxQuantizer1),
                       *copyOf(call.auxQuantizer2), *copyOf(call.multiplicandQuantizer),
                       *copyOf(call.productQuantizer), *copyOf(call.sumQuantizer));
}

// The copy of object, or object itself when it has none.
quantizer* workerRoles::copyOf(quantizer* object) {
    for (int k = 0; k < copyCount_; ++k) {
        if (copies_[k].object == object) {
            return copies_[k].copy.get();
        }
    }
    return object;
}

// Leaves the copies' counts standing, so a second merge would add them again.
void workerRoles::mergeIntoObjects() const {
    for (int k = 0; k < copyCount_; ++k) {
        formatQuantizer& object = *copies_[k].object;
        const formatQuantizer& copy = *copies_[k].copy;
        object.addCounts(copy.overflowCount(), copy.underflowCount(), copy.operationCount());
        // An empty log reads +Inf .. -Inf and would change nothing.
        if (!(copy.largestLogged() < copy.smallestLogged())) {
            object.logRange(copy.smallestLogged(), copy.largestLogged());
        }
    }
}
