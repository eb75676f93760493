// Buttons and their observers.
#include "DG/ButtonItem.hpp"

#include <algorithm>

namespace DG {

void ButtonItemObserver::ButtonClicked(const ButtonClickEvent&) {}

void ButtonItem::Attach(ButtonItemObserver& observer)
{
    if (!IsAttached(observer))
        observers_.push_back(&observer);
}

void ButtonItem::Detach(ButtonItemObserver& observer)
{
    observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer), observers_.end());
}

bool ButtonItem::IsAttached(const ButtonItemObserver& observer) const
{
    return std::find(observers_.begin(), observers_.end(), &observer) != observers_.end();
}

// Observers detached while the click is told are skipped. An observer must not destroy the button
// while it is being told.
void ButtonItem::NotifyClicked()
{
    const std::vector<ButtonItemObserver*> observers = observers_;
    for (ButtonItemObserver* o : observers)
        if (IsAttached(*o))
            o->ButtonClicked(ButtonClickEvent(*this));
}

}  // namespace DG
