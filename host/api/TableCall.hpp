// Calls an entry of a host's own function table the way an add-on does: by the operation's slot in
// the host's interface version, with the host context first where the operation takes one, and
// selector operations through their dispatcher with their code. For the host's tests, benchmarks and
// tools that drive the table without an add-on. An empty entry answers APIERR_NOTSUPPORTED.
#pragma once

#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/HostTable.hpp"
#include "core/Host.hpp"

namespace host {

namespace detail {

template <ACAPI::HostOperation Op, int V, typename... Args>
GSErrCode CallEntryOf(const Host& host, Args... args)
{
    const Int32 slot = ACAPI::GetEntrySlot(Op, V);
    if (slot == ACAPI::NoSlot)
        return APIERR_NOTSUPPORTED;
    const auto* entries = static_cast<const ACAPI::HostEntry*>(host.FunctionTable());
    const auto entry = ACAPI::FromHostEntry<Op, V>(entries[slot]);
    if (entry == nullptr)
        return APIERR_NOTSUPPORTED;
    if constexpr (ACAPI::TakesHostContext(Op))
        return entry(host.Context(), args...);
    else
        return entry(args...);
}

}  // namespace detail

// An operation with an entry of its own (HostSearchLibraryPart: call with the record of the host's
// version through CallEntryOf directly).
template <ACAPI::HostOperation Op, typename... Args>
GSErrCode CallEntry(const Host& host, Args... args)
{
    return host.Interface() == 26 ? detail::CallEntryOf<Op, 26>(host, args...)
                                  : detail::CallEntryOf<Op, 28>(host, args...);
}

// A selector operation through its dispatcher; APIERR_NOTSUPPORTED where the version lacks it.
template <ACAPI::HostOperation Op>
GSErrCode CallSelector(const Host& host, void* par1 = nullptr, void* par2 = nullptr, void* par3 = nullptr,
                       void* par4 = nullptr, void* par5 = nullptr)
{
    ACAPI::SelectorRoute route{};
    if (!ACAPI::GetSelectorRoute(Op, host.Interface(), &route))
        return APIERR_NOTSUPPORTED;
    const Int32 slot = ACAPI::GetEntrySlot(route.dispatcher, host.Interface());
    const auto* entries = static_cast<const ACAPI::HostEntry*>(host.FunctionTable());
    const auto entry = reinterpret_cast<ACAPI::HostDispatchEntry>(entries[slot]);
    if (entry == nullptr)
        return APIERR_NOTSUPPORTED;
    return entry(host.Context(), route.code, par1, par2, par3, par4, par5);
}

}  // namespace host
