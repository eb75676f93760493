// DG::Panel: a surface that holds items and tells its observers what happens to it. Every panel has
// a process-unique id. Host thread only.
#pragma once

#include <vector>

#include "DG/PanelObserver.hpp"
#include "GS/Types.hpp"
#include "GS/UniString.hpp"

namespace DG {

class ItemBase;

class Panel {
public:
    virtual ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    Int16 GetId() const { return id_; }

    void SetTitle(const GS::UniString& title) { title_ = title; }
    const GS::UniString& GetTitle() const { return title_; }

    // Attaching an observer twice has no effect; detaching one that is not attached neither.
    void Attach(PanelObserver& observer);
    void Detach(PanelObserver& observer);
    bool IsAttached(const PanelObserver& observer) const;

    // Every item of the panel.
    void DisableItems();
    void EnableItems();
    // Redraws every item; the panel counts the redraws.
    void RedrawItems() { ++redraws_; }
    UInt32 GetRedrawCount() const { return redraws_; }

    // The live items in the order they were made.
    const std::vector<ItemBase*>& GetItems() const { return items_; }
    // The item of that id; null when there is none.
    ItemBase* GetItem(Int16 id) const;

protected:
    Panel();

    // For the library's own window code: calls every observer, in attach order.
    void NotifyOpened();
    void NotifyResized(Int16 dWidth, Int16 dHeight);
    // Whether the request stayed accepted.
    bool NotifyCloseRequested();

private:
    friend class ItemBase;
    friend struct UserActionAccess;

    void AddItem(ItemBase& item);
    void RemoveItem(ItemBase& item);

    Int16 id_;
    Int16 nextItemId_ = 1;
    GS::UniString title_;
    std::vector<PanelObserver*> observers_;
    std::vector<ItemBase*> items_;
    UInt32 redraws_ = 0;
};

}  // namespace DG
