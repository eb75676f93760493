// DG::ButtonItem: an item the user presses; its observers hear ButtonClicked with the item as the
// event's source. Observers are called in attach order and must be detached before they go.
#pragma once

#include <vector>

#include "DG/Item.hpp"

namespace DG {

class ButtonItem;

class ButtonClickEvent {
public:
    explicit ButtonClickEvent(ButtonItem& source) : source_(&source) {}
    ButtonItem* GetSource() const { return source_; }

private:
    ButtonItem* source_;
};

class ButtonItemObserver {
public:
    virtual ~ButtonItemObserver() = default;
    virtual void ButtonClicked(const ButtonClickEvent& ev);
};

class ButtonItem : public ItemBase {
public:
    // Attaching twice has no effect; detaching one that is not attached neither.
    void Attach(ButtonItemObserver& observer);
    void Detach(ButtonItemObserver& observer);
    bool IsAttached(const ButtonItemObserver& observer) const;

protected:
    ButtonItem(Panel& panel, const Rect& rect) : ItemBase(panel, rect) {}

private:
    friend struct UserActionAccess;

    void NotifyClicked();

    std::vector<ButtonItemObserver*> observers_;
};

}  // namespace DG
