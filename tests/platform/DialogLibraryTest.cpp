// The dialog library's palettes, items and observers, and what the user's actions may do to them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DG/IconButton.hpp"
#include "DG/Palette.hpp"
#include "DG/StaticText.hpp"
#include "DG/UserActions.hpp"

namespace {

// Shared by every `RecordingPalette`, so two that live at once have the same GUID; the registry
// test relies on this.
const GS::Guid TestGuid(std::string("{11111111-2222-4333-8444-555555555555}"));

// A palette that records what its panel tells it.
class RecordingPalette : public DG::Palette, public DG::PanelObserver {
public:
    // The client size starts at 120 by 180, which is the base for the changes expected in the
    // resize tests.
    explicit RecordingPalette(DG::GrowType grow = DG::HVGrow, DG::CloseType close = DG::Close)
        : DG::Palette(DG::Point(5, 6), 120, 180, TestGuid, grow, close, DG::TopCaption, DG::NormalFrame,
                      DG::NoSpecialFeatures)
    {
        // The palette observes itself, so the events land in its own `events` list.
        Attach(*this);
    }
    // The observer base is destroyed before the `DG::Palette` base, so it has to be detached here,
    // while both are still whole.
    ~RecordingPalette() override { Detach(*this); }

    // The reply goes back through `accepted`: the palette is hidden on true and stays visible on
    // false.
    void PanelCloseRequested(const DG::PanelCloseRequestEvent&, bool* accepted) override
    {
        events.push_back("close");
        *accepted = acceptClose;
    }
    void PanelOpened(const DG::PanelOpenEvent&) override { events.push_back("opened"); }
    void PanelResized(const DG::PanelResizeEvent& ev) override
    {
        // The size is read back from the palette and is already the new one, while the event
        // carries the difference: going from 120x180 to 300x70 gives "resized 300x70 by 180,-110".
        events.push_back("resized " + std::to_string(GetClientWidth()) + "x" + std::to_string(GetClientHeight()) +
                         " by " + std::to_string(ev.GetHorizontalChange()) + "," +
                         std::to_string(ev.GetVerticalChange()));
    }

