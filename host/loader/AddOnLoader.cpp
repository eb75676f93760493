// Loading, starting and unloading an add-on file.
#include "loader/AddOnLoader.hpp"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>

#include "ACAPI/Environment.hpp"
#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/HostTable.hpp"

namespace host {
namespace {

// Takes an add-on library from a file to a running state and back. LoadAddOn opens the file, asks
// the host what to hand over for the interface version found, and starts the add-on. Open returns
// an object only when its entry table has passed the checks; Start then calls the entries in a
// fixed order and records in flags how far it got. Unload reads those flags to decide what has to
// be undone, and both Fail and the destructor go through it. Calls into the add-on run inside
// Guarded, which turns an exception into a message.
std::string Hex(UInt32 value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

// dlerror also clears the error it returns, so this is called once, right after the failing call;
// a second call would give the fallback text.
std::string DlError()
{
    const char* text = dlerror();
    return text != nullptr ? text : "unknown reason";
}

// A symbol's address as a function pointer (POSIX guarantees that the object pointer dlsym gives
// holds a function's address; copying the bits avoids the object-to-function cast).
template <typename Proc>
Proc SymbolAs(void* symbol)
{
    static_assert(sizeof(Proc) == sizeof(void*), "function and object pointers have one size");
    Proc proc = nullptr;
    std::memcpy(&proc, &symbol, sizeof proc);
    return proc;
}

// Runs one of the add-on's functions; an exception escaping it is the add-on's fault and becomes a
// message instead of unwinding through the host.
template <typename Call>
bool Guarded(const Call& call, const char* what, std::string* failure)
{
    // True means only that the call returned. The add-on's own answer is captured by the lambda,
    // and the caller has to check it separately.
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        *failure = std::string(what) + " threw an exception: " + e.what();
    } catch (...) {
        *failure = std::string(what) + " threw an exception";
    }
    return false;
}

}  // namespace

LoadedAddOn::LoadedAddOn(std::string file, void* handle) : file_(std::move(file)), handle_(handle) {}

// The shut-down entry's answer is lost here; a caller that needs it calls Unload first, after
// which this call does nothing.
LoadedAddOn::~LoadedAddOn() { Unload(); }

std::unique_ptr<LoadedAddOn> LoadedAddOn::Open(const std::string& file, std::string* error)
{
    std::string ignored;
    std::string& message = error != nullptr ? *error : ignored;
    message.clear();

    // Drops an error left by an earlier call, so that the text read below belongs to this dlopen.
    dlerror();
    // RTLD_NOW makes an unresolved function fail here instead of at its first call in the middle
    // of a session. RTLD_LOCAL keeps the add-on's symbols from resolving those of libraries loaded
    // later.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        message = file + ": cannot be loaded: " + DlError();
        return nullptr;
    }
    // From here on the object owns the handle: every early return closes it.
    std::unique_ptr<LoadedAddOn> addOn(new LoadedAddOn(file, handle));

    void* symbols[2] = {};
    const char* names[2] = {GetExportedFuncAddrsName, SetImportedFuncAddrsName};
    for (int i = 0; i < 2; ++i) {
        dlerror();
        symbols[i] = dlsym(handle, names[i]);
        if (symbols[i] == nullptr) {
            addOn->Fail(file + ": missing export " + names[i], &message);
            return nullptr;
        }
    }
    const auto getExported = SymbolAs<GetExportedFuncAddrsProc>(symbols[0]);
    addOn->setImported_ = SymbolAs<SetImportedFuncAddrsProc>(symbols[1]);

    // A reference to the object's own table: the add-on fills it in place, and Close resets it if
    // a check below fails.
    AddOnEntryTable& entries = addOn->entries_;
    std::string failure;
    if (!Guarded([&] { getExported(&entries); }, GetExportedFuncAddrsName, &failure)) {
        addOn->Fail(file + ": " + failure, &message);
        return nullptr;
    }

    // This comes before the release check, because the expected release number is derived from the
    // interface version found here.
    const int hostInterface = HostInterfaceOfVersionWord(entries.versionWord);
    if (hostInterface == 0) {
        addOn->Fail(file + ": unknown interface version word " + Hex(entries.versionWord) + " in its entry table",
                    &message);
        return nullptr;
    }
    if (entries.release != EntryTableRelease(hostInterface)) {
        addOn->Fail(file + ": release number " + std::to_string(entries.release) + " in its entry table does not " +
                        "match interface version " + std::to_string(hostInterface) + " (expected " +
                        std::to_string(EntryTableRelease(hostInterface)) + ")",
                    &message);
        return nullptr;
    }
    // The order decides which gap is reported: a table lacking both initialise and shut-down is
    // refused for initialise.
    const std::pair<bool, const char*> present[] = {
        {entries.describe != nullptr, "describe"},
        {entries.registerMenus != nullptr, "register-menus"},
        {entries.initialize != nullptr, "initialise"},
        {entries.shutdown != nullptr, "shut-down"},
    };
    for (const auto& [ok, name] : present) {
        if (!ok) {
            addOn->Fail(file + ": its entry table has no " + name + " entry", &message);
            return nullptr;
        }
    }
    addOn->hostInterface_ = hostInterface;
    return addOn;
}

