// A test's host function table, installed into the add-on the way the load export installs the host's.
#include "support/ScopedHostTable.hpp"

#include <gtest/gtest.h>

namespace {

// Its address alone is used, as a context that differs from null.
char gDefaultContextTarget;

}  // namespace

ScopedHostTable::ScopedHostTable() : ScopedHostTable(reinterpret_cast<API_HostContext>(&gDefaultContextTarget)) {}

// The table has one slot for each host entry of this build's version, all null at first.
ScopedHostTable::ScopedHostTable(API_HostContext context)
    : entries_(ACAPI::GetHostEntryCount(HostInterfaceVersion), nullptr), context_(context)
{
    Install();
}

ScopedHostTable::~ScopedHostTable() { ResetHostFunctionTable(); }

void ScopedHostTable::SetEntry(ACAPI::HostOperation op, ACAPI::HostEntry fn)
{
    const Int32 slot = ACAPI::GetEntrySlot(op, HostInterfaceVersion);
    // Converted to size_t, a negative slot becomes huge and fails the bound as well. The failure
    // is recorded without ending the test, and the table stays unchanged.
    if (slot == ACAPI::NoSlot || static_cast<std::size_t>(slot) >= entries_.size()) {
        ADD_FAILURE() << ACAPI::GetHostOperationName(op) << " has no entry of its own in host interface "
                      << HostInterfaceVersion;
        return;
    }
    entries_[static_cast<std::size_t>(slot)] = fn;
    // The add-on works on its own copy, so a changed entry has no effect until the table is
    // installed again.
    Install();
}

void ScopedHostTable::SetContext(API_HostContext context)
{
    context_ = context;
    Install();
}

void ScopedHostTable::Install()
{
    InstallHostFunctionTable(entries_.data());
    SetHostContext(context_);
}
