/*
 * Looks views up by number in one constant table; MenuOf goes through Find, so both treat an
 * unlisted number alike.
 */
#include "registry/Views.h"

namespace Views {
namespace {

// clang-format off
constexpr View kViews[] = {
    // number, hive, root, title, item caption, menu
    {1, Hive::ClassesRoot, {u"\\Directory\\Background\\shell\\"}, {u"Menu główne ...."}, u"Pokaż menu główne",
     MenuKind::Background},
    {2, Hive::ClassesRoot, {u"\\*\\shell\\"}, {u"Menu pliku ...."}, u"Pokaż menu dla plików", MenuKind::Items},
    {3, Hive::ClassesRoot, {u"\\Folder\\shell\\"}, {u"Menu folderu ...."}, u"Pokaż menu dla folderów",
     MenuKind::Items},
};
// clang-format on

}  // namespace

std::span<const View> All()
{
    return kViews;
}

// The result points into the static table, so it stays valid while the program runs and must not
// be freed; an unlisted number such as 0 gives null.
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
