#include "menu/Views.h"

#include <algorithm>
#include <array>

#include "menu/FileAssociations.h"
#include "util/Text.h"

std::optional<String> MenuSource::KeyPath(RegistryStore& store, const ClassesRoots& classes, StringView parameter) const
{
    if (found) return found(store, classes, parameter);
    return key.Of(parameter);
}

std::optional<String> MenuSource::KeyPath(StringView parameter) const
{
    if (found) return std::nullopt;
    return key.Of(parameter);
}

String MenuSource::ReadPath(StringView keyPath) const
{
    String path = Schema::ChildPath(keyPath, below);
    if (kind == SourceKind::Entries) path.push_back(Schema::Separator);
    return path;
}

std::optional<String> View::Root(StringView parameter) const
{
    if (array) return Schema::ChildPath(addedInto.Of(parameter), Schema::ShellKey) + Schema::Separator;
    for (const MenuSource& source : sources) {
        if (source.kind != SourceKind::Entries) continue;
        const std::optional<String> key = source.KeyPath(parameter);
        if (!key) return std::nullopt;
        return source.ReadPath(*key);
    }
    return std::nullopt;
}

std::optional<KeyRef> View::RootIn(const KeyRef& classes, StringView parameter) const
{
    const std::optional<String> root = Root(parameter);
    if (!root) return std::nullopt;
    return classes.Child(*root).Folded();
}

bool View::Reads(SourceKind kind) const
{
    return std::any_of(sources.begin(), sources.end(), [kind](const MenuSource& source) { return source.kind == kind; });
}

