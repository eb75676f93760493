// Timing wrappers for every entry of the host's table; see TimedHostTable.hpp for what is measured.
#include "TimedHostTable.hpp"

#include <chrono>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace benchtiming {

namespace {

using ACAPI::HostOperation;
using Clock = std::chrono::steady_clock;

constexpr int kInterface = 28;

HostCallTotals gTotals;
// Call finds the host's own entry here, since a plain function pointer can carry no state of its
// own; an operation without a wrapped slot stays null.
std::array<ACAPI::HostEntry, ACAPI::HostOperationCount> gOriginal{};  // the host's entries, by operation
int gDepth = 0;  // host calls running now
bool gActive = false;

template <HostOperation Op, typename Fn>
struct TimedEntry;

template <HostOperation Op, typename... Args>
struct TimedEntry<Op, GSErrCode (*)(Args...)> {
    static GSErrCode Call(Args... args)
    {
        const auto original = ACAPI::FromHostEntry<Op, kInterface>(gOriginal[ACAPI::ToIndex(Op)]);
        // A nested call goes straight through: if an outer call of 900 ns makes two inner ones,
        // the totals grow by 900 ns and one call, and callsOf counts the outer operation only.
        if (gDepth > 0)
            return original(args...);
        ++gDepth;
        const Clock::time_point start = Clock::now();
        const GSErrCode result = original(args...);
        const Clock::time_point stop = Clock::now();
        --gDepth;
        gTotals.nanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(stop - start).count();
        ++gTotals.calls;
        ++gTotals.callsOf[ACAPI::ToIndex(Op)];
        return result;
    }
};

// Whether the operation has an entry type (a selector or composed operation has none).
template <HostOperation Op, typename = void>
struct HasEntryType : std::false_type {};
template <HostOperation Op>
struct HasEntryType<Op, std::void_t<ACAPI::HostEntryOf<Op, kInterface>>> : std::true_type {};

template <UInt32 K>
void Wrap(std::vector<ACAPI::HostEntry>& entries)
{
    constexpr HostOperation op = ACAPI::OperationAt(K);
    if constexpr (HasEntryType<op>::value && op != HostOperation::HostRunUndoableCommand) {
        constexpr Int32 slot = ACAPI::GetEntrySlot(op, kInterface);
        if constexpr (slot != ACAPI::NoSlot) {
            ACAPI::HostEntry& entry = entries[static_cast<std::size_t>(slot)];
            // The host's entry must be saved before the slot is overwritten, or Call would fetch
            // its own wrapper and recurse without end.
            gOriginal[K] = entry;
            if (entry != nullptr)
                entry = ACAPI::ToHostEntry<op, kInterface>(&TimedEntry<op, ACAPI::HostEntryOf<op, kInterface>>::Call);
        }
    }
}

template <UInt32... K>
void WrapAll(std::vector<ACAPI::HostEntry>& entries, std::integer_sequence<UInt32, K...>)
{
    (Wrap<K>(entries), ...);
}

}  // namespace

TimedHostTable::TimedHostTable(const host::Host& host)
{
    // Slots and entry types are fixed at compile time for kInterface, so a table of another
    // interface would be read with the wrong layout.
    if (host.Interface() != kInterface)
        throw std::invalid_argument("the timed table is built for host interface 28");
    // Tested before gOriginal is touched, so a refused second table leaves the running one's
    // entries intact.
    if (gActive)
        throw std::logic_error("one timed host table at a time");
    const auto* source = static_cast<const ACAPI::HostEntry*>(host.FunctionTable());
    entries_.assign(source, source + ACAPI::GetHostEntryCount(kInterface));
    // Wrap writes only operations that have a slot, so clearing first keeps no pointer from an
    // earlier table.
    gOriginal.fill(nullptr);
    WrapAll(entries_, std::make_integer_sequence<UInt32, ACAPI::HostOperationCount>{});
    gActive = true;
    ResetTotals();
}

// Only lets the next table be built; the totals stay readable until that one resets them.
TimedHostTable::~TimedHostTable() { gActive = false; }

// The reference is to the live counters, so copy them before further host calls or a reset.
const HostCallTotals& TimedHostTable::Totals() { return gTotals; }

void TimedHostTable::ResetTotals() { gTotals = HostCallTotals{}; }

}  // namespace benchtiming
