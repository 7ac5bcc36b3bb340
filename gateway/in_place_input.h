// A complex input read where Octave holds it. Octave keeps a complex array
// with its real and imaginary parts interleaved; the MEX interface's
// separate real and imaginary data are a copy of the whole array, made on
// the first request for either. Read through Octave's own types instead,
// the array takes no copy, and its shape is read the same way, so that the
// MEX interface is asked for x's data (on the general kernels' path) before
// anything else of it. Octave's C++ types and mex.h cannot meet in one
// file, so the host array is a void* here.
#pragma once

#include <cstdint>
#include <memory>

class inPlaceInput {
  public:
    // Reads hostArray when it is a full complex double array; otherwise
    // holds nothing and the caller reads the array through the MEX
    // interface.
    explicit inPlaceInput(const void* hostArray);
    ~inPlaceInput();
    inPlaceInput(const inPlaceInput&) = delete;
    inPlaceInput& operator=(const inPlaceInput&) = delete;

    bool held() const;
    // Real and imaginary parts, interleaved; the array's dimensions.
    const double* interleaved() const;
    int ndims() const;
    const std::int64_t* dims() const;
    // The product of the dimensions after the first.
    std::int64_t columns() const;

  private:
    struct values;
    std::unique_ptr<values> array;
};
