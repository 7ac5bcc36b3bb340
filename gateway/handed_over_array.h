// A real double output made as an Octave array and handed to the caller as
// it is. Octave copies the data of a host array it takes over from a module
// into an array of its own (a zeroed allocation and a pass over the data);
// an output of millions of values, such as trace mode's history, spends
// more time there than in the filter. This one is written in place and
// handed over through the same route as the kept complex outputs, which
// Octave keeps without a copy. Octave's C++ types and mex.h cannot meet in
// one file, so host arrays are void* here.
#pragma once

#include <cstdint>
#include <memory>

class handedOverArray {
  public:
    // rows·columns zeros, or dims[0]·dims[1]·… of them.
    handedOverArray(std::int64_t rows, std::int64_t columns);
    handedOverArray(int ndims, const std::int64_t* dims);
    // dims[0]·dims[1]·… values left unwritten, for a caller that writes
    // every one before the handover: no pass over memory that is written
    // again, and the first touch of every page is the writer's (on the
    // threads that write it).
    struct unwritten {};
    handedOverArray(int ndims, const std::int64_t* dims, unwritten);
    ~handedOverArray();
    handedOverArray(const handedOverArray&) = delete;
    handedOverArray& operator=(const handedOverArray&) = delete;

    double* data();
    // A new host array holding the values, owned by the current call like
    // any other; the array here is empty after it.
    void* handOver();

  private:
    struct values;
    std::unique_ptr<values> held;
};

// The complex counterpart, for the complex cases' y: the real and imaginary
// parts interleaved, as Octave holds them, handed over as a complex value
// (kept complex, whatever its imaginary parts).
class handedOverComplexArray {
  public:
    // dims[0]·dims[1]·… zeros, or values left unwritten.
    handedOverComplexArray(int ndims, const std::int64_t* dims);
    handedOverComplexArray(int ndims, const std::int64_t* dims, handedOverArray::unwritten);
    ~handedOverComplexArray();
    handedOverComplexArray(const handedOverComplexArray&) = delete;
    handedOverComplexArray& operator=(const handedOverComplexArray&) = delete;

    // Real part of value k at 2k, imaginary part at 2k + 1.
    double* data();
    void* handOver();

  private:
    struct values;
    std::unique_ptr<values> held;
};
