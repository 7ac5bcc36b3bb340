// workerRoles: the roles of one worker thread of a call whose columns run on
// several threads. Quantizing writes a quantizer's counts and range log (and
// its rounding's scratch), so no two threads may quantize with one object:
// each distinct object bound to the multiplicand, product or sum role is
// copied (its settings and variant, counts zero, log empty) and every role
// bound to that object takes the copy, so that objects shared between roles
// stay shared; the coefficient and auxiliary roles, which are only read,
// keep their objects when no quantizing role shares them.
//
// mergeIntoObjects adds a copy's counts to its object's and merges its log
// into the object's log. Merged worker by worker in the order of their
// columns, the copies leave every count and log as one thread filtering the
// columns in order leaves them: counts add, and a log keeps the first of
// equal values (the zeros' signs) whichever way it is built.
#pragma once

#include <memory>

#include "format_quantizer.h"
#include "quantizer_roles.h"

class workerRoles {
  public:
    // Whether every quantizing role's object is a formatQuantizer, which
    // can be copied.
    static bool copiable(const quantizerRoles& call);

    // The copies for a worker of call, whose roles must be copiable.
    explicit workerRoles(const quantizerRoles& call);
    workerRoles(const workerRoles&) = delete;
    workerRoles& operator=(const workerRoles&) = delete;

    const quantizerRoles& roles() const { return roles_; }

    // Adds what the copies counted and logged to the objects they copy.
    void mergeIntoObjects() const;

  private:
    struct copiedObject {
        formatQuantizer* object = nullptr;
        std::unique_ptr<formatQuantizer> copy;
    };
    quantizer* copyOf(quantizer* object);

    copiedObject copies_[3];
    int copyCount_ = 0;
    quantizerRoles roles_;
};
