// numberArray, cnumberArray: the counted working arrays that hold a call's
// coefficients, samples and states in the host's column-major order. An
// array owns its elements: they are constructed as zeros at the default
// precision in force when the array is made, and destroyed last to first
// (a cnumber's im before its re) when the array is released, exactly once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

#include "allocation_reserve.h"
#include "cnumber.h"
#include "interrupt_check.h"
#include "number.h"

template <typename Element> class workingArray {
  public:
    workingArray() = default;

    explicit workingArray(int32_t count) {
        if (count <= 0) {
            storage_ = allocate(0);
            return;
        }
        storage_ = allocate(static_cast<std::size_t>(count));
        try {
            while (count_ < count) {
                new (&storage_[count_]) Element(zeroElement());
                ++count_; // counted before a check may throw, so it is released
                if (count_ % elementsBetweenChecks == 0) {
                    checkAllocationReserve(); // each element may allocate through GMP
                    checkForInterrupt();
                }
            }
        } catch (...) {
            release();
            throw;
        }
    }

    workingArray(const workingArray&) = delete;
    workingArray& operator=(const workingArray&) = delete;

    workingArray(workingArray&& other) noexcept : storage_(other.storage_), count_(other.count_) {
        other.storage_ = nullptr;
        other.count_ = 0;
    }

    workingArray& operator=(workingArray&& other) noexcept {
        if (this != &other) {
            release();
            storage_ = other.storage_;
            count_ = other.count_;
            other.storage_ = nullptr;
            other.count_ = 0;
        }
        return *this;
    }

    ~workingArray() { release(); }

    int32_t count() const { return count_; }
    Element* data() { return storage_; }
    const Element* data() const { return storage_; }
    Element& operator[](int32_t k) { return storage_[k]; }
    const Element& operator[](int32_t k) const { return storage_[k]; }

  private:
    static constexpr int32_t elementsBetweenChecks = 1024;

    static Element* allocate(std::size_t count) {
        // An int32 count times the element size cannot overflow size_t on
        // the platforms we build for; the check keeps that a stated fact.
        static_assert(std::numeric_limits<std::size_t>::max() / sizeof(Element) >=
                          static_cast<std::size_t>(std::numeric_limits<int32_t>::max()),
                      "an int32 count of elements must fit size_t bytes");
        return static_cast<Element*>(::operator new(count * sizeof(Element)));
    }

    static number zeroNumber() {
        return number(0.0, number::getDefaultPrecision(),
                      number::getDefaultForceMultiplePrecision());
    }

    static Element zeroElement();

    void release() noexcept {
        if (storage_ == nullptr) {
            return;
        }
        while (count_ > 0) {
            --count_;
            storage_[count_].~Element();
        }
        ::operator delete(storage_);
        storage_ = nullptr;
    }

    Element* storage_ = nullptr;
    int32_t count_ = 0;
};

template <> inline number workingArray<number>::zeroElement() {
    return zeroNumber();
}

// re is constructed before im: braced initialisation runs in order.
template <> inline cnumber workingArray<cnumber>::zeroElement() {
    return cnumber{zeroNumber(), zeroNumber()};
}

using numberArray = workingArray<number>;
using cnumberArray = workingArray<cnumber>;
