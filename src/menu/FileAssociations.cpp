/*
 * Builds the ordered lists of class keys that apply to a file extension, to folders and to the
 * desktop, and words the reason each key is in its list. For a file, the extension's merged key
 * gives a default ProgID and a perceived type, while the user's choice is read separately and wins
 * when it can be used. Each element carries a role, the key's path and, for some roles, a name;
 * AssociationSourceLine needs only the role and that name. The folder and desktop lists are fixed
 * and read nothing.
 */
#include "menu/FileAssociations.h"

#include <optional>

#include "platform/registry/RegKey.h"
#include "menu/NodeKey.h"
#include "menu/Schema.h"

namespace {

constexpr StringView UnknownKey = u"Unknown";
constexpr StringView UserChoiceKey = u"UserChoice";
constexpr StringView ProgIdValue = u"ProgId";
constexpr StringView PerceivedTypeValue = u"PerceivedType";

// Whether either hive's classes hold the key `name` (one that refuses to be opened
// is there all the same).
bool InClasses(RegistryStore& store, const ClassesRoots& classes, StringView name)
{
    for (const KeyRef& copy : {classes.user, classes.machine}) {
        if (RegKey::Exists(store, copy.Child(name).Folded()) != RegStatus::NotFound) return true;
    }
    return false;
}

// `named` when it is a ProgID the array can stand on: a single key name that the
// classes hold.
std::optional<String> UsableProgId(RegistryStore& store, const ClassesRoots& classes, String named)
{
    // The name is checked before it is joined to a path, so the registry is not asked about one
    // that fails.
    if (!IsValidKeyName(named) || !InClasses(store, classes, named)) return std::nullopt;
    return named;
}

// The ProgID of the user's choice for `extension`, read from the desktop user's root.
String UserChoiceOf(RegistryStore& store, const KeyRef& userRoot, StringView extension)
{
    const KeyRef choice = userRoot.Child(FileExtsPath).Child(extension).Child(UserChoiceKey).Folded();
    RegKey key;
    RegValue value;
    if (RegKey::Open(store, choice, RegAccess::QueryValue, key) != RegStatus::Ok ||
        key.Read(ProgIdValue, value) != RegStatus::Ok) {
        // A missing choice and an unreadable one look the same to the caller: both give an empty
        // name.
        return {};
    }
    return value.AsText().value_or(String());
}

}  // namespace

// For ".txt" with the default ProgID "txtfile" present in the classes, the perceived type "text"
// and no user's choice, the order is "txtfile", the ".txt" key under FileTypesKey, the "text" key
// under it, "*" and AllFilesystemObjects.
std::vector<AssociationKey> FileAssociationArray(RegistryStore& store, const ClassesRoots& classes,
                                                 const KeyRef& userRoot, StringView extension)
{
    std::vector<AssociationKey> array;
    String defaultProgId;
    String perceivedType;
    // When the extension is no valid key name or its key cannot be opened, both strings stay empty
    // and the list is built without them.
    if (NodeKey key; IsValidKeyName(extension) && NodeKey::OpenInClasses(store, classes, Schema::ChildPath(u"", extension), key) == RegStatus::Ok) {
        defaultProgId = key.ReadText(Schema::DefaultValue);
        perceivedType = key.ReadText(PerceivedTypeValue);
    }
    // A choice naming a class that neither hive holds is passed over, and the extension's default
    // ProgID gets its turn.
    if (std::optional<String> chosen = UsableProgId(store, classes, UserChoiceOf(store, userRoot, extension))) {
        array.push_back({AssociationRole::UserChoice, *chosen, *chosen});
    } else if (std::optional<String> named = UsableProgId(store, classes, defaultProgId)) {
        array.push_back({AssociationRole::ProgId, *named, *named});
    } else {
        // Only without a usable ProgID do the extension's own key and "Unknown" take its place,
        // always as a pair.
        array.push_back({AssociationRole::ExtensionKey, String(extension), {}});
        array.push_back({AssociationRole::Unknown, String(UnknownKey), {}});
    }
    // Added whichever branch was taken above, and without checking that the key exists.
    array.push_back({AssociationRole::Extension, Schema::ChildPath(Schema::FileTypesKey, extension), {}});
    // The perceived type comes from the extension's key alone; the chosen ProgID has no say in it.
    if (IsValidKeyName(perceivedType)) {
        array.push_back({AssociationRole::PerceivedType, Schema::ChildPath(Schema::FileTypesKey, perceivedType), perceivedType});
    }
    array.push_back({AssociationRole::AllFiles, u"*", {}});
    array.push_back({AssociationRole::AllFilesystemObjects, u"AllFilesystemObjects", {}});
    return array;
}

std::vector<AssociationKey> FolderAssociationArray()
{
    return {{AssociationRole::Directory, u"Directory", {}},
            {AssociationRole::Folder, u"Folder", {}},
            {AssociationRole::AllFilesystemObjects, u"AllFilesystemObjects", {}}};
}

std::vector<AssociationKey> DesktopAssociationArray()
{
    // The second key is a path of two levels, not a single key name.
    return {{AssociationRole::DesktopBackground, u"DesktopBackground", {}},
            {AssociationRole::DirectoryBackground, u"Directory\\Background", {}}};
}

String AssociationSourceLine(const AssociationKey& key)
{
    const auto line = [](StringView text) { return u"Źródło: " + String(text); };
    // Only three roles put `key.name` in the line: the two ProgID roles in parentheses, as in
    // "program typu pliku (txtfile)", and the perceived type after a space.
    switch (key.role) {
    case AssociationRole::UserChoice: return line(u"program wybrany przez użytkownika (" + key.name + u")");
    case AssociationRole::ProgId: return line(u"program typu pliku (" + key.name + u")");
    case AssociationRole::ExtensionKey: return line(u"klucz rozszerzenia (brak typu pliku)");
    case AssociationRole::Unknown: return line(u"typ nieznany");
    case AssociationRole::Extension: return line(u"rozszerzenie pliku");
    case AssociationRole::PerceivedType: return line(u"rodzaj pliku " + key.name);
    case AssociationRole::AllFiles: return line(u"wszystkie pliki");
    case AssociationRole::AllFilesystemObjects: return line(u"wszystkie pliki i foldery");
    case AssociationRole::Directory: return line(u"foldery na dysku");
    case AssociationRole::Folder: return line(u"wszystkie foldery");
    case AssociationRole::DesktopBackground: return line(u"pulpit");
    case AssociationRole::DirectoryBackground: return line(u"tło folderu");
    }
    // Reached only by a role outside the cases above, which gives an empty line.
    return {};
}
