// filterError: an error of the filter that ends the host call with its
// message. The gateway catches it, releases every working array, and only
// then reports the message to the host.
#pragma once

#include <stdexcept>

class filterError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
