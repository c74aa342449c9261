#pragma once
// What each kind of node is, one row per NodeKind: how the tree draws it, what the
// entry view shows of it, what the search finds it by, and which editing operations
// take it (with the box that ends the others). The tree, the entry view, the search
// and the operations ask a node's row; only the table and the loaders that make the
// nodes know a node's kind. A new kind of node is a value of NodeKind, its row here
// and the loader that makes its nodes.
#include <cstdint>
#include <span>

#include "platform/String.h"
#include "platform/system/BoxText.h"
#include "menu/MenuNode.h"

// ---------------------------------------------------------------- the tree's images

// How the tree draws the nodes of a kind, by the state the loader read: never shown
// (or blocked) first, then Shift only, then only the user's classes hold it.
struct KindImages {
    int image;        // drawn in no state of these
    int selected;     // while selected, whatever the state; AsDrawn: the image it is drawn with
    int switchedOff;  // never shown, or blocked
    int shiftOnly;    // shown only while Shift is held
    int ofUser;       // only the user's classes hold it
    // When not empty, only a key spelt exactly so is drawn with these images; another
    // spelling (which the registry takes for the same name) is drawn as an entry.
    StringView exactName = {};

    static constexpr int AsDrawn = -1;
};

// The tree's images of a node: as it is drawn, and while it is selected.
struct NodeImages {
    int image;
    int selected;
    bool operator==(const NodeImages&) const = default;
};
// The images of `node`, as its row draws it. They follow the exact letter case of the
// key's name: only "shell" and "command" written so get their own images; any other
// entry's cog is grey while it is never shown, else amber when only Shift shows it,
// else green when only the user's classes hold it.
NodeImages ImagesOf(const MenuNode& node);

// ---------------------------------------------------------------- the entry view

// What Edit1 shows of a node.
enum class TextShown : std::uint8_t {
    Nothing,
    EntryText,     // the entry's text: its "MUIVerb" when that holds text, else its default value (EntryText.h)
    DefaultValue,  // the key's default value (a command line)
    Clsid,         // the class a shell extension names
    PackagedClass,  // the class a packaged app's command names (PackagedCommands.h)
    NewItemText,   // a New item's text as Explorer shows it (NewMenu.h)
};
// What Edit2 shows of a node.
enum class IconShown : std::uint8_t {
    Nothing,
    IconValue,  // the key's "Icon" value
    Dll,        // the shell extension's DLL
    Manifest,   // the path of the package's manifest
    NewItemIcon,  // a New item's icon: its "IconPath", else its program id's DefaultIcon
};
// What the flag boxes (EntryFlags.h) show of a node.
enum class FlagsShown : std::uint8_t {
    Disabled,  // none of them stands for anything: all disabled, none checked
    Entry,     // an entry's flags, each box enabled and checked as its value says
    Block,     // only "Wyłącz to menu", for the block: enabled when the node names a class
    NewItemSwitch,  // only "Wyłącz to menu", enabled, checked when the New item is switched off
};
// What the right column's lines (Label5 to Label7) say of a node.
enum class LinesShown : std::uint8_t {
    Nothing,
    Entry,           // the entry's text in the menu, when it shows, and what runs it (EntryShown.h)
    ShellExtension,  // the extension's name and whether its file is there (ShellExtensions.h)
    // The app, the types it is declared for and when it shows; Edit3 shows the
    // package's full name in place of a key's name (PackagedCommands.h).
    PackagedCommand,
    Source,          // a whole menu's group: why its key is in the menu ("Źródło: ...", FileAssociations.h)
    NewItem,         // what a New item makes, the name the new file gets, whether Explorer offers it
};
// What Edit3 shows of a node.
enum class NameShown : std::uint8_t {
    Nothing,
    KeyName,    // the key's name
    Extension,  // the extension a New item belongs to (".txt")
};
struct KindView {
    NameShown name;
    TextShown text;
    IconShown icon;
    FlagsShown flags;
    LinesShown lines;
    bool readOnly;  // nothing of it is edited in place: Edit1 to Edit3 read only
};

// ---------------------------------------------------------------- the search

// What else than its name the search finds a node by, and shows of it in a result.
enum class SearchTexts : std::uint8_t {
    NotListed,  // none: the search leaves it out
    NameOnly,
    EntryText,     // the entry's text as the menu shows it
    DefaultValue,  // the key's default value (a command line)
    ExtensionClass,  // the display name of the class a shell extension names, and its DLL
    PackagedCommand,  // the package's name and the command's CLSID (its name holds the app's name and the Verb Id)
    NewItemText,     // a New item's text as its view shows it
};

// ---------------------------------------------------------------- the operations

// The boxes that end an operation a node does not take: nothing is changed.
// "Dodaj" and "Zmień nazwę" on any node of the shell extensions, "Modyfikuj" on a
// group of them, "Usuń !" on all but a handler.
extern const BoxText NotForShellExtension;
// "Zmień nazwę" on a part of what an entry runs: Explorer looks a part up by its
// name, so renamed it would be a key no one reads.
extern const BoxText NotForCommandPart;
// "Modyfikuj", "Usuń !" and "Zmień nazwę" on the group of one source's entries: it is
// that source's shell key, and the menu reads every entry of the source from it.
extern const BoxText NotForSourceGroup;
// "Dodaj", "Zmień nazwę" and "Usuń !" on a packaged app's command, and everything on
// their group: an app is removed in Windows' settings.
extern const BoxText NotForPackagedCommand;
// "Zmień nazwę" on an item of the New menu: Explorer finds it by the name of its key.
extern const BoxText NotForNewItem;

// Whether an operation takes a node: the box that refuses it, or null.
struct KindOperation {
    const BoxText* refused = nullptr;
};

// What "Modyfikuj" writes into a node it takes.
enum class ModifyWrites : std::uint8_t {
    EntryValues,  // what changed in the entry's controls
    CommandLine,   // Edit1, into the default value, once the command-line check passed
    DefaultValue,  // Edit1, into the default value, as a command line is written but without the check
    Block,        // the shell extension's switch: its CLSID in the Blocked lists
    PackagedBlock,  // the same switch for the class a packaged app's command names
    NewItem,      // a New item's text into "MenuText", its icon into "IconPath", its switch by renaming its key
};
// What "Usuń !" removes of a node it takes.
enum class DeleteRemoves : std::uint8_t {
    EntryKeys,  // the key with its "command" and "shell" keys, when they hold nothing else
    WholeKey,   // the key with all it holds
};

// ---------------------------------------------------------------- the row

struct NodeKindRow {
    NodeKind kind;
    KindImages images;
    KindView view;
    SearchTexts search;
    KindOperation modify;
    KindOperation remove;  // "Usuń !"
    KindOperation add;     // "Dodaj" while the node is shown
    KindOperation rename;
    ModifyWrites modifies;
    DeleteRemoves removes;
    bool deleteGuardsNames;  // "Usuń !" refuses the reserved names (IsReservedName) of the menu's keys
    bool holdsEntries;  // "Dodaj" puts a new entry below it (a submenu's "shell" key), not into the view's root
    bool blockValue;    // a value of a Blocked list, named by its CLSID: its key is in the list, not in the classes
    // A change of it empties Explorer's cache of the New menu's items: their values are
    // deleted with the change and again with its undo (ChangeRecord::discarded).
    bool emptiesNewMenuCache = false;
};

// Every row, in the order of NodeKind's values.
std::span<const NodeKindRow> NodeKindRows();
// The row of `kind`, and of the kind of `node`.
const NodeKindRow& RowOf(NodeKind kind);
const NodeKindRow& RowOf(const MenuNode& node);
