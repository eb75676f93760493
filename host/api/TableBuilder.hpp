// Builds a host's function table for its interface version: every operation's entry at its slot
// (ACAPI::GetEntrySlot), the four selector dispatchers, and the routes from selector codes to the
// selector operations.
//
// Every entry runs through one wrapper: it finds the Host (FromContext, or CurrentHost() for the
// context-free operations; APIERR_BADPARS for a context that is no live host, APIERR_NOTINIT with no
// current host), counts the call and applies fault injection (Faults), opens a GS::HandleTagScope
// naming the operation so that every handle it makes is tagged with it, makes the host current for
// the call, and catches every exception: none crosses the boundary; one becomes APIERR_GENERAL
// (APIERR_MEMFULL for std::bad_alloc) and a journal line. A dispatcher counts its own call, then the
// selector operation's, and the operation's tag is the innermost. An unknown selector code answers
// APIERR_NOTSUPPORTED; a selector that an interface version lacks ('CSPG' in 26) is not registered.
//
// Registering an operation (in host/api/<Area>Operations.cpp):
//     GSErrCode GetElementHeader(Host& host, API_ElementHeader* header);   // entry's arguments, context
//     builder.Add<ACAPI::HostOperation::HostGetElementHeader, &GetElementHeader>();   // replaced by Host&
//     builder.AddFor<26, ACAPI::HostOperation::HostSearchLibraryPart, &Search26>();    // one version only
//     GSErrCode GetStorySettings(Host& host, void* p1, void* p2, void* p3, void* p4, void* p5);
//     builder.AddSelector<ACAPI::HostOperation::HostGetStorySettings>(&GetStorySettings);
#pragma once

#include <exception>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/HostTable.hpp"
#include "GS/Handle.hpp"
#include "core/Host.hpp"

namespace host {

// A selector operation's implementation: the dispatcher's five values, null where unused.
using SelectorImpl = GSErrCode (*)(Host& host, void* par1, void* par2, void* par3, void* par4, void* par5);

namespace detail {

// Runs one operation call for a resolved host: faults, tag scope, current host, exceptions.
template <typename F>
GSErrCode RunOperation(Host* host, GSErrCode noHost, ACAPI::HostOperation op, F&& call)
{
    if (host == nullptr)
        return noHost;
    const GSErrCode injected = host->GetFaults().OnCall(op);
    if (injected != NoError)
        return injected;
    const char* name = ACAPI::GetHostOperationName(op);
    GS::HandleTagScope tag(name);
    CurrentHostScope current(*host);
    try {
        return call();
    } catch (const std::bad_alloc&) {
        host->GetJournal().HostError(std::string(name) + ": out of memory");
        return APIERR_MEMFULL;
    } catch (const std::exception& e) {
        host->GetJournal().HostError(std::string(name) + ": " + e.what());
    } catch (...) {
        host->GetJournal().HostError(std::string(name) + ": unknown exception");
    }
    return APIERR_GENERAL;
}

template <ACAPI::HostOperation Op, auto Impl, typename Fn>
struct EntryWrapper;

template <ACAPI::HostOperation Op, auto Impl, typename... Args>
struct EntryWrapper<Op, Impl, GSErrCode (*)(Args...)> {
    static GSErrCode Call(Args... args)
    {
        if constexpr (ACAPI::TakesHostContext(Op)) {
            return WithContext(args...);
        } else {
            static_assert(std::is_invocable_r_v<GSErrCode, decltype(Impl), Host&, Args...>,
                          "the implementation takes Host& and the entry's arguments");
            Host* host = CurrentHost();
            return RunOperation(host, APIERR_NOTINIT, Op, [&]() -> GSErrCode { return Impl(*host, args...); });
        }
    }

    template <typename... Rest>
    static GSErrCode WithContext(API_HostContext context, Rest... rest)
    {
        static_assert(std::is_invocable_r_v<GSErrCode, decltype(Impl), Host&, Rest...>,
                      "the implementation takes Host& and the entry's arguments after the context");
        Host* host = Host::FromContext(context);
        return RunOperation(host, APIERR_BADPARS, Op, [&]() -> GSErrCode { return Impl(*host, rest...); });
    }
};

}  // namespace detail

class TableBuilder {
public:
    // An empty table for the version (only the four dispatchers set). Throws std::invalid_argument
    // for an unknown version.
    explicit TableBuilder(int hostInterface);

    int Interface() const { return interface_; }

    // The operation's entry, for this builder's version. Registering an operation twice, or one that
    // has no slot of its own in this version, throws std::logic_error.
    template <ACAPI::HostOperation Op, auto Impl>
    void Add()
    {
        if (interface_ == 26)
            AddFor<26, Op, Impl>();
        else
            AddFor<28, Op, Impl>();
    }

    // The entry only when this builder is for version V (for entries whose type differs by version).
    template <int V, ACAPI::HostOperation Op, auto Impl>
    void AddFor()
    {
        static_assert(V == 26 || V == 28, "a known host interface version");
        if (interface_ != V)
            return;
        using Fn = ACAPI::HostEntryOf<Op, V>;
        Place(Op, ACAPI::ToHostEntry<Op, V>(&detail::EntryWrapper<Op, Impl, Fn>::Call));
    }

    // A selector operation; does nothing when the operation has no route in this version.
    template <ACAPI::HostOperation Op>
    void AddSelector(SelectorImpl impl)
    {
        AddSelector(Op, impl);
    }
    void AddSelector(ACAPI::HostOperation op, SelectorImpl impl);

    // The table: ACAPI::GetHostEntryCount(Interface()) entries.
    const ACAPI::HostEntry* Entries() const { return entries_.data(); }
    std::size_t EntryCount() const { return entries_.size(); }
    // Whether the operation is served: its entry is set, or its selector route registered.
    bool Has(ACAPI::HostOperation op) const;

    // Routes a dispatcher call to its selector operation (counted, fault-injected and tagged as that
    // operation). Called by the dispatcher entries.
    GSErrCode Dispatch(Host& host, ACAPI::HostOperation dispatcher, UInt32 code, void* par1, void* par2, void* par3,
                       void* par4, void* par5) const;

private:
    void Place(ACAPI::HostOperation op, ACAPI::HostEntry entry);

    struct Route {
        ACAPI::HostOperation op;
        SelectorImpl impl;
    };

    int interface_;
    std::vector<ACAPI::HostEntry> entries_;
    std::map<std::pair<UInt32, UInt32>, Route> routes_;  // (dispatcher index, code) -> operation
};

// The full table of a host: every area's operations registered.
void RegisterAllOperations(TableBuilder& builder);

}  // namespace host
