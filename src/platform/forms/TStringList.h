#pragma once
// An unsorted list of texts that allows duplicates.
#include <cstddef>
#include <vector>

#include "platform/String.h"

class TStringList {
public:
    int Count() const noexcept { return static_cast<int>(items_.size()); }
    void Add(String text) { items_.push_back(std::move(text)); }
    void Clear() noexcept { items_.clear(); }
    void Reserve(std::size_t n) { items_.reserve(n); }

    // Item i; throws Exception("List index out of bounds (i)") outside 0..Count-1.
    const String& Strings(int index) const;
    const String& operator[](int index) const { return Strings(index); }

    std::vector<String>& Items() noexcept { return items_; }
    const std::vector<String>& Items() const noexcept { return items_; }

private:
    std::vector<String> items_;
};
