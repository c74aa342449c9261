#pragma once
// The layout of a small modal window of the program (the type window, the search
// window): its controls with their place, size, caption, font and tab order, in
// layout order, each bound to the member it lives in. The window is built from its
// table; tests compare the window against it.
#include <span>
#include <type_traits>

#include "app/layout/Layout.h"
#include "platform/String.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Graphics.h"

template <class Form>
struct DialogControlEntry {
    StringView name;
    // Creates the control (owned by the form) and stores it in its member.
    TControl* (*create)(Form& form, StringView name);
    int left, top, width, height;
    StringView caption;  // labels and buttons
    TFont font;
    int tabOrder;  // -1: not a tab stop
};

// Creates a control of the member's type, owned by the form, in that member.
template <auto Field, class Form>
TControl* CreateDialogControl(Form& form, StringView name)
{
    using T = std::remove_pointer_t<std::remove_reference_t<decltype(form.*Field)>>;
    T* control = form.template Own<T>(&form, String(name));
    form.*Field = control;
    return control;
}

// "Segoe UI", regular, in the window text colour, as the main window's fonts.
TFont DialogFont(int height);

// Gives `form` its caption, client size, a dialog's frame and look, centred on the
// window it is modal to, and its controls from `controls`.
template <class Form>
void LayOutDialog(Form& form, StringView caption, int clientWidth, int clientHeight,
                  std::span<const DialogControlEntry<Form>> controls)
{
    form.SetCaption(String(caption));
    form.SetClientWidth(clientWidth);
    form.SetClientHeight(clientHeight);
    form.SetBorderStyle(TBorderStyle::bsDialog);
    form.SetPosition(TPosition::poOwnerFormCenter);
    form.SetColor(Layout::FormColor);
    form.SetFont(Layout::WindowFont());
    for (const DialogControlEntry<Form>& entry : controls) {
        TControl& control = *entry.create(form, entry.name);
        if (auto* captioned = dynamic_cast<TCaptionControl*>(&control)) captioned->SetCaption(String(entry.caption));
        control.SetBounds(entry.left, entry.top, entry.width, entry.height);
        control.SetFont(entry.font);
        control.SetTabOrder(entry.tabOrder);
    }
}
