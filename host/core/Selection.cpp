// The user's selection.
#include "core/Selection.hpp"

#include <algorithm>

namespace host {

// Keeps the selected guids in a plain vector, so the order of selection survives and each lookup
// is a linear search; Set drops the old marquee too and refills through Add, which ignores
// repeats.
void Selection::Set(const std::vector<GS::Guid>& elements)
{
    elements_.clear();
    marquee_.clear();
    for (const GS::Guid& g : elements)
        Add(g);
}

void Selection::Add(const GS::Guid& element)
{
    if (!Contains(element))
        elements_.push_back(element);
}

bool Selection::Remove(const GS::Guid& element)
{
    auto it = std::find(elements_.begin(), elements_.end(), element);
    if (it == elements_.end())
        return false;
    elements_.erase(it);
    return true;
}

bool Selection::Contains(const GS::Guid& element) const
{
    return std::find(elements_.begin(), elements_.end(), element) != elements_.end();
}

}  // namespace host
