#pragma once
// The views of the key tree: each menu of Explorer the window can show, with the key
// its entries live in (a path below the classes of a hive: the machine's and the
// desktop user's classes each hold the view's root, and the tree shows both),
// the title Label3 shows for it, the caption of its item in the window's context
// menu and the kind of menu it is. A new
// view is a row of this table (plus, when it has an item, that item's row in the
// layout and its member in TForm5).
#include <cstdint>
#include <optional>
#include <span>

#include "platform/String.h"
#include "platform/registry/KeyRef.h"

// What Explorer's menu is shown for, which decides what a command line's
// placeholders are filled with.
enum class MenuKind {
    Background,  // the background of a folder window or of the desktop: no item is chosen
    Items,       // files and folders: the placeholders name the chosen item
    Drive,       // drives: the placeholders name the drive's root, "C:\"
};

// A text of a view: fixed, or made from the view's parameter (the one thing a view
// of many roots needs to name its root, such as a file type).
struct ViewText {
    StringView fixed;
    String (*made)(StringView parameter) = nullptr;

    String Of(StringView parameter) const { return made ? made(parameter) : String(fixed); }
};

struct View {
    std::int32_t number;     // TForm5::CurrentView
    ViewText root;           // below the classes: begins and ends with a separator (a node path)
    ViewText title;          // Label3's caption
    StringView itemCaption;  // the caption of its item in the context menu
    MenuKind menu;

    // The key of the root in the classes `classes`, for the parameter.
    KeyRef RootIn(const KeyRef& classes, StringView parameter) const { return classes.Child(root.Of(parameter)).Folded(); }
};

namespace Views {

// CurrentView before the first load: a number that is no view.
inline constexpr std::int32_t None = 0;
// The view "Pokaż" loads.
inline constexpr std::int32_t MainMenu = 1;
// The view of one file type's menu: its root and title are made from the type.
inline constexpr std::int32_t FileTypeMenu = 9;

// Every view, by number.
std::span<const View> All();
// The view of a number; null when no view has it.
const View* Find(std::int32_t number);
// The kind of menu of the view of a number; nothing when no view has it.
std::optional<MenuKind> MenuOf(std::int32_t number);

}  // namespace Views
