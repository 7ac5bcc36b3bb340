// bridgeError: a failure of a bridge command that becomes an Octave error
// with the given identifier.
#pragma once

#include <stdexcept>
#include <string>

class bridgeError : public std::runtime_error {
  public:
    bridgeError(const char* identifier, const std::string& message)
        : std::runtime_error(message), identifier_(identifier) {}
    const char* identifier() const { return identifier_; }

  private:
    const char* identifier_; // a string literal of the form "quantum:..."
};
