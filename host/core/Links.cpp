// Element links, indexed from and to.
#include "core/Links.hpp"

#include <algorithm>

namespace host {

// Stores each link twice, in the out table under its source and in the in table under its target,
// so both must change together. Changes go through Own, which copies the tables first when another
// Links shares them and so leaves a snapshot as it was. Queries read the shared tables directly.
Links::State& Links::Own()
{
    if (state_.use_count() > 1)
        state_ = std::make_shared<State>(*state_);
    return *state_;
}

bool Links::Link(const GS::Guid& from, const GS::Guid& to, UInt32 flags)
{
    // Refusing before Own spares a needless copy of shared tables.
    if (from == to || Flags(from, to, nullptr))
        return false;
    State& s = Own();
    const UInt64 order = s.nextOrder++;
    s.out[from].push_back({to, flags, order});
    s.in[to].push_back({from, order});
    ++s.count;
    return true;
}

bool Links::Unlink(const GS::Guid& from, const GS::Guid& to)
{
    if (!Flags(from, to, nullptr))
        return false;
    // Own comes before the lookups because it may replace the tables, and earlier iterators would
    // point into the shared ones.
    State& s = Own();
    auto o = s.out.find(from);
    auto& outs = o->second;
    // The Flags check above ensures a match; erasing end() would be undefined.
    outs.erase(std::find_if(outs.begin(), outs.end(), [&](const Out& x) { return x.to == to; }));
    if (outs.empty())
        s.out.erase(o);
    auto i = s.in.find(to);
    if (i != s.in.end()) {
        auto& ins = i->second;
        ins.erase(std::remove_if(ins.begin(), ins.end(), [&](const In& x) { return x.from == from; }), ins.end());
        if (ins.empty())
            s.in.erase(i);
    }
    --s.count;
    return true;
}

bool Links::Flags(const GS::Guid& from, const GS::Guid& to, UInt32* flags) const
{
    auto o = state_->out.find(from);
    if (o == state_->out.end())
        return false;
    for (const Out& x : o->second) {
        if (x.to == to) {
            if (flags != nullptr)
                *flags = x.flags;
            return true;
        }
    }
    return false;
}

std::vector<GS::Guid> Links::LinksFrom(const GS::Guid& from) const
{
    std::vector<GS::Guid> result;
    auto o = state_->out.find(from);
    if (o != state_->out.end()) {
        result.reserve(o->second.size());
        for (const Out& x : o->second)
            result.push_back(x.to);
    }
    return result;
}

std::vector<GS::Guid> Links::LinksTo(const GS::Guid& to) const
{
    std::vector<GS::Guid> result;
    auto i = state_->in.find(to);
    if (i != state_->in.end()) {
        result.reserve(i->second.size());
        for (const In& x : i->second)
            result.push_back(x.from);
    }
    return result;
}

void Links::RemoveElement(const GS::Guid& element)
{
    // LinksFrom returns its own list, so Unlink can shrink the tables during the loop. With A to B
    // and C to A, removing A drops the first here and the second below.
    for (const GS::Guid& to : LinksFrom(element))
        Unlink(element, to);
    for (const GS::Guid& from : LinksTo(element))
        Unlink(from, element);
}

}  // namespace host
