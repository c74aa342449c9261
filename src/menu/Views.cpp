#include "menu/Views.h"

#include "util/Text.h"

namespace Views {
namespace {

// The longest type the title of a file type's view shows whole, in characters (a
// surrogate pair is one); a longer one is cut to this many characters and "…".
constexpr std::size_t TitleTypeLength = 12;

String FileTypeRoot(StringView type)
{
    return u"\\SystemFileAssociations\\" + String(type) + u"\\shell\\";
}

String FileTypeTitle(StringView type)
{
    String shown(FirstCharacters(type, TitleTypeLength));
    if (shown.size() < type.size()) shown += u"…";
    return u"Menu typu " + shown + u" ....";
}

// clang-format off
constexpr View kViews[] = {
    // number, root, title, item caption, menu
    {1, {u"\\Directory\\Background\\shell\\"}, {u"Menu główne ...."}, u"Pokaż menu główne",
     MenuKind::Background},
    {2, {u"\\*\\shell\\"}, {u"Menu pliku ...."}, u"Pokaż menu dla plików", MenuKind::Items},
    {3, {u"\\Folder\\shell\\"}, {u"Menu folderu ...."}, u"Pokaż menu dla folderów",
     MenuKind::Items},
    {4, {u"\\DesktopBackground\\Shell\\"}, {u"Menu pulpitu ...."}, u"Menu pulpitu", MenuKind::Background},
    {5, {u"\\Directory\\shell\\"}, {u"Menu folderu na dysku ...."}, u"Menu folderów na dysku", MenuKind::Items},
    {6, {u"\\Drive\\shell\\"}, {u"Menu dysku ...."}, u"Menu dysków", MenuKind::Drive},
    {7, {u"\\AllFilesystemObjects\\shell\\"}, {u"Menu pliku i folderu ...."}, u"Menu plików i folderów", MenuKind::Items},
    {8, {u"\\LibraryFolder\\background\\shell\\"}, {u"Menu tła biblioteki ...."}, u"Menu tła biblioteki", MenuKind::Background},
    {9, {{}, FileTypeRoot}, {{}, FileTypeTitle}, u"Menu typu pliku ....", MenuKind::Items},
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
