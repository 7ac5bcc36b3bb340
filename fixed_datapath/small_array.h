// smallArray: a fixed-length array of values held in place up to N of them,
// on the heap beyond. A call's coefficients are a handful in nearly every
// filter, so that planning and running a short call allocate nothing for
// them.
#pragma once

#include <cstddef>
#include <vector>

template <typename T, std::size_t N> class smallArray {
  public:
    smallArray() = default;
    // count values, each value-initialised.
    explicit smallArray(std::size_t count) : count_(count) {
        if (count > N) {
            heap_.resize(count);
        }
    }

    // Holds count values, each value-initialised, in place of the old ones.
    void reset(std::size_t count) {
        count_ = count;
        if (count > N) {
            heap_.assign(count, T{});
            return;
        }
        heap_.clear();
        for (std::size_t k = 0; k < count; ++k) {
            held_[k] = T{};
        }
    }

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    T* data() { return count_ <= N ? held_ : heap_.data(); }
    const T* data() const { return count_ <= N ? held_ : heap_.data(); }
    T& operator[](std::size_t k) { return data()[k]; }
    const T& operator[](std::size_t k) const { return data()[k]; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + count_; }

  private:
    std::size_t count_ = 0;
    T held_[N]{};
    std::vector<T> heap_;
};
