// Loading an add-on file into the host: open the shared library, look up its two exports, read and
// check its entry table, hand over the function table built for its interface version, call its
// entries in the host's order, and at unload call its shut-down entry and close the library.
//
// Every failure is refused with one message that names the file and the symbol, entry or value at
// fault, and leaves nothing open: the library handle is closed on every failure path. Once the
// add-on's initialise entry has run, a failure (or an unload) calls its shut-down entry and the
// host's forget callback before the library is closed, so that no pointer into its code survives.
//
// Host thread only. An add-on object owns its library handle; destroying it unloads the add-on.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "ACAPI/HostContext.hpp"
#include "GS/Types.hpp"
#include "GS/UniString.hpp"
#include "loader/AddOnEntryTable.hpp"

namespace host {

// What the host hands an add-on when it starts it.
struct AddOnHostSide {
    // The host's function table for the add-on's interface version: functionTableBytes bytes, which
    // must be ACAPI::GetHostTableByteSize(version). The add-on copies it; the host keeps it.
    const void* functionTable = nullptr;
    std::size_t functionTableBytes = 0;
    // Passed to the initialise entry; the add-on passes it back with every host operation.
    API_HostContext context = nullptr;
    // Called once the add-on's code is about to go (after its shut-down entry, or after a failed
    // start that got as far as handing over the table), before the library is closed: the host
    // drops every handler and callback pointer the add-on gave it. May be empty.
    std::function<void()> forgetAddOn;
};

class LoadedAddOn {
public:
    // Opens the file, looks up both exports, calls GetExportedFuncAddrs and checks the entry table:
    // a version word of a served interface (26 or 28), the release number of that interface and all
    // four entry addresses. Null with *error set (naming the file) on failure, nothing left open.
    static std::unique_ptr<LoadedAddOn> Open(const std::string& file, std::string* error);

    ~LoadedAddOn();
    LoadedAddOn(const LoadedAddOn&) = delete;
    LoadedAddOn& operator=(const LoadedAddOn&) = delete;

    // Hands over the function table with SetImportedFuncAddrs, then calls the describe entry (which
    // must answer API_AddOnReady), the register-menus entry and the initialise entry with the host
    // context (each must answer 0). false with *error set on failure; the add-on is then unloaded
    // (shut-down entry when initialise had run, forget callback, library closed). Only once, on an
    // open add-on.
    bool Start(const AddOnHostSide& host, std::string* error);

    // Shut-down entry (when started), forget callback (when the table was handed over), library
    // closed. Returns the shut-down entry's result, 0 when it was not called. Unloading again does
    // nothing.
    GSErrCode Unload();

    const std::string& File() const { return file_; }
    bool IsOpen() const { return handle_ != nullptr; }
    bool IsStarted() const { return started_; }
    int HostInterface() const { return hostInterface_; }  // 26 or 28
    UInt32 Release() const { return entries_.release; }
    const AddOnEntryTable& EntryTable() const { return entries_; }
    // What the describe entry wrote; empty before Start.
    const GS::UniString& Name() const { return name_; }
    const GS::UniString& Description() const { return description_; }

private:
    LoadedAddOn(std::string file, void* handle);
    // Closes the library without calling anything of it.
    void Close();
    bool Fail(std::string message, std::string* error);

    std::string file_;
    void* handle_ = nullptr;
    SetImportedFuncAddrsProc setImported_ = nullptr;
    AddOnEntryTable entries_{};
    int hostInterface_ = 0;
    bool tableHandedOver_ = false;
    bool initialised_ = false;
    bool started_ = false;
    std::function<void()> forget_;
    GS::UniString name_;
    GS::UniString description_;
};

// Open and Start in one. hostFor is asked, once the add-on's interface version is known, for what
// the host hands it; false from hostFor refuses the load (with *error from hostFor, or a message
// naming the version when it left *error empty).
std::unique_ptr<LoadedAddOn> LoadAddOn(const std::string& file,
                                       const std::function<bool(int hostInterface, AddOnHostSide* host,
                                                                std::string* error)>& hostFor,
                                       std::string* error);

}  // namespace host