bool LoadedAddOn::Start(const AddOnHostSide& host, std::string* error)
{
    std::string ignored;
    std::string& message = error != nullptr ? *error : ignored;
    message.clear();
    // This returns without Fail, which would unload an add-on that is running. After a failed
    // start the handle is null, so another attempt reports "not open".
    if (handle_ == nullptr || tableHandedOver_) {
        // A misuse by the host's own code: the add-on stays as it is.
        message = file_ + (handle_ == nullptr ? ": not open" : ": already started");
        return false;
    }

    const std::size_t needed = ACAPI::GetHostTableByteSize(hostInterface_);
    // The size must match exactly; a larger table is refused too. Nothing has been handed over
    // yet, so the unload in Fail calls neither the shut-down entry nor the forget callback.
    if (host.functionTable == nullptr || host.functionTableBytes != needed) {
        return Fail(file_ + ": the host's function table has " + std::to_string(host.functionTableBytes) +
                        " bytes; interface " + std::to_string(hostInterface_) + " needs " + std::to_string(needed),
                    &message);
    }

    std::string failure;
    GSErrCode result = NoError;
    // Both are set before the call, so that an add-on that throws after taking the table is still
    // forgotten. The callback is copied because Unload may run long after the caller's host
    // structure is gone.
    tableHandedOver_ = true;
    forget_ = host.forgetAddOn;
    if (!Guarded([&] { result = setImported_(host.functionTable); }, SetImportedFuncAddrsName, &failure))
        return Fail(file_ + ": " + failure, &message);
    if (result != NoError)
        return Fail(file_ + ": " + SetImportedFuncAddrsName + " answered " + Hex(UInt32(result)), &message);

    API_EnvironmentRecord environment{};
    environment.hostInterface = UInt32(hostInterface_);
    environment.hostRelease = EntryTableRelease(hostInterface_);
    if (!Guarded([&] { result = entries_.describe(&environment); }, "the describe entry", &failure))
        return Fail(file_ + ": " + failure, &message);
    if (result != API_AddOnReady) {
        return Fail(file_ + ": the describe entry answered " + std::to_string(result) + ", not " +
                        std::to_string(API_AddOnReady) + " (ready)",
                    &message);
    }
    // Close does not clear these two, so the name and description stay readable after an unload.
    name_ = environment.addOnName;
    description_ = environment.addOnDescription;

    if (!Guarded([&] { result = entries_.registerMenus(nullptr); }, "the register-menus entry", &failure))
        return Fail(file_ + ": " + failure, &message);
    if (result != NoError)
        return Fail(file_ + ": the register-menus entry answered " + Hex(UInt32(result)), &message);

    // Whatever the initialise entry answers, it may have installed handlers: from here on the
    // shut-down entry is owed.
    initialised_ = true;
    if (!Guarded([&] { result = entries_.initialize(host.context, nullptr); }, "the initialise entry", &failure))
        return Fail(file_ + ": " + failure, &message);
    if (result != NoError)
        return Fail(file_ + ": the initialise entry answered " + Hex(UInt32(result)), &message);

    started_ = true;
    return true;
}

// The order matters: the shut-down entry needs the library's code in place, and the forget
// callback must drop the host's pointers into that code before dlclose can unmap it.
GSErrCode LoadedAddOn::Unload()
{
    GSErrCode result = NoError;
    if (handle_ != nullptr && initialised_) {
        std::string failure;
        // A throwing shut-down entry becomes an error code, and the unload carries on, so the
        // library is closed in any case.
        if (!Guarded([&] { result = entries_.shutdown(nullptr); }, "the shut-down entry", &failure))
            result = APIERR_GENERAL;
    }
    initialised_ = false;
    started_ = false;
    if (tableHandedOver_ && forget_)
        forget_();
    // tableHandedOver_ stays true after an unload; clearing the callback is what keeps a second
    // Unload from calling it again.
    forget_ = nullptr;
    Close();
    return result;
}

void LoadedAddOn::Close()
{
    if (handle_ != nullptr)
        dlclose(handle_);
    // The addresses cleared from here on point into the closed library. The null handle also makes
    // IsOpen false and a repeated Close harmless.
    handle_ = nullptr;
    setImported_ = nullptr;
    entries_ = AddOnEntryTable{};
}

// Unloads first, then reports; the shut-down entry's answer is dropped in favour of the message.
// The result is false in every case, so Start can return it directly.
bool LoadedAddOn::Fail(std::string message, std::string* error)
{
    Unload();
    if (error != nullptr)
        *error = std::move(message);
    return false;
}

std::unique_ptr<LoadedAddOn> LoadAddOn(const std::string& file,
                                       const std::function<bool(int, AddOnHostSide*, std::string*)>& hostFor,
                                       std::string* error)
{
    std::string ignored;
    std::string& message = error != nullptr ? *error : ignored;
    std::unique_ptr<LoadedAddOn> addOn = LoadedAddOn::Open(file, &message);
    if (addOn == nullptr)
        return nullptr;
    AddOnHostSide host;
    std::string refusal;
    // An empty hostFor counts as a refusal, since calling an empty std::function would throw. As
    // it leaves no text, the message names the interface version.
    if (!hostFor || !hostFor(addOn->HostInterface(), &host, &refusal)) {
        message = refusal.empty()
                      ? file + ": this host does not serve interface version " + std::to_string(addOn->HostInterface())
                      : refusal;
        return nullptr;  // the object closes the library
    }
    // A Start that fails here has already unloaded the add-on, so the destructor finds a null
    // handle and has nothing left to close.
    if (!addOn->Start(host, &message))
        return nullptr;
    return addOn;
}

}  // namespace host
