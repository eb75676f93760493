// Element links: directed links from one element to another, each with a 32-bit flag, kept per
// element in creation order and indexed both ways, so that an element's links, a flag and the
// elements linking to an element are found without a scan. A link goes with either of its elements.
// Copied whole into an undo snapshot.
#pragma once

#include <unordered_map>
#include <vector>

#include "GS/Guid.hpp"
#include "GS/Types.hpp"

namespace host {

class Links {
public:
    // false when the link exists already (its flag stays) or from == to.
    bool Link(const GS::Guid& from, const GS::Guid& to, UInt32 flags);
    // false when there is no such link.
    bool Unlink(const GS::Guid& from, const GS::Guid& to);
    // The flag of from → to; false when there is no such link.
    bool Flags(const GS::Guid& from, const GS::Guid& to, UInt32* flags) const;
    // The elements that from links to, in the order the links were made.
    std::vector<GS::Guid> LinksFrom(const GS::Guid& from) const;
    // The elements that link to `to`, in the order the links were made.
    std::vector<GS::Guid> LinksTo(const GS::Guid& to) const;
    // Removes every link from or to the element.
    void RemoveElement(const GS::Guid& element);

    std::size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }

private:
    struct Out {
        GS::Guid to;
        UInt32 flags;
        UInt64 order;
    };
    struct In {
        GS::Guid from;
        UInt64 order;
    };
    std::unordered_map<GS::Guid, std::vector<Out>, GS::GuidHash> out_;
    std::unordered_map<GS::Guid, std::vector<In>, GS::GuidHash> in_;
    UInt64 nextOrder_ = 1;
    std::size_t count_ = 0;
};

}  // namespace host
