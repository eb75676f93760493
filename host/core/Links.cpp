// Element links, indexed from and to.
#include "core/Links.hpp"

#include <algorithm>

namespace host {

bool Links::Link(const GS::Guid& from, const GS::Guid& to, UInt32 flags)
{
    if (from == to)
        return false;
    std::vector<Out>& outs = out_[from];
    for (const Out& o : outs)
        if (o.to == to)
            return false;
    const UInt64 order = nextOrder_++;
    outs.push_back({to, flags, order});
    in_[to].push_back({from, order});
    ++count_;
    return true;
}

bool Links::Unlink(const GS::Guid& from, const GS::Guid& to)
{
    auto o = out_.find(from);
    if (o == out_.end())
        return false;
    auto& outs = o->second;
    auto it = std::find_if(outs.begin(), outs.end(), [&](const Out& x) { return x.to == to; });
    if (it == outs.end())
        return false;
    outs.erase(it);
    if (outs.empty())
        out_.erase(o);
    auto i = in_.find(to);
    if (i != in_.end()) {
        auto& ins = i->second;
        ins.erase(std::remove_if(ins.begin(), ins.end(), [&](const In& x) { return x.from == from; }), ins.end());
        if (ins.empty())
            in_.erase(i);
    }
    --count_;
    return true;
}

bool Links::Flags(const GS::Guid& from, const GS::Guid& to, UInt32* flags) const
{
    auto o = out_.find(from);
    if (o == out_.end())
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
    auto o = out_.find(from);
    if (o != out_.end()) {
        result.reserve(o->second.size());
        for (const Out& x : o->second)
            result.push_back(x.to);
    }
    return result;
}

std::vector<GS::Guid> Links::LinksTo(const GS::Guid& to) const
{
    std::vector<GS::Guid> result;
    auto i = in_.find(to);
    if (i != in_.end()) {
        result.reserve(i->second.size());
        for (const In& x : i->second)
            result.push_back(x.from);
    }
    return result;
}

void Links::RemoveElement(const GS::Guid& element)
{
    for (const GS::Guid& to : LinksFrom(element))
        Unlink(element, to);
    for (const GS::Guid& from : LinksTo(element))
        Unlink(from, element);
}

}  // namespace host
