// A flat hash table from element guids to the project's 32-bit slot ids: open addressing with
// linear probing in one array, so a lookup touches one or two cache lines and a copy is one block
// copy. Removal shifts the following entries back, so no tombstones build up.
#pragma once

#include <cstring>
#include <vector>

#include "GS/Guid.hpp"
#include "GS/Types.hpp"

namespace host {

class GuidIndex {
public:
    static constexpr UInt32 kNone = 0xFFFFFFFFu;

    UInt32 Find(const GS::Guid& guid) const
    {
        if (entries_.empty())
            return kNone;
        for (std::size_t i = Home(guid);; i = (i + 1) & mask_) {
            const Entry& e = entries_[i];
            if (e.slot == kNone)
                return kNone;
            if (e.guid == guid)
                return e.slot;
        }
    }

    // Adds or replaces the guid's slot.
    void Set(const GS::Guid& guid, UInt32 slot)
    {
        if ((size_ + 1) * 4 > entries_.size() * 3)
            Grow();
        for (std::size_t i = Home(guid);; i = (i + 1) & mask_) {
            Entry& e = entries_[i];
            if (e.slot == kNone) {
                e = {guid, slot};
                ++size_;
                return;
            }
            if (e.guid == guid) {
                e.slot = slot;
                return;
            }
        }
    }

    void Erase(const GS::Guid& guid)
    {
        if (entries_.empty())
            return;
        std::size_t i = Home(guid);
        while (entries_[i].slot != kNone && entries_[i].guid != guid)
            i = (i + 1) & mask_;
        if (entries_[i].slot == kNone)
            return;
        // Backward-shift: move later entries of the probe run into the gap when their home allows.
        for (std::size_t j = (i + 1) & mask_; entries_[j].slot != kNone; j = (j + 1) & mask_) {
            const std::size_t home = Home(entries_[j].guid);
            const bool movable = i <= j ? (home <= i || home > j) : (home <= i && home > j);
            if (movable) {
                entries_[i] = entries_[j];
                i = j;
            }
        }
        entries_[i] = Entry{};
        --size_;
    }

    std::size_t Size() const { return size_; }

private:
    struct Entry {
        GS::Guid guid;
        UInt32 slot = kNone;
    };

    std::size_t Home(const GS::Guid& guid) const
    {
        // The project's guids differ in their last bytes only; mix all 16 (splitmix64 finaliser).
        UInt64 a, b;
        std::memcpy(&a, guid.Bytes().data(), 8);
        std::memcpy(&b, guid.Bytes().data() + 8, 8);
        UInt64 h = a ^ (b * 0x9E3779B97F4A7C15ull);
        h ^= h >> 30;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 27;
        h *= 0x94D049BB133111EBull;
        h ^= h >> 31;
        return static_cast<std::size_t>(h) & mask_;
    }

    void Grow()
    {
        std::vector<Entry> old = std::move(entries_);
        entries_.assign(old.empty() ? 64 : old.size() * 2, Entry{});
        mask_ = entries_.size() - 1;
        size_ = 0;
        for (const Entry& e : old)
            if (e.slot != kNone)
                Set(e.guid, e.slot);
    }

    std::vector<Entry> entries_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
};

}  // namespace host
