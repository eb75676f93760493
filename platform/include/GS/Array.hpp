// GS::Array: the platform's growable array. A thin value type over std::vector with the platform's
// names; elements are copied with their own copy operations, so an array of models that grows copies
// each model as that model's type defines. Its storage is always the platform's
// (GS::PlatformAllocator), so an array filled by the host may be grown or released by an add-on.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "GS/PlatformAllocator.hpp"
#include "GS/Types.hpp"

namespace GS {

template <typename T>
class Array {
public:
    using value_type = T;
    using Storage = std::vector<T, PlatformAllocator<T>>;
    using iterator = typename Storage::iterator;
    using const_iterator = typename Storage::const_iterator;

    Array() = default;
    Array(std::initializer_list<T> items) : items_(items) {}

    UInt32 GetSize() const { return static_cast<UInt32>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }

    void Push(const T& item) { items_.push_back(item); }
    void Push(T&& item) { items_.push_back(std::move(item)); }
    void Append(const Array& other) { items_.insert(items_.end(), other.items_.begin(), other.items_.end()); }
    void Insert(UInt32 index, const T& item) { items_.insert(items_.begin() + index, item); }
    void Delete(UInt32 index) { items_.erase(items_.begin() + index); }
    void DeleteLast() { items_.pop_back(); }
    void Clear() { items_.clear(); }
    void SetSize(UInt32 size) { items_.resize(size); }

    T& operator[](UInt32 index) { return items_[index]; }
    const T& operator[](UInt32 index) const { return items_[index]; }
    T& GetFirst() { return items_.front(); }
    const T& GetFirst() const { return items_.front(); }
    T& GetLast() { return items_.back(); }
    const T& GetLast() const { return items_.back(); }

    bool Contains(const T& item) const
    {
        for (const T& x : items_)
            if (x == item)
                return true;
        return false;
    }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    bool operator==(const Array& other) const { return items_ == other.items_; }
    bool operator!=(const Array& other) const { return !(*this == other); }

private:
    Storage items_;
};

}  // namespace GS