namespace Views {
namespace {

// The longest type the title of a file type's view shows whole, in characters (a
// surrogate pair is one); a longer one is cut to this many characters and "…".
constexpr std::size_t TitleTypeLength = 12;

// The key of a file type's own menu, made from the type.
String FileTypeKey(StringView type)
{
    return u"\\SystemFileAssociations\\" + String(type);
}

// A type as a title shows it: cut to TitleTypeLength characters and "…".
String TypeInTitle(StringView type)
{
    String shown(FirstCharacters(type, TitleTypeLength));
    if (shown.size() < type.size()) shown += u"…";
    return shown;
}

String FileTypeTitle(StringView type)
{
    return u"Menu typu " + TypeInTitle(type) + u" ....";
}

String WholeFileTitle(StringView extension)
{
    return u"Całe menu pliku " + TypeInTitle(extension) + u" ....";
}

std::vector<AssociationKey> WholeFileArray(RegistryStore& store, const ClassesRoots& classes, StringView extension)
{
    return FileAssociationArray(store, classes, classes.userRoot, extension);
}
std::vector<AssociationKey> WholeFolderArray(RegistryStore&, const ClassesRoots&, StringView)
{
    return FolderAssociationArray();
}
std::vector<AssociationKey> WholeDesktopArray(RegistryStore&, const ClassesRoots&, StringView)
{
    return DesktopAssociationArray();
}

// A file type's packaged apps' commands are those declared for its extension.
String FileTypePackagedType(StringView type)
{
    return String(type);
}

// A menu Explorer reads from one key: the entries of its shell key (spelt
// `shellKey`), then its handlers.
constexpr std::array<MenuSource, 2> OneKey(ViewText key, StringView shellKey = Schema::ShellKey,
                                           bool leftoverBlocks = false)
{
    return {EntriesOf(key, shellKey), HandlersOf(key, leftoverBlocks)};
}

// The same menu ended by the commands packaged apps declare for `packagedType`, as
// Windows 11 adds them to it.
constexpr std::array<MenuSource, 3> OneKeyAndApps(ViewText key, ViewText packagedType, bool leftoverBlocks = false)
{
    return {EntriesOf(key), HandlersOf(key, leftoverBlocks), PackagedCommandsOf(packagedType)};
}

// The main menu's handlers are followed by the blocks whose extension is gone.
constexpr auto MainMenuSources = OneKeyAndApps({u"\\Directory\\Background"}, {u"Directory\\Background"}, true);
constexpr auto FilesSources = OneKeyAndApps({u"\\*"}, {u"*"});
constexpr auto FoldersSources = OneKey({u"\\Folder"});
constexpr auto DesktopSources = OneKey({u"\\DesktopBackground"}, u"Shell");
constexpr auto DirectoriesSources = OneKeyAndApps({u"\\Directory"}, {u"Directory"});
constexpr auto DrivesSources = OneKey({u"\\Drive"});
constexpr auto FilesAndFoldersSources = OneKey({u"\\AllFilesystemObjects"});
constexpr auto LibrarySources = OneKey({u"\\LibraryFolder\\background"});
constexpr auto FileTypeSources = OneKeyAndApps({{}, FileTypeKey}, {{}, FileTypePackagedType});
// The New menu is read from every extension, not from a menu's key.
constexpr MenuSource NewMenuSources[] = {NewItemsOf()};

// The whole menus' packaged apps' commands, after their arrays' keys in one group: a
// file's are those declared for its extension and for every file.
constexpr std::array<MenuSource, 2> WholeFileApps = {PackagedCommandsOf({{}, FileTypePackagedType}),
                                                     PackagedCommandsOf({u"*"})};
constexpr std::array<MenuSource, 1> WholeFolderApps = {PackagedCommandsOf({u"Directory"})};
constexpr std::array<MenuSource, 1> WholeDesktopApps = {PackagedCommandsOf({u"Directory\\Background"})};

// clang-format off
constexpr View kViews[] = {
    // number, sources, title, item caption, menu
    {1, MainMenuSources, {u"Menu główne ...."}, u"Pokaż menu główne", MenuKind::Background},
    {2, FilesSources, {u"Menu pliku ...."}, u"Pokaż menu dla plików", MenuKind::Items},
    {3, FoldersSources, {u"Menu folderu ...."}, u"Pokaż menu dla folderów", MenuKind::Items},
    {4, DesktopSources, {u"Menu pulpitu ...."}, u"Menu pulpitu", MenuKind::Background},
    {5, DirectoriesSources, {u"Menu folderu na dysku ...."}, u"Menu folderów na dysku", MenuKind::Items},
    {6, DrivesSources, {u"Menu dysku ...."}, u"Menu dysków", MenuKind::Drive},
    {7, FilesAndFoldersSources, {u"Menu pliku i folderu ...."}, u"Menu plików i folderów", MenuKind::Items},
    {8, LibrarySources, {u"Menu tła biblioteki ...."}, u"Menu tła biblioteki", MenuKind::Background},
    {9, FileTypeSources, {{}, FileTypeTitle}, u"Menu typu pliku ....", MenuKind::Items},
    // A new entry of a whole menu goes where it stays whatever program opens the file.
    {10, WholeFileApps, {{}, WholeFileTitle}, u"Całe menu pliku ....", MenuKind::Items, WholeFileArray, {{}, FileTypeKey}},
    {11, WholeFolderApps, {u"Całe menu folderu ...."}, u"Całe menu folderu", MenuKind::Items, WholeFolderArray,
     {u"\\Directory"}},
    {12, WholeDesktopApps, {u"Całe menu pulpitu ...."}, u"Całe menu pulpitu", MenuKind::Background, WholeDesktopArray,
     {u"\\DesktopBackground"}},
    {13, NewMenuSources, {u"Menu Nowy ...."}, u"Menu Nowy", MenuKind::Background},
};
// clang-format on

}  // namespace

std::span<const View> All()
{
    return kViews;
}

const View* Find(std::int32_t number)
{
    for (const View& view : kViews) {
        if (view.number == number) return &view;
    }
    return nullptr;
}

std::optional<MenuKind> MenuOf(std::int32_t number)
{
    if (const View* view = Find(number)) return view->menu;
    return std::nullopt;
}

}  // namespace Views
