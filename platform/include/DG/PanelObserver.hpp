// DG::PanelObserver: what a panel tells the code that watches it, and the events it passes. A
// panel calls its observers in the order they were attached; an observer must be detached before it
// is destroyed.
#pragma once

#include "GS/Types.hpp"

namespace DG {

class Panel;

class PanelEvent {
public:
    explicit PanelEvent(Panel& source) : source_(&source) {}
    Panel* GetSource() const { return source_; }

private:
    Panel* source_;
};

// The user asked to close the panel's window (its close box).
class PanelCloseRequestEvent : public PanelEvent {
public:
    using PanelEvent::PanelEvent;
};

// The panel's window is being shown for the first time.
class PanelOpenEvent : public PanelEvent {
public:
    using PanelEvent::PanelEvent;
};

// The user changed the client area's size; the panel already has the new size.
class PanelResizeEvent : public PanelEvent {
public:
    PanelResizeEvent(Panel& source, Int16 dWidth, Int16 dHeight)
        : PanelEvent(source), dWidth_(dWidth), dHeight_(dHeight)
    {
    }
    Int16 GetHorizontalChange() const { return dWidth_; }
    Int16 GetVerticalChange() const { return dHeight_; }

private:
    Int16 dWidth_;
    Int16 dHeight_;
};

class PanelObserver {
public:
    virtual ~PanelObserver() = default;

    // *accepted starts true; when it is still true after every observer ran, the library hides the
    // window (a palette is hidden, never destroyed, by a close request).
    virtual void PanelCloseRequested(const PanelCloseRequestEvent& ev, bool* accepted);
    virtual void PanelOpened(const PanelOpenEvent& ev);
    virtual void PanelResized(const PanelResizeEvent& ev);
};

}  // namespace DG
