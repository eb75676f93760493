// Alerts: the driver's user answers them.
#include "DG/Alert.hpp"

#include "DG/Driver.hpp"

Int16 DGAlert(Int16 type, const GS::UniString& title, const GS::UniString& text1, const GS::UniString& text2,
              const GS::UniString& button1, const GS::UniString& button2, const GS::UniString& button3)
{
    DG::Driver* driver = DG::GetDriver();
    if (driver == nullptr)
        return 0;
    DG::AlertView view;
    view.type = type;
    view.title = title;
    view.text1 = text1;
    view.text2 = text2;
    view.buttons = {button1, button2, button3};
    // A box without any caption still has its one "OK" button.
    if (button1.IsEmpty() && button2.IsEmpty() && button3.IsEmpty())
        view.buttons = {GS::UniString("OK")};
    const Int16 answer = driver->AnswerAlert(view);
    if (answer < 1 || static_cast<std::size_t>(answer) > view.buttons.size() || view.buttons[answer - 1].IsEmpty())
        return 0;
    return answer;
}