    std::vector<std::string> events;
    bool acceptClose = true;
};

class ClickCounter : public DG::ButtonItemObserver {
public:
    // Stores the id of the clicked item, so the length of the list gives the number of notices and
    // its values tell where they came from.
    void ButtonClicked(const DG::ButtonClickEvent& ev) override { sources.push_back(ev.GetSource()->GetId()); }
    std::vector<Int16> sources;
};

class PaletteFixture : public ::testing::Test {
protected:
    // Does both things a user action needs before it can succeed: event processing and a visible
    // window. Tests about the refusals make these calls one at a time instead.
    void Open()
    {
        palette.BeginEventProcessing();
        palette.Show(DG::DefaultPosition);
    }
    RecordingPalette palette;
};

TEST_F(PaletteFixture, ItemsAreNumberedInOrderAndKeepTheirState)
{
    DG::IconButton button(palette, DG::Rect(11, 0, 30, 30), DG::BevelButton, DG::NoItemFrame);
    DG::LeftText left(palette, DG::Rect(44, 8, 52, 16), DG::NoItemFrame, DG::VTop, DG::EndTruncate);
    left.SetText(GS::UniString("Wall"));
    EXPECT_EQ(button.GetId(), 1);
    EXPECT_EQ(left.GetId(), 2);
    EXPECT_EQ(palette.GetItem(2), &left);
    EXPECT_EQ(palette.GetItems().size(), 2u);

    // `Move` takes offsets, not a position: 11 + 4 = 15 and 0 - 2 = -2, with width and height
    // unchanged.
    button.Move(4, -2);
    EXPECT_EQ(button.GetRect(), DG::Rect(15, -2, 30, 30));
    left.SetWidth(89);
    EXPECT_EQ(left.GetWidth(), 89);
    EXPECT_EQ(left.GetTruncation(), DG::EndTruncate);
    EXPECT_EQ(left.GetText().ToUtf8(), "Wall");

    palette.DisableItems();
    EXPECT_FALSE(button.IsEnabled());
    EXPECT_FALSE(left.IsEnabled());
    palette.EnableItems();
    EXPECT_TRUE(button.IsEnabled());
    {
        // Lives only in this block, so the count goes from 2 to 3 and back when its destructor
        // takes it out of the panel.
        DG::CenterText gone(palette, DG::Rect(0, 31, 52, 16));
        EXPECT_EQ(palette.GetItems().size(), 3u);
    }
    EXPECT_EQ(palette.GetItems().size(), 2u) << "an item leaves its panel when it goes";
}

TEST(DialogLibrary, ItemsOutlivingTheirPanelAreDetached)
{
    // Held by pointer so that the palette can be destroyed while the button on the stack lives on.
    auto palette = std::make_unique<RecordingPalette>();
    DG::IconButton button(*palette, DG::Rect(0, 0, 30, 30));
    palette.reset();
    EXPECT_EQ(button.GetPanel(), nullptr);
    EXPECT_EQ(button.GetId(), 0);
    // A detached item can still be passed to a user action; it reports `NoPanel`.
    EXPECT_EQ(DG::UserClickButton(button), DG::UserActionResult::NoPanel);
}

TEST_F(PaletteFixture, RegistryFindsLivePalettesByGuid)
{
    // The palette has not been shown yet, so being constructed is enough to be found.
    EXPECT_EQ(DG::FindPalette(TestGuid), &palette);
    EXPECT_EQ(DG::FindPalette(GS::Guid()), nullptr);
    {
        RecordingPalette second;
        EXPECT_EQ(DG::FindPalette(TestGuid), &palette) << "the first made wins";
        // An exact count, so it also requires that no other test leaves a palette alive.
        EXPECT_EQ(DG::LivePalettes().size(), 2u);
    }
    EXPECT_EQ(DG::LivePalettes().size(), 1u);
}

TEST_F(PaletteFixture, FirstShowOpensOnce)
{
    EXPECT_FALSE(palette.IsVisible());
    palette.Show(DG::DefaultPosition);
    palette.Hide();
    // Showing again after `Hide` updates the position hint to 12 but sends no second "opened".
    palette.Show(12);
    EXPECT_TRUE(palette.IsVisible());
    EXPECT_EQ(palette.GetLastPositionHint(), 12);
    EXPECT_EQ(palette.events, std::vector<std::string>{"opened"});
}

TEST_F(PaletteFixture, ResizeIsRaisedToTheMinimumAndTellsOnlyChanges)
{
    Open();
    palette.SetMinClientSize(40, 40);
    EXPECT_EQ(DG::UserResizeClient(palette, 300, 70), DG::UserActionResult::Done);
    // The same size again still gives `Done` but adds no event, so the list below has two resizes
    // for three calls.
    EXPECT_EQ(DG::UserResizeClient(palette, 300, 70), DG::UserActionResult::Done);
    // 10x20 is raised to 40x40 and not refused. The change is counted from the size before: 40 -
    // 300 = -260 and 40 - 70 = -30.
    EXPECT_EQ(DG::UserResizeClient(palette, 10, 20), DG::UserActionResult::Done);
    EXPECT_EQ(palette.events,
              (std::vector<std::string>{"opened", "resized 300x70 by 180,-110", "resized 40x40 by -260,-30"}));
}

TEST(DialogLibrary, GrowTypeLimitsResizing)
{
    RecordingPalette palette(DG::HGrow);
    palette.BeginEventProcessing();
    palette.Show();
    // `HGrow` fixes the height at 180, so asking for 181 refuses the whole request, although the
    // new width alone would be allowed.
    EXPECT_EQ(DG::UserResizeClient(palette, 200, 181), DG::UserActionResult::NotAllowed);
    EXPECT_EQ(DG::UserResizeClient(palette, 200, 180), DG::UserActionResult::Done);
    EXPECT_EQ(palette.GetClientWidth(), 200);
}

TEST_F(PaletteFixture, ClicksNeedAShownProcessingWindowAndAnEnabledVisibleButton)
{
    DG::IconButton button(palette, DG::Rect(0, 0, 30, 30));
    ClickCounter counter;
    button.Attach(counter);
    // Attaching the same observer twice must not double its notices; the single id checked further
    // down proves it.
    button.Attach(counter);
    // The window is hidden and not processing events either, and the hidden window is what gets
    // reported. Each following step clears one obstacle to reach the next result.
    EXPECT_EQ(DG::UserClickButton(button), DG::UserActionResult::WindowHidden);
    palette.Show();
    EXPECT_EQ(DG::UserClickButton(button), DG::UserActionResult::NotProcessingEvents);
    palette.BeginEventProcessing();
    button.Disable();
    EXPECT_EQ(DG::UserClickButton(button), DG::UserActionResult::ItemDisabled);
    button.Enable();
    button.Hide();
    EXPECT_EQ(DG::UserClickButton(button), DG::UserActionResult::ItemHidden);
    button.Show();
    EXPECT_EQ(DG::UserClickButton(button), DG::UserActionResult::Done);
    EXPECT_EQ(counter.sources, std::vector<Int16>{1}) << "attached twice, told once";
    button.Detach(counter);
    // The click itself still succeeds with no observer left; only the counter stays at 1.
    EXPECT_EQ(DG::UserClickButton(button), DG::UserActionResult::Done);
    EXPECT_EQ(counter.sources.size(), 1u);
}

TEST_F(PaletteFixture, CloseRequestHidesUnlessRefused)
{
    Open();
    palette.acceptClose = false;
    // `Done` means that the request was delivered, not that the palette closed, so visibility has
    // to be checked separately.
    EXPECT_EQ(DG::UserRequestClose(palette), DG::UserActionResult::Done);
    EXPECT_TRUE(palette.IsVisible());
    palette.acceptClose = true;
    EXPECT_EQ(DG::UserRequestClose(palette), DG::UserActionResult::Done);
    EXPECT_FALSE(palette.IsVisible());
    EXPECT_EQ(DG::UserRequestClose(palette), DG::UserActionResult::WindowHidden);

    // `acceptClose` is true by default, so the refusal below comes from the `NoClose` type and not
    // from the observer.
    RecordingPalette noClose(DG::HVGrow, DG::NoClose);
    noClose.BeginEventProcessing();
    noClose.Show();
    EXPECT_EQ(DG::UserRequestClose(noClose), DG::UserActionResult::NotAllowed);
}

}  // namespace
