// The one palette instance, its guid and reference id, and the host's palette control messages.
#include <array>
#include <exception>
#include <string>

#include "DG/WindowTypes.hpp"
#include "GS/DebugPrint.hpp"
#include "palette/OrnavoPalette.hpp"

const GS::Guid PaletteGuid(std::string("{6F3A2C41-8B7D-4E19-A5C2-3D9E1F0B7A64}"));
// After PaletteGuid: both are in this file, so the order of their initialisation is fixed.
const UInt32 PaletteReferenceId = ComputePaletteReferenceId(PaletteGuid);

namespace {

OrnavoPalette* instance = nullptr;

bool InstanceVisible() { return instance != nullptr && instance->IsVisible(); }

}  // namespace

UInt32 ComputePaletteReferenceId(const GS::Guid& guid)
{
    const std::array<unsigned char, 16>& b = guid.Bytes();
    UInt32 sum = 0;
    for (std::size_t w = 0; w < 4; ++w) {
        const std::size_t i = 4 * w;
        sum += UInt32(b[i]) | (UInt32(b[i + 1]) << 8) | (UInt32(b[i + 2]) << 16) | (UInt32(b[i + 3]) << 24);
    }
    return sum;
}

void CreateOrnavoPalette()
{
    if (instance != nullptr)
        return;
    instance = new OrnavoPalette();
    instance->BeginEventProcessing();
    instance->SetMinClientSize(40, 40);
}

void DestroyOrnavoPalette()
{
    if (instance == nullptr)
        return;
    // Cleared first: the destructor's notifications must not find a half-destroyed palette.
    OrnavoPalette* palette = instance;
    instance = nullptr;
    delete palette;
}

OrnavoPalette* GetOrnavoPalette() { return instance; }

namespace {

void HandleMessage(Int32 message, void* param)
{
    switch (message) {
    case PaletteMessageClose:
        if (instance != nullptr)
            instance->Hide();
        DestroyOrnavoPalette();
        break;
    case PaletteMessageHide:
        if (InstanceVisible())
            instance->Hide();
        break;
    case PaletteMessageShow:
        if (instance != nullptr && !instance->IsVisible())
            instance->Show(DG::DefaultPosition);
        break;
    case PaletteMessageDisableItems:
        if (InstanceVisible()) {
            instance->SaveDisabledEntries();
            instance->DisableItems();
        }
        break;
    case PaletteMessageEnableItems:
        if (InstanceVisible()) {
            instance->EnableItems();
            instance->RestoreDisabledEntries();
        }
        break;
    case PaletteMessageOpen:
        CreateOrnavoPalette();
        if (instance != nullptr)
            instance->Show(DG::DefaultPosition);
        break;
    case PaletteMessageIsVisible:
        if (param != nullptr)
            *static_cast<bool*>(param) = InstanceVisible();
        break;
    default:
        break;
    }
}

}  // namespace

// Called by the host: nothing is thrown back to it (a palette that cannot be made is simply not
// there), and the answer is always 0.
GSErrCode PaletteControlCallback(Int32 referenceId, Int32 message, void* param)
{
    if (static_cast<UInt32>(referenceId) != PaletteReferenceId)
        return NoError;
    try {
        HandleMessage(message, param);
    } catch (const std::exception& e) {
        DBPrintf("Ornavo palette: message %d failed: %s\n", static_cast<int>(message), e.what());
    } catch (...) {
        DBPrintf("Ornavo palette: message %d failed\n", static_cast<int>(message));
    }
    return NoError;
}
