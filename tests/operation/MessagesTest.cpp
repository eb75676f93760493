// The add-on's alerts: the text of string list 32600 from its own resource module, shown as an alert.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operation/FakeTileHost.hpp"
#include "operation/Messages.hpp"

namespace {

using namespace tiletest;

using MessagesTest = TileHostTest;

TEST_F(MessagesTest, AlertShowsTheListsTextAsItStands)
{
    host_.strings[17] = "Error! \nThis Archicad add-on does not \nsupport the selected element type.";
    ShowAlert(MsgUnsupportedElementType);
    EXPECT_EQ(host_.alerts, std::vector<std::string>{host_.strings[17]});
}

TEST_F(MessagesTest, UnreadableMessageShowsNothing)
{
    ShowAlert(99);
    host_.strings[14] = "text";
    host_.failResModule = true;
    ShowAlert(14);
    GS::UniString text("left over");
    EXPECT_FALSE(GetMessageText(14, &text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(host_.CountCalls("HostWriteReport"), 0);
}

}  // namespace
