#pragma once
// The views of the key tree: each menu of Explorer the window can show, with the
// sources Explorer builds it from, in the order it reads them (each a key below the
// classes of a hive: the machine's and the desktop user's classes each may hold it,
// and the tree shows both), the title Label3 shows for it, the caption of its item in
// the window's context menu and the kind of menu it is. A new view is a row of this
// table (plus, when it has an item, that item's row in the layout and its member in
// TForm5); a new source is a row of a view's list of sources.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/String.h"
#include "platform/registry/KeyRef.h"
#include "menu/Schema.h"

class RegistryStore;
struct ClassesRoots;
struct AssociationKey;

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

// What a source holds, and so which loader reads it (LoadMenuNodes in MenuNode.h).
enum class SourceKind : std::uint8_t {
    Entries,   // the entries of the key's shell key, with their submenus
    Handlers,  // the context-menu handlers of the key's shellex\ContextMenuHandlers key
    // The commands packaged apps declare in their manifests for a type (PackagedCommands.h):
    // its key is that type as a manifest writes it ("*", "Directory",
    // "Directory\Background", an extension), not a key of the classes.
    PackagedCommands,
    NewItems,  // the New menu's items: the ShellNew keys below every extension of the classes (NewMenu.h)
};

// Finds a source's key by reading the registry, for the view's parameter (as a file
// type's program is found through its extension): its node path below the classes,
// or nothing when there is none.
using SourceKeyFinder = std::optional<String> (*)(RegistryStore& store, const ClassesRoots& classes,
                                                  StringView parameter);

// One key Explorer reads a menu from, and what it reads there.
struct MenuSource {
    SourceKind kind;
    // Its key below the classes: a node path without a closing separator
    // ("\txtfile"), fixed or made from the parameter (packaged commands: their type)...
    ViewText key;
    // ... or, when this is set, found by reading the registry.
    SourceKeyFinder found = nullptr;
    // The key below it that the loader reads: the shell key as it is spelt ("shell",
    // "Shell"), or the handlers' key.
    StringView below;
    // Handlers only: the blocks whose extension is gone follow them (the main menu's).
    bool leftoverBlocks = false;

    // The node path of its key for `parameter`; nothing when a key found by reading
    // the registry is not there.
    std::optional<String> KeyPath(RegistryStore& store, const ClassesRoots& classes, StringView parameter) const;
    // The same for a key made without the registry; nothing when the key is found.
    std::optional<String> KeyPath(StringView parameter) const;
    // The node path of the key the loader reads below the key at `keyPath`: a shell
    // key ends in a separator, as its entries' node paths continue from it
    // ("\txtfile\shell\"); the handlers' key does not
    // ("\txtfile\shellex\ContextMenuHandlers").
    String ReadPath(StringView keyPath) const;
};

// The source of the entries of `key`'s shell key, spelt `shellKey`.
constexpr MenuSource EntriesOf(ViewText key, StringView shellKey = Schema::ShellKey)
{
    return {SourceKind::Entries, key, nullptr, shellKey};
}
// The source of the context-menu handlers of `key`; with `leftoverBlocks`, the blocks
// whose extension is gone follow them.
constexpr MenuSource HandlersOf(ViewText key, bool leftoverBlocks = false)
{
    return {SourceKind::Handlers, key, nullptr, Schema::HandlersKey, leftoverBlocks};
}
// The source of the New menu's items, whose key is the classes' own.
constexpr MenuSource NewItemsOf()
{
    return {SourceKind::NewItems, {u""}, nullptr, {}};
}

// The source of the commands packaged apps declare for `type`.
constexpr MenuSource PackagedCommandsOf(ViewText type)
{
    return {SourceKind::PackagedCommands, type, nullptr, {}};
}

// Reads the association array of a whole menu for the view's parameter
// (FileAssociations.h): the keys whose entries and handlers Explorer reads for it.
using AssociationArrayFinder = std::vector<AssociationKey> (*)(RegistryStore& store, const ClassesRoots& classes,
                                                               StringView parameter);

struct View {
    std::int32_t number;                  // TForm5::CurrentView
    std::span<const MenuSource> sources;  // in the order Explorer reads them
    ViewText title;                       // Label3's caption
    StringView itemCaption;               // the caption of its item in the context menu
    MenuKind menu;
    // A whole menu: its sources are the keys of this array, read as it loads, each
    // one's entries then its handlers, each key a group of the tree (`sources` holds
    // only its packaged apps' commands, which follow). Null for a view of fixed sources.
    AssociationArrayFinder array = nullptr;
    // A whole menu's key a new entry goes into when no node is chosen (a node path
    // without a closing separator), its "shell" key below it.
    ViewText addedInto = {};

    // Whether its texts and sources are made from a parameter (a file type).
    bool TakesParameter() const noexcept { return title.made != nullptr; }

    // Its root, where a new entry goes when no submenu is chosen: the node path of the
    // shell key of its first source of entries (a whole menu's: of `addedInto`), for
    // the parameter (begins and ends with a separator); nothing when it has none or
    // that source's key is found by reading the registry.
    std::optional<String> Root(StringView parameter) const;
    // That key in the classes `classes`.
    std::optional<KeyRef> RootIn(const KeyRef& classes, StringView parameter) const;
    // Whether one of its sources is of `kind`.
    bool Reads(SourceKind kind) const;
};

namespace Views {

// CurrentView before the first load: a number that is no view.
inline constexpr std::int32_t None = 0;
// The view "Pokaż" loads.
inline constexpr std::int32_t MainMenu = 1;
// The view of one file type's menu: its root and title are made from the type.
inline constexpr std::int32_t FileTypeMenu = 9;
// The whole menus: of one file, by its extension; of a folder on disk; of the desktop.
inline constexpr std::int32_t WholeFileMenu = 10;
inline constexpr std::int32_t WholeFolderMenu = 11;
inline constexpr std::int32_t WholeDesktopMenu = 12;
// The view of the New menu's items.
inline constexpr std::int32_t NewMenu = 13;

// Every view, by number.
std::span<const View> All();
// The view of a number; null when no view has it.
const View* Find(std::int32_t number);
// The kind of menu of the view of a number; nothing when no view has it.
std::optional<MenuKind> MenuOf(std::int32_t number);

}  // namespace Views
