// A host's function table with every entry wrapped so that the order of the add-on's calls can be
// read back: each call appends its operation's name, then runs the host's own entry. Selector
// operations appear as their dispatcher. One recording table at a time (the wrappers are shared).
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "ACAPI/HostTable.hpp"

namespace recording {

inline std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

template <ACAPI::HostOperation Op, typename Fn>
struct Recorder;

template <ACAPI::HostOperation Op, typename... Args>
struct Recorder<Op, GSErrCode (*)(Args...)> {
    static inline ACAPI::HostEntry original = nullptr;
    static GSErrCode Call(Args... args)
    {
        Calls().push_back(ACAPI::GetHostOperationName(Op));
        return reinterpret_cast<GSErrCode (*)(Args...)>(original)(args...);
    }
};

template <int V, std::size_t... K>
void WrapAll(std::vector<ACAPI::HostEntry>& table, std::index_sequence<K...>)
{
    auto wrap = [&table](auto op) {
        constexpr ACAPI::HostOperation Op = decltype(op)::value;
        constexpr Int32 slot = ACAPI::GetEntrySlot(Op, V);
        if constexpr (slot != ACAPI::NoSlot) {
            using Fn = ACAPI::HostEntryOf<Op, V>;
            if (table[slot] == nullptr)
                return;
            Recorder<Op, Fn>::original = table[slot];
            table[slot] = ACAPI::ToHostEntry<Op, V>(&Recorder<Op, Fn>::Call);
        }
    };
    (wrap(std::integral_constant<ACAPI::HostOperation, ACAPI::OperationAt(K)>{}), ...);
}

// A copy of the host's table (ACAPI::GetHostTableByteSize(V) bytes at hostTable) with every set
// entry wrapped; the calls recorded so far are cleared.
template <int V>
std::vector<ACAPI::HostEntry> MakeRecordingTable(const void* hostTable)
{
    const auto* entries = static_cast<const ACAPI::HostEntry*>(hostTable);
    std::vector<ACAPI::HostEntry> table(entries, entries + ACAPI::GetHostEntryCount(V));
    WrapAll<V>(table, std::make_index_sequence<ACAPI::HostOperationCount>{});
    Calls().clear();
    return table;
}

}  // namespace recording
