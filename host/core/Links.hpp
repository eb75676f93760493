// Element links: directed links from one element to another, each with a 32-bit flag, kept per
// element in creation order and indexed both ways, so that an element's links, a flag and the
// elements linking to an element are found without a scan. A link goes with either of its elements.
// A copy (an undo snapshot) shares the tables until one side changes them; then that side copies
// them once.
#pragma once

#include <memory>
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

    std::size_t Count() const { return state_->count; }
    bool Empty() const { return state_->count == 0; }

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
    struct State {
        std::unordered_map<GS::Guid, std::vector<Out>, GS::GuidHash> out;
        std::unordered_map<GS::Guid, std::vector<In>, GS::GuidHash> in;
        UInt64 nextOrder = 1;
        std::size_t count = 0;
    };
    // The tables to change: a copy first when another Links shares them.
    State& Own();

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace host
