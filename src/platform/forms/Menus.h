#pragma once
// Popup menus. Items may be drawn by the program (OnMeasureItem / OnDrawItem).
#include <memory>
#include <vector>

#include "platform/forms/Controls.h"

class TCanvas;
class TMenuItem;

using TMenuMeasureItemEvent = std::function<void(TObject* sender, TCanvas* canvas, int& width, int& height)>;
using TMenuDrawItemEvent = std::function<void(TObject* sender, TCanvas* canvas, const TRect& rect, bool selected)>;

class TMenuItem : public TObject {
public:
    explicit TMenuItem(String name, String caption) : name_(std::move(name)), caption_(std::move(caption)) {}

    const String& Name() const noexcept { return name_; }
    const String& Caption() const noexcept { return caption_; }
    bool IsSeparator() const noexcept { return caption_ == u"-"; }

    // A check mark: the menu tells it to the system (and so to screen readers); an
    // owner-drawn item draws the mark itself, when its handler reads it here.
    bool Checked() const noexcept { return checked_; }
    void SetChecked(bool checked) noexcept { checked_ = checked; }
    // A hidden item is left out of the menu when it opens.
    bool Visible() const noexcept { return visible_; }
    void SetVisible(bool visible) noexcept { visible_ = visible; }

    TNotifyEvent OnClick;
    TMenuMeasureItemEvent OnMeasureItem;
    TMenuDrawItemEvent OnDrawItem;

    // The user chose the item: runs OnClick under the application's exception display.
    void Click();
    // The menu asks an owner-drawn item for its size and has it paint itself; each
    // runs its handler under the application's exception display.
    void MeasureItem(TCanvas& canvas, int& width, int& height);
    void DrawItem(TCanvas& canvas, const TRect& rect, bool selected);

private:
    String name_;
    String caption_;
    bool checked_ = false;
    bool visible_ = true;
};

class TPopupMenu : public TObject {
public:
    explicit TPopupMenu(String name) : name_(std::move(name)) {}
    const String& Name() const noexcept { return name_; }

    TMenuItem* Add(String name, String caption);
    int Count() const noexcept { return static_cast<int>(items_.size()); }
    TMenuItem* Item(int i) const { return items_.at(static_cast<std::size_t>(i)).get(); }
    TMenuItem* Find(StringView name) const;
    bool OwnerDraw() const noexcept { return ownerDraw_; }
    void SetOwnerDraw(bool ownerDraw) noexcept { ownerDraw_ = ownerDraw; }

    // Runs before the menu opens, each time: what it changes (check marks, hidden
    // items) is what the menu shows.
    TNotifyEvent OnPopup;
    // The menu is about to open: runs OnPopup under the application's exception
    // display.
    void DoPopup();

private:
    String name_;
    std::vector<std::unique_ptr<TMenuItem>> items_;
    bool ownerDraw_ = false;
};
