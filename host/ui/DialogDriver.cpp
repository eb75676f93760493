// The driver of the dialog library and the address opener, both forwarding to the current host.
#include "ui/DialogDriver.hpp"

#include <vector>

#include "DG/Palette.hpp"
#include "Shell/OpenAddress.hpp"
#include "core/Host.hpp"
#include "user/ScriptedUser.hpp"

namespace host {

namespace {

std::string PaletteName(const DG::Palette& palette) { return "{" + palette.GetGuid().ToString() + "}"; }

// Holds no state of its own: each call looks up the current host afresh, so one driver serves
// whichever host is current at that moment.
class CurrentHostDriver : public DG::Driver {
public:
    Int16 AnswerAlert(const DG::AlertView& alert) override
    {
        Host* host = CurrentHost();
        if (host == nullptr)
            return 0;
        // The user sees the buttons that have captions; the answer names one of them by its place
        // among those, which is mapped back to the alert's own numbering.
        std::vector<std::string> captions;
        // numbers[k] is the alert's own 1-based number of the k-th visible caption. With captions
        // "Yes", "", "No" the user sees two buttons and numbers is {1, 3}; choosing 2 reads
        // numbers[1] and answers 3.
        std::vector<Int16> numbers;
        for (std::size_t i = 0; i < alert.buttons.size(); ++i) {
            if (alert.buttons[i].IsEmpty())
                continue;
            captions.push_back(alert.buttons[i].ToUtf8());
            numbers.push_back(static_cast<Int16>(i + 1));
        }
        const std::string text = AlertText(alert);
        const Int32 chosen = host->GetUser().AskAlert(text, captions);
        // The range is tested before the subtraction and the lookup, so a dismissed alert (0)
        // gives 0 and never indexes the vector.
        const Int16 answer = chosen >= 1 && static_cast<std::size_t>(chosen) <= numbers.size()
                                 ? numbers[static_cast<std::size_t>(chosen - 1)]
                                 : Int16(0);
        // The journal gets the alert's own number, while the user's record keeps the place among
        // visible captions: 3 here and 2 there in the example above.
        host->GetJournal().Alert(text, answer);
        return answer;
    }

    std::optional<Int16> AnswerModalDialog(const DG::ModalDialogView& dialog) override
    {
        Host* host = CurrentHost();
        if (host == nullptr)
            return std::nullopt;
        // A missing host and a user who cancels look the same to the dialog library: both are
        // std::nullopt.
        return host->GetUser().AskModalDialog(dialog.dialogId, DialogText(dialog));
    }

    std::optional<IO::Location> AnswerFolderDialog(const IO::Location& shownFirst) override
    {
        Host* host = CurrentHost();
        if (host == nullptr)
            return std::nullopt;
        // The path goes to the user as UTF-8, and only a confirmed folder is turned back into a
        // location.
        const std::optional<std::string> folder = host->GetUser().AskFolder(shownFirst.ToUtf8());
        if (!folder)
            return std::nullopt;
        return IO::Location(*folder);
    }

    void PaletteCreated(DG::Palette& palette) override { Log("created", palette); }
    void PaletteDestroyed(DG::Palette& palette) override { Log("destroyed", palette); }
    void PaletteShown(DG::Palette& palette) override { Log("shown", palette); }
    void PaletteHidden(DG::Palette& palette) override { Log("hidden", palette); }

private:
    // Adds one line such as "shown {guid}" to the current host's shell. Without a current host the
    // event is dropped, which lets palettes come and go outside a host's life.
    static void Log(const char* what, const DG::Palette& palette)
    {
        if (Host* host = CurrentHost())
            host->GetShell().paletteLog.push_back(std::string(what) + " " + PaletteName(palette));
    }
};

// The dialog library is handed this object's address, so it has static storage and outlives each
// host that installs it.
CurrentHostDriver theDriver;

// The address is only journalled, not opened, yet true is returned so that the caller sees a
// success. The context pointer is unused, as it is registered as null.
bool RecordAddress(void*, API_WindowHandle, const GS::UniString& address)
{
    Host* host = CurrentHost();
    if (host == nullptr)
        return false;
    host->GetJournal().WebAddress(address.ToUtf8());
    return true;
}

}  // namespace

void InstallPlatformUser()
{
    DG::SetDriver(&theDriver);
    ShellSetAddressOpener(&RecordAddress, nullptr);
}

void RemovePlatformUser()
{
    // A driver that somebody else set after the installation stays in place. The address opener
    // below is cleared without such a test.
    if (DG::GetDriver() == &theDriver)
        DG::SetDriver(nullptr);
    ShellSetAddressOpener(nullptr, nullptr);
}

// Captions are not part of this text; AnswerAlert hands them to the user separately, and AskAlert
// appends them to its record.
std::string AlertText(const DG::AlertView& alert)
{
    std::string text;
    for (const GS::UniString* part : {&alert.title, &alert.text1, &alert.text2}) {
        if (part->IsEmpty())
            continue;
        // The separator depends on what has been written so far, so an alert without a title does
        // not start with an empty line.
        text += (text.empty() ? "" : "\n") + part->ToUtf8();
    }
    return text;
}

// Yields one line, for example: "Export", 1 button "OK", 2 text "Name". The quotes keep an empty
// title or item text visible.
std::string DialogText(const DG::ModalDialogView& dialog)
{
    std::string text = "\"" + dialog.title.ToUtf8() + "\"";
    for (const DG::DialogItemView& item : dialog.items)
        text += ", " + std::to_string(item.item) + " " + item.kind + " \"" + item.text.ToUtf8() + "\"";
    return text;
}

}  // namespace host
