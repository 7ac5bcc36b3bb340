// filterError: an error of the filter that ends the host call with its
// message and identifier ("morvik:<short name>", "morvik:error" for an
// error made without one). The gateway catches it, releases every working
// array, and only then reports both to the host.
#pragma once

#include <stdexcept>
#include <string>

class filterError : public std::runtime_error {
  public:
    explicit filterError(const std::string& message) : std::runtime_error(message) {}
    // identifier is a string literal: it outlives the error.
    filterError(const char* identifier, const std::string& message)
        : std::runtime_error(message), identifier_(identifier) {}

    const char* identifier() const { return identifier_; }

  private:
    const char* identifier_ = "morvik:error";
};
