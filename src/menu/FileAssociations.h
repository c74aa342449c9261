#pragma once
// The keys Explorer reads, most specific first, when it builds the menu of one file,
// of a folder on disk or of the desktop's background: a file's association array.
// Each key lies below the classes (the machine's and the desktop user's, merged) and
// holds the menu's verbs in its "shell" key and its handlers in
// shellex\ContextMenuHandlers.
//
// For a file of extension ".ext":
//   1. its program's type: the ProgID that the user chose ("ProgId" of
//      Software\Microsoft\Windows\CurrentVersion\Explorer\FileExts\.ext\UserChoice in
//      the desktop user's root) when the classes hold its key, else the ProgID that
//      the ".ext" key's default value names when they hold that one; a user's choice
//      replaces the extension's ProgID. With neither, the ".ext" key itself and then
//      "Unknown".
//   2. SystemFileAssociations\.ext
//   3. SystemFileAssociations\<type>, the ".ext" key's "PerceivedType"
//   4. *
//   5. AllFilesystemObjects
// A folder on disk: Directory, Folder, AllFilesystemObjects. The desktop's
// background: DesktopBackground, then Directory\Background.
//
// Only names are read; nothing a ProgID names is run or loaded. A ProgID that holds
// no text, is no single key name or names a key the classes lack counts as none.
#include <cstdint>
#include <vector>

#include "platform/String.h"
#include "platform/registry/KeyRef.h"
#include "platform/registry/RegistryStore.h"
#include "menu/MenuNode.h"

// Why a key is in the array: the line "Źródło: ..." the view shows for it.
enum class AssociationRole : std::uint8_t {
    UserChoice,            // the program the user chose with "Open with"
    ProgId,                // the program the extension names
    ExtensionKey,          // the ".ext" key itself, when no program is named
    Unknown,               // "Unknown", when no program is named
    Extension,             // SystemFileAssociations\.ext
    PerceivedType,         // SystemFileAssociations\<type>
    AllFiles,              // *
    AllFilesystemObjects,  // every file and folder
    Directory,             // folders on disk
    Folder,                // every folder, the virtual ones too
    DesktopBackground,     // the desktop's background
    DirectoryBackground,   // a folder window's background
};

struct AssociationKey {
    AssociationRole role = AssociationRole::AllFiles;
    String key;   // below the classes, as Explorer names it: "txtfile", "SystemFileAssociations\.txt", "*"
    String name;  // the ProgID of UserChoice and ProgId, the type of PerceivedType; else empty
    bool operator==(const AssociationKey&) const = default;
};

// Where the desktop user's choices of program live, below that user's root.
inline constexpr StringView FileExtsPath = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts";

// The array of a file whose extension is `extension` (with its dot), read from both
// classes of `classes` and from the desktop user's root `userRoot` (HKEY_CURRENT_USER,
// or HKEY_USERS\<SID> when the program was elevated with another account).
std::vector<AssociationKey> FileAssociationArray(RegistryStore& store, const ClassesRoots& classes,
                                                 const KeyRef& userRoot, StringView extension);
// The arrays of a folder on disk and of the desktop's background, which read nothing.
std::vector<AssociationKey> FolderAssociationArray();
std::vector<AssociationKey> DesktopAssociationArray();

// "Źródło: program wybrany przez użytkownika (<ProgID>)", "Źródło: wszystkie pliki", ...
String AssociationSourceLine(const AssociationKey& key);
