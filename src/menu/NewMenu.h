#pragma once
// The items of Explorer's "New" menu: a ShellNew key below an extension's key
// (".txt\ShellNew") or below the key of the program id the extension's default value
// names (".txt\txtfile\ShellNew"), in either hive's classes. Explorer offers an item
// only when its key holds one of the values that say what it makes (NullFile,
// FileName, Data, Command, Handler), when the program id names a key that exists, and
// when it has a text. A key named "_ShellNew" is one Explorer passes over: that is
// how an item is switched off, with all its values kept. What Explorer found is kept
// in a cache of the desktop user's (NewMenu::CachePath), which it reads again once
// that key's values are gone.
//
// The tree shows one node (NodeKind::NewItem) per ShellNew or _ShellNew key; this file
// loads them and reads what the view shows of one. The program only looks whether a
// template file exists; it never opens it, and never runs a command.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/String.h"
#include "platform/registry/RegistryStore.h"
#include "platform/system/System.h"
#include "menu/MenuNode.h"

namespace NewMenu {
// The key of an item, and the name that switches it off.
inline constexpr StringView KeyName = u"ShellNew";
inline constexpr StringView OffKeyName = u"_ShellNew";
// What the item makes, in the order Explorer looks for them.
inline constexpr StringView NullFileValue = u"NullFile";  // an empty file
inline constexpr StringView FileNameValue = u"FileName";  // a copy of a template file
inline constexpr StringView DataValue = u"Data";          // a file of these bytes
inline constexpr StringView CommandValue = u"Command";    // a command line run
inline constexpr StringView HandlerValue = u"Handler";    // an object named by its CLSID
// The item's text and icon, and the name the new file gets.
inline constexpr StringView MenuTextValue = u"MenuText";
inline constexpr StringView IconPathValue = u"IconPath";
inline constexpr StringView ItemNameValue = u"ItemName";
// Of the program id's key: its text, and the key of its icon.
inline constexpr StringView FriendlyTypeNameValue = u"FriendlyTypeName";
inline constexpr StringView DefaultIconKey = u"DefaultIcon";
// The shortcut's item is Windows' own.
inline constexpr StringView ShortcutExtension = u".lnk";
// Explorer's cache of the items, below the desktop user's root.
inline constexpr StringView CachePath =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Discardable\\PostSetup\\ShellNew";
// The folder below the Windows folder that holds the templates.
inline constexpr StringView TemplatesFolder = u"ShellNew";
}  // namespace NewMenu

// Explorer's cache of the New menu's items of the desktop user whose root `classes`
// names (ClassesRoots::userRoot): a change of a New item empties it.
inline KeyRef NewMenuCacheOf(const ClassesRoots& classes)
{
    return classes.userRoot.Child(NewMenu::CachePath).Folded();
}

// Adds one node per ShellNew or _ShellNew key of every extension (a key of the
// classes whose name begins with "."; ".lnk" left out) at the top of `into`:
// the extensions in the registry's order (both hives' names merged), each with its
// own key first, then the one below its program id, each "ShellNew" before
// "_ShellNew". A node is named by the extension (".txt") or the extension and the
// program id (".txt\txtfile"), its node path is its key's below the classes
// ("\.txt\ShellNew"), owned by the hives that hold the key, and drawn switched off
// when named "_ShellNew" or when Explorer would not offer it.
void AddNewMenuItems(RegistryStore& store, const ClassesRoots& classes, const ViewNodes& into);

// The program id the extension's default value names (either hive's, the user's
// first), when it names a key of the classes; nothing otherwise.
std::optional<String> ExistingProgIdOf(RegistryStore& store, const ClassesRoots& classes, StringView extension);

// Where a New item's key is, from its node path.
struct NewItemPlace {
    String extension;  // ".txt"
    String progId;     // the key between, when the item is below the program id; else empty
    String keyName;    // "ShellNew" or "_ShellNew", as the path spells it
    bool SwitchedOff() const;
};
NewItemPlace NewItemPlaceOf(const MenuNode& node);

// What the view shows of a New item.
struct NewItemFacts {
    enum class Makes : std::uint8_t { Nothing, EmptyFile, Copy, Data, Command, Object };
    NewItemPlace place;
    String progId;              // the extension's default value (either hive's); empty when none
    bool progIdExists = false;  // it names a key of the classes
    // The item's text as Explorer shows it: "MenuText", else the program id's
    // "FriendlyTypeName", else its default value, an indirect text read (the raw value
    // when it cannot be read); nothing when none holds text.
    std::optional<String> text;
    String icon;  // "IconPath", else the program id's DefaultIcon
    Makes makes = Makes::Nothing;
    String made;                   // FileName, Command or Handler, as it stands
    std::size_t dataBytes = 0;     // Data: the value's length, whatever its type
    bool templateExists = false;   // FileName: the file was found
    std::optional<String> itemName;  // "ItemName" read as the text is

    bool Offered() const noexcept;
    // "Tworzy: pusty plik", "Tworzy: kopię pliku <file> (istnieje)" or "(nie istnieje)",
    // "Tworzy: plik z danymi (bajtów: <n>)", "Uruchamia: <command line>", "Tworzy:
    // obiekt <CLSID>"; empty when it makes nothing.
    String MakesLine() const;
    // "Nazwa pliku: <ItemName>"; empty without one.
    String ItemNameLine() const;
    // "Widoczne: zawsze", "Widoczne: nigdy (wyłączone)" or "Widoczne: nigdy (<why>)".
    String VisibleLine() const;
};

// What a template's existence and the texts are read with. A bare file name is looked
// for in the Windows folder's ShellNew folder, then in the user's Templates folder.
struct NewItemServices {
    ResourceTextService& texts;
    ProgramSearchService& programs;  // whether a file exists; expanding REG_EXPAND_SZ
    KnownFolderService& folders;
};

// Reads the facts of a NewItem node, each key's copies merged (the user's values over
// the machine's).
NewItemFacts ReadNewItem(RegistryStore& store, const ClassesRoots& classes, const MenuNode& node,
                         const NewItemServices& services);

// The text the search finds a New item by, and shows: its text as the view shows it,
// made of the text its loader noted (ViewNodes::keyTexts) with an indirect text read
// through `texts`.
String NewItemSearchText(const String& noted, ResourceTextService& texts);
