#pragma once
// The main window's layout: every control with its place, size, caption, hint, font
// and tab order, in layout order. The constructor builds the window from this table;
// tests compare the window against it.
#include <cstdint>
#include <span>

#include "app/Form5.h"
#include "platform/String.h"
#include "platform/forms/Graphics.h"
#include "menu/Views.h"

namespace Layout {

enum class Kind { Label, Bevel, Button, TreeView, Edit, CheckBox };

struct ControlEntry;

// Which member of the form a row's control lives in, and so its kind: made by
// Member<&TForm5::Edit1>.
struct ControlBinding {
    Kind kind;
    // Creates the control (owned by the form) and stores it in its member.
    TControl* (*create)(TForm5& form, const ControlEntry& entry);
    // The control in that member (null before the layout ran).
    TControl* (*get)(const TForm5& form);
};

// The form's handlers a row's control calls; null: none.
struct ControlEvents {
    void (TForm5::*click)(TObject* sender) = nullptr;
    void (TForm5::*keyUp)(TObject* sender, std::uint16_t& key, TShiftState shift) = nullptr;
    void (TForm5::*mouseMove)(TObject* sender, TShiftState shift, int x, int y) = nullptr;
    void (TForm5::*mouseLeave)(TObject* sender) = nullptr;
};

// One control: a new control is one row here and one member of TForm5.
struct ControlEntry {
    StringView name;
    ControlBinding member;
    int left, top, width, height;
    StringView caption;  // design-time caption (labels, buttons, check boxes)
    StringView hint;     // empty: no hint
    TFont font;
    int tabOrder;  // -1: not a tab stop
    bool enabled;
    bool checked;
    ControlEvents events;
};

// One item of the context menu, with its member and its handlers (the menu is
// drawn by the program: every item has a measure and a draw handler).
struct MenuItemEntry {
    StringView name;
    StringView caption;  // "-": a separator
    TMenuItem* TForm5::*member;
    void (TForm5::*click)(TObject* sender);
    void (TForm5::*measure)(TObject* sender, TCanvas* canvas, int& width, int& height);
    void (TForm5::*draw)(TObject* sender, TCanvas* canvas, const TRect& rect, bool selected);
    // A view item: a click shows this view of the view table (menu/Views.h),
    // whose row gives the caption; Views::None: none.
    std::int32_t view = Views::None;
    // The item whose submenu holds this one (an earlier row); null: the menu itself.
    TMenuItem* TForm5::*parent = nullptr;
};

namespace Detail {
template <class Pointer>
struct MemberType;
template <class T>
struct MemberType<T* TForm5::*> {
    using Type = T;
};
template <class T>
constexpr Kind KindOf();
template <> constexpr Kind KindOf<TLabel>() { return Kind::Label; }
template <> constexpr Kind KindOf<TBevel>() { return Kind::Bevel; }
template <> constexpr Kind KindOf<TButton>() { return Kind::Button; }
template <> constexpr Kind KindOf<TTreeView>() { return Kind::TreeView; }
template <> constexpr Kind KindOf<TEdit>() { return Kind::Edit; }
template <> constexpr Kind KindOf<TCheckBox>() { return Kind::CheckBox; }
}  // namespace Detail

template <auto Field>
inline constexpr ControlBinding Member{
    Detail::KindOf<typename Detail::MemberType<decltype(Field)>::Type>(),
    [](TForm5& form, const ControlEntry& entry) -> TControl* {
        using T = typename Detail::MemberType<decltype(Field)>::Type;
        T* control = form.Own<T>(&form, String(entry.name));
        form.*Field = control;
        return control;
    },
    [](const TForm5& form) -> TControl* { return form.*Field; },
};

inline constexpr StringView FormCaption = u"Kontekstor";
inline constexpr int ClientWidth = 689;
inline constexpr int ClientHeight = 748;
inline constexpr int TallClientHeight = 787;  // with the "i" switch: Label1 shows
inline constexpr TColor FormColor = RGBColor(195, 215, 235);
inline constexpr TColor LabelColor = RGBColor(200, 0, 0);
inline constexpr int TreeIndent = 19;

// The window font: "Segoe UI", 12 pixels, regular, window-text colour.
TFont WindowFont();

std::span<const ControlEntry> Controls();
std::span<const MenuItemEntry> PopupItems();

}  // namespace Layout
