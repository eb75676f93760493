// A host function table for tests: built for the interface version of the build, entries set by
// operation, installed into the add-on exactly as the load export installs the host's table, and
// removed again (table absent, context null) when the object goes.
//
// Entries are plain function pointers. A test that needs state passes a pointer to it as the host
// context and reads it back in its entry with ContextAs<T>(context).
#pragma once

#include <vector>

#include "ACAPI/HostContext.hpp"
#include "ACAPI/HostTable.hpp"
#include "Ornavo/HostOperations.hpp"

class ScopedHostTable {
public:
    // Installs an empty table (every operation unsupported) with the given host context; the default
    // context is a fixed non-null value that no test dereferences.
    ScopedHostTable();
    explicit ScopedHostTable(API_HostContext context);
    ~ScopedHostTable();
    ScopedHostTable(const ScopedHostTable&) = delete;
    ScopedHostTable& operator=(const ScopedHostTable&) = delete;

    // Sets the entry of an operation that has its own slot in this build's interface version (a
    // selector operation is served by setting its dispatcher), and installs the table again.
    template <ACAPI::HostOperation Op>
    void Set(ACAPI::HostEntryOf<Op, HostInterfaceVersion> fn)
    {
        SetEntry(Op, ACAPI::ToHostEntry<Op, HostInterfaceVersion>(fn));
    }

    // Untyped form; fails the test when the operation has no slot in this build's version.
    void SetEntry(ACAPI::HostOperation op, ACAPI::HostEntry fn);
    void Clear(ACAPI::HostOperation op) { SetEntry(op, nullptr); }

    // Copies the table into the add-on the way the load export does and stores the context.
    void Install();

    API_HostContext Context() const { return context_; }
    void SetContext(API_HostContext context);

    // The table as the host would hand it over: GetByteSize() bytes.
    const void* Data() const { return entries_.data(); }
    static std::size_t GetByteSize() { return ACAPI::GetHostTableByteSize(HostInterfaceVersion); }

    template <typename T>
    static T& ContextAs(API_HostContext context)
    {
        return *reinterpret_cast<T*>(context);
    }
    template <typename T>
    static API_HostContext ContextOf(T* state)
    {
        return reinterpret_cast<API_HostContext>(state);
    }

private:
    std::vector<ACAPI::HostEntry> entries_;
    API_HostContext context_;
};
