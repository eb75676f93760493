// The function table and its selector routes.
#include "api/TableBuilder.hpp"

#include "api/Registration.hpp"

namespace host {

namespace {

using ACAPI::HostOperation;

// The table is built in two layers: a vector of entries indexed by slot, and a map of selector
// routes behind the four dispatcher entries. The constructor sizes the vector and places the
// dispatchers, after which the area functions add their operations through Place and AddSelector.
// At run time a dispatcher entry resolves the context to a Host and calls Dispatch on that host's
// own table, which finds the implementation by dispatcher and code. Mistakes in registration throw
// while the table is built; mistakes in a call come back as error codes.
template <HostOperation D>
GSErrCode DispatcherEntry(API_HostContext context, UInt32 code, void* par1, void* par2, void* par3, void* par4,
                          void* par5)
{
    Host* host = Host::FromContext(context);
    return detail::RunOperation(host, APIERR_BADPARS, D, [&]() -> GSErrCode {
        return host->Table().Dispatch(*host, D, code, par1, par2, par3, par4, par5);
    });
}

template <HostOperation D>
void PlaceDispatcher(std::vector<ACAPI::HostEntry>& entries, int hostInterface)
{
    const Int32 slot = ACAPI::GetEntrySlot(D, hostInterface);
    // The version is a template argument of ToHostEntry, so the run-time value has to pick between
    // two instantiations. Anything but 26 is treated as 28, which holds because the constructor
    // has already rejected unknown versions.
    if (hostInterface == 26)
        entries[static_cast<std::size_t>(slot)] = ACAPI::ToHostEntry<D, 26>(&DispatcherEntry<D>);
    else
        entries[static_cast<std::size_t>(slot)] = ACAPI::ToHostEntry<D, 28>(&DispatcherEntry<D>);
}

}  // namespace

TableBuilder::TableBuilder(int hostInterface) : interface_(hostInterface)
{
    // Must come first, because the entry count and the slots below are looked up by this version.
    if (!ACAPI::IsKnownHostInterface(hostInterface))
        throw std::invalid_argument("unknown host interface version " + std::to_string(hostInterface));
    // A null entry means "not registered"; Place relies on it to find duplicates and Has to answer
    // whether an operation is served.
    entries_.assign(ACAPI::GetHostEntryCount(hostInterface), nullptr);
    PlaceDispatcher<HostOperation::HostEnvironmentDispatch>(entries_, hostInterface);
    PlaceDispatcher<HostOperation::HostInputDispatch>(entries_, hostInterface);
    PlaceDispatcher<HostOperation::HostParameterDispatch>(entries_, hostInterface);
    PlaceDispatcher<HostOperation::HostViewDispatch>(entries_, hostInterface);
}

void TableBuilder::Place(HostOperation op, ACAPI::HostEntry entry)
{
    const Int32 slot = ACAPI::GetEntrySlot(op, interface_);
    // Stops an operation without a slot in this version, and keeps the index below inside the
    // vector.
    if (slot == ACAPI::NoSlot || static_cast<std::size_t>(slot) >= entries_.size())
        throw std::logic_error(std::string(ACAPI::GetHostOperationName(op)) + " has no entry in host interface " +
                               std::to_string(interface_));
    ACAPI::HostEntry& target = entries_[static_cast<std::size_t>(slot)];
    if (target != nullptr)
        throw std::logic_error(std::string(ACAPI::GetHostOperationName(op)) + " is registered twice");
    target = entry;
}

void TableBuilder::AddSelector(HostOperation op, SelectorImpl impl)
{
    ACAPI::SelectorRoute route{};
    // A missing route is normal for an operation that this version lacks, so it is skipped
    // silently, before the null check.
    if (!ACAPI::GetSelectorRoute(op, interface_, &route))
        return;
    if (impl == nullptr)
        throw std::logic_error(std::string(ACAPI::GetHostOperationName(op)) + ": null implementation");
    // The code alone is not the key: the dispatcher is part of it, so two dispatchers can use the
    // same code for different operations.
    const auto key = std::make_pair(ACAPI::ToIndex(route.dispatcher), route.code);
    // emplace does not replace an existing route, so its false result exposes a duplicate and the
    // first registration stays.
    if (!routes_.emplace(key, Route{op, impl}).second)
        throw std::logic_error(std::string(ACAPI::GetHostOperationName(op)) + " is registered twice");
}

bool TableBuilder::Has(HostOperation op) const
{
    ACAPI::SelectorRoute route{};
    // The route is tried first because a selector operation lives in the map; only operations
    // without a route are looked up by slot.
    if (ACAPI::GetSelectorRoute(op, interface_, &route))
        return routes_.count(std::make_pair(ACAPI::ToIndex(route.dispatcher), route.code)) != 0;
    const Int32 slot = ACAPI::GetEntrySlot(op, interface_);
    return slot != ACAPI::NoSlot && entries_[static_cast<std::size_t>(slot)] != nullptr;
}

GSErrCode TableBuilder::Dispatch(Host& host, HostOperation dispatcher, UInt32 code, void* par1, void* par2,
                                 void* par3, void* par4, void* par5) const
{
    auto it = routes_.find(std::make_pair(ACAPI::ToIndex(dispatcher), code));
    // An unknown code returns before the inner RunOperation, so it is counted for the dispatcher
    // only and not for a selector operation.
    if (it == routes_.end())
        return APIERR_NOTSUPPORTED;
    const Route route = it->second;
    // This is a second RunOperation inside the dispatcher's own. An exception from the
    // implementation is caught here and journalled under the selector operation's name, and the
    // dispatcher just sees the resulting code.
    return detail::RunOperation(&host, APIERR_BADPARS, route.op,
                                [&]() -> GSErrCode { return route.impl(host, par1, par2, par3, par4, par5); });
}

// Call this once per builder: a second run would meet filled slots and throw. The order of the
// areas does not matter, since no operation may be registered by two of them.
void RegisterAllOperations(TableBuilder& builder)
{
    RegisterElementOperations(builder);
    RegisterLinkEventOperations(builder);
    RegisterInputOperations(builder);
    RegisterLibraryOperations(builder);
    RegisterShellOperations(builder);
}

}  // namespace host
