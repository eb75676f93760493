// DG::StaticText and its two alignments, DG::LeftText and DG::CenterText: a caption the user reads.
#pragma once

#include "DG/Item.hpp"
#include "DG/ItemTypes.hpp"
#include "GS/UniString.hpp"

namespace DG {

// Keeps a caption's text and look on top of the place and state held by ItemBase. Frame, vertical
// alignment and truncation are fixed at construction; text and font size can change later. The
// protected constructor leaves creation to derived classes.
class StaticText : public ItemBase {
public:
    void SetText(const GS::UniString& text) { text_ = text; }
    // Refers to the item's own string, so a later SetText changes what the caller sees; copy it to
    // outlive the item.
    const GS::UniString& GetText() const { return text_; }
    void SetFontSize(FontSize size) { fontSize_ = size; }
    FontSize GetFontSize() const { return fontSize_; }

    ItemFrameType GetFrameType() const { return frame_; }
    VAlignType GetVAlign() const { return vAlign_; }
    Truncation GetTruncation() const { return truncation_; }

protected:
    // The base constructor runs first, so the panel already lists the item before these fields are
    // set.
    StaticText(Panel& panel, const Rect& rect, ItemFrameType frame, VAlignType vAlign, Truncation truncation)
        : ItemBase(panel, rect), frame_(frame), vAlign_(vAlign), truncation_(truncation)
    {
    }

private:
    ItemFrameType frame_;
    VAlignType vAlign_;
    Truncation truncation_;
    GS::UniString text_;
    FontSize fontSize_ = 0;
};

class LeftText : public StaticText {
public:
    LeftText(Panel& panel, const Rect& rect, ItemFrameType frame = NoItemFrame, VAlignType vAlign = VTop,
             Truncation truncation = NoTruncate)
        : StaticText(panel, rect, frame, vAlign, truncation)
    {
    }
    const char* GetKindName() const override { return "LeftText"; }
};

class CenterText : public StaticText {
public:
    CenterText(Panel& panel, const Rect& rect, ItemFrameType frame = NoItemFrame, VAlignType vAlign = VTop,
               Truncation truncation = NoTruncate)
        : StaticText(panel, rect, frame, vAlign, truncation)
    {
    }
    // No field holds the horizontal alignment; only the class, and so this name, tells it from
    // LeftText.
    const char* GetKindName() const override { return "CenterText"; }
};

}  // namespace DG
