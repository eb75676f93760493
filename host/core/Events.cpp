// Handlers and subscriptions.
#include "core/Events.hpp"

#include <algorithm>

namespace host {

ObservedSet& Events::OwnObserved()
{
    if (observed_.use_count() > 1)
        observed_ = std::make_shared<ObservedSet>(*observed_);
    return *observed_;
}

void Events::Observe(const GS::Guid& element)
{
    if (!IsObserved(element))
        OwnObserved().insert(element);
}

void Events::StopObserving(const GS::Guid& element)
{
    if (IsObserved(element))
        OwnObserved().erase(element);
}

void Events::SetObserved(std::shared_ptr<const ObservedSet> observed)
{
    observed_ = observed != nullptr ? std::const_pointer_cast<ObservedSet>(std::move(observed))
                                    : std::make_shared<ObservedSet>();
}

void Events::CatchNewElements(UInt32 type, UInt32 variation, API_ElementEventHandlerProc handler)
{
    auto it = std::find_if(catchers_.begin(), catchers_.end(),
                           [&](const Catcher& c) { return c.type == type && c.variation == variation; });
    if (handler == nullptr) {
        if (it != catchers_.end())
            catchers_.erase(it);
        return;
    }
    if (it != catchers_.end())
        it->handler = handler;
    else
        catchers_.push_back({type, variation, handler});
}

API_ElementEventHandlerProc Events::NewElementHandler(UInt32 type, UInt32 variation) const
{
    API_ElementEventHandlerProc any = nullptr;
    for (const Catcher& c : catchers_) {
        if (c.type != type)
            continue;
        if (c.variation == variation)
            return c.handler;
        if (c.variation == 0)
            any = c.handler;
    }
    return any;
}

void Events::CatchProjectEvents(UInt32 mask, API_ProjectEventHandlerProc handler)
{
    projectMask_ = handler != nullptr ? mask : 0;
    projectHandler_ = handler;
}

void Events::Clear()
{
    observer_ = nullptr;
    observed_ = std::make_shared<ObservedSet>();
    catchers_.clear();
    projectMask_ = 0;
    projectHandler_ = nullptr;
    selectionHandler_ = nullptr;
}

}  // namespace host
