// The user's selection: the selected elements in the order they were selected (the last one is the
// one the selection-change handler is told about). Elements that are deleted leave it.
#pragma once

#include <vector>

#include "GS/Guid.hpp"
#include "model/Vec.hpp"

namespace host {

class Selection {
public:
    // Replaces the selection; duplicates are kept once, at their first place.
    void Set(const std::vector<GS::Guid>& elements);
    void Add(const GS::Guid& element);
    // true when the element was selected.
    bool Remove(const GS::Guid& element);
    void Clear()
    {
        elements_.clear();
        marquee_.clear();
    }

    // A selection made with a marquee carries its area: the polygon's points in plan, without a
    // closing repeat; empty for elements picked one by one. Set replaces it with none.
    void SetMarquee(std::vector<Vec2> polygon) { marquee_ = std::move(polygon); }
    const std::vector<Vec2>& Marquee() const { return marquee_; }

    const std::vector<GS::Guid>& Elements() const { return elements_; }
    bool Empty() const { return elements_.empty(); }
    bool Contains(const GS::Guid& element) const;

private:
    std::vector<GS::Guid> elements_;
    std::vector<Vec2> marquee_;
};

}  // namespace host
