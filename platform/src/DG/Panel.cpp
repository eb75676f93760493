// Panels: items, observers and the notifications of the window code.
#include "DG/Panel.hpp"

#include <algorithm>

#include "DG/Item.hpp"

namespace DG {

namespace {

// The increment comes before the return, so the first panel gets 1 and 0 is never handed out.
Int16 NextPanelId()
{
    static Int16 next = 0;
    // Ids stay positive; after 32767 panels they start again at 1.
    next = static_cast<Int16>(next == 32767 ? 1 : next + 1);
    return next;
}

}  // namespace

void PanelObserver::PanelCloseRequested(const PanelCloseRequestEvent&, bool*) {}
void PanelObserver::PanelOpened(const PanelOpenEvent&) {}
void PanelObserver::PanelResized(const PanelResizeEvent&) {}

Panel::Panel() : id_(NextPanelId()) {}

Panel::~Panel()
{
    // Items may outlive their panel. Clearing panel_ keeps ~ItemBase from calling RemoveItem on a
    // destroyed panel.
    for (ItemBase* item : items_) {
        item->panel_ = nullptr;
        item->id_ = 0;
    }
}

// Attaching the same observer twice keeps one entry, so it is told once per event. The panel
// stores only the address; the observer stays the caller's.
void Panel::Attach(PanelObserver& observer)
{
    if (!IsAttached(observer))
        observers_.push_back(&observer);
}

void Panel::Detach(PanelObserver& observer)
{
    observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer), observers_.end());
}

bool Panel::IsAttached(const PanelObserver& observer) const
{
    return std::find(observers_.begin(), observers_.end(), &observer) != observers_.end();
}

// Acts on the items present now; an item added later keeps its own state.
void Panel::DisableItems()
{
    for (ItemBase* item : items_)
        item->Disable();
}

void Panel::EnableItems()
{
    for (ItemBase* item : items_)
        item->Enable();
}

ItemBase* Panel::GetItem(Int16 id) const
{
    for (ItemBase* item : items_)
        if (item->GetId() == id)
            return item;
    return nullptr;
}

void Panel::AddItem(ItemBase& item)
{
    // Ids come from a running counter, not from the position in the list: after the second of
    // three items is removed, the third keeps its id. AddItem is called from ItemBase's
    // constructor, when the derived part of the item does not exist yet, so only base members may
    // be used here.
    item.id_ = nextItemId_++;
    items_.push_back(&item);
}

void Panel::RemoveItem(ItemBase& item) { items_.erase(std::remove(items_.begin(), items_.end(), &item), items_.end()); }

// Observers may detach (or the panel's owner may attach) while being told: each pass works on a copy
// and skips observers detached meanwhile.
void Panel::NotifyOpened()
{
    const std::vector<PanelObserver*> observers = observers_;
    for (PanelObserver* o : observers)
        if (IsAttached(*o))
            o->PanelOpened(PanelOpenEvent(*this));
}

void Panel::NotifyResized(Int16 dWidth, Int16 dHeight)
{
    const std::vector<PanelObserver*> observers = observers_;
    for (PanelObserver* o : observers)
        if (IsAttached(*o))
            o->PanelResized(PanelResizeEvent(*this, dWidth, dHeight));
}

bool Panel::NotifyCloseRequested()
{
    // Starts as true, so a panel without observers accepts the close. All observers share this one
    // flag and the last write wins: if the first sets false and a later one sets true, the close
    // is accepted. The default handler leaves it alone.
    bool accepted = true;
    const std::vector<PanelObserver*> observers = observers_;
    for (PanelObserver* o : observers)
        if (IsAttached(*o))
            o->PanelCloseRequested(PanelCloseRequestEvent(*this), &accepted);
    return accepted;
}

}  // namespace DG
