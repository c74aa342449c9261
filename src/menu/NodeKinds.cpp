/*
 * Keeps what differs between kinds of node as data: one constant row per kind holds its images,
 * its view, its search texts and the operations it takes or refuses. Callers get a row through
 * RowOf, which uses the kind's value as the index, so the order of the rows is checked while
 * compiling. ImagesOf combines a row with the state stored in the node to choose the two images
 * the tree draws. The table is constant and the functions only read it and the node passed in.
 */
#include "menu/NodeKinds.h"

#include <cstddef>

#include "platform/system/System.h"
#include "menu/Schema.h"
#include "menu/TreeImages.h"

// The extern declarations in the included header give these constants external linkage; without
// them a namespace-scope const would be private to this file. The refusals below store the
// addresses of these same objects.
const BoxText NotForShellExtension{
    u"Informacja ....", u"\nTej operacji nie można wykonać na rozszerzeniu powłoki.\n\nNic nie zostało zmienione.\n",
    Win::MbIconInformation};

const BoxText NotForCommandPart{
    u"Informacja ....", u"\nTej operacji nie można wykonać na części polecenia.\n\nNic nie zostało zmienione.\n",
    Win::MbIconInformation};

const BoxText NotForSourceGroup{
    u"Informacja ....", u"\nTej operacji nie można wykonać na grupie wpisów jednego klucza.\n\nNic nie zostało zmienione.\n",
    Win::MbIconInformation};
const BoxText NotForNewItem{u"Informacja ....",
                            u"\nNazwy pozycji menu Nowy nie można zmienić.\n\nNic nie zostało zmienione.\n",
                            Win::MbIconInformation};

const BoxText NotForPackagedCommand{
    u"Informacja ....",
    u"\nTej operacji nie można wykonać na poleceniu aplikacji.\n\nAplikację usuwa się w ustawieniach Windows.\n\nNic nie "
    u"zostało zmienione.\n",
    Win::MbIconInformation};

namespace {

using namespace TreeImages;
// Stands in the `selected` field of a row and is no image number: ImagesOf replaces it with the
// image chosen for the node's state.
constexpr int AsDrawn = KindImages::AsDrawn;
// The null default of `refused` means the operation goes ahead. A row lists its four operations by
// position as modify, remove, add, rename, so the New item's Takes, Takes, Takes, NewItemsRefuse
// refuses only the renaming.
constexpr KindOperation Takes{};
// A row that refuses modify or remove still names a ModifyWrites and a DeleteRemoves value,
// because the later fields are filled by position. Look at the refusal first: the Extensions row
// says ModifyWrites::Block although it refuses modify.
constexpr KindOperation ShellExtensionsRefuse{&NotForShellExtension};
constexpr KindOperation PartsRefuse{&NotForCommandPart};
constexpr KindOperation SourceGroupsRefuse{&NotForSourceGroup};
constexpr KindOperation PackagedRefuse{&NotForPackagedCommand};
constexpr KindOperation NewItemsRefuse{&NotForNewItem};

// The views of the keys of a menu's entries, and of the nodes of its shell extensions.
constexpr KindView EntryView{NameShown::KeyName, TextShown::EntryText, IconShown::IconValue, FlagsShown::Entry, LinesShown::Entry, false};
constexpr KindView KeyValuesView{NameShown::Nothing, TextShown::DefaultValue, IconShown::IconValue, FlagsShown::Disabled,
                                 LinesShown::Nothing, false};
// Differs from KeyValuesView only in showing the key's name.
constexpr KindView PartView{NameShown::KeyName, TextShown::DefaultValue, IconShown::IconValue, FlagsShown::Disabled,
                            LinesShown::Nothing, false};
constexpr KindView GroupView{NameShown::Nothing, TextShown::Nothing, IconShown::Nothing, FlagsShown::Disabled, LinesShown::Nothing,
                             true};
// Its read-only flag concerns the edit boxes alone; the Source row still takes "Dodaj".
constexpr KindView SourceView{NameShown::Nothing, TextShown::Nothing, IconShown::Nothing, FlagsShown::Disabled,
                              LinesShown::Source, true};
// The edit boxes are read only, yet the Handler and Block rows take modify: what it writes is the
// switch shown by FlagsShown::Block.
constexpr KindView ExtensionView{NameShown::KeyName, TextShown::Clsid, IconShown::Dll, FlagsShown::Block, LinesShown::ShellExtension,
                                 true};
constexpr KindView PackagedView{NameShown::Nothing, TextShown::PackagedClass, IconShown::Manifest, FlagsShown::Block,
                                LinesShown::PackagedCommand, true};
// An item of the New menu: its text and icon edited in place, its extension in Edit3
// (where "Dodaj" takes the extension to give an item), its switch in "Wyłącz to menu".
constexpr KindView NewItemView{NameShown::Extension, TextShown::NewItemText, IconShown::NewItemIcon,
                               FlagsShown::NewItemSwitch, LinesShown::NewItem, false};

// The images of a key whose own images only its exact name gets, and of the nodes of
// the shell extensions.
constexpr KindImages Fixed(int image, StringView exactName = {})
{
    // The same image fills all five state fields, so being switched off, Shift only or the user's
    // own changes nothing in how such a node is drawn. With the default empty `exactName` the
    // spelling of the key does not matter either.
    return {image, image, image, image, image, exactName};
}

// clang-format off
constexpr NodeKindRow Rows[] = {
    {NodeKind::Entry,
     {TreeImages::Entry, EntrySelected, EntryDisabled, EntryShiftOnly, EntryOfUser},
     EntryView, SearchTexts::EntryText,
     Takes, Takes, Takes, Takes, ModifyWrites::EntryValues, DeleteRemoves::EntryKeys, true, false, false},
    {NodeKind::Command,
     Fixed(TreeImages::Command, Schema::CommandKey),
     KeyValuesView, SearchTexts::DefaultValue,
     Takes, Takes, Takes, Takes, ModifyWrites::CommandLine, DeleteRemoves::EntryKeys, true, false, false},
    {NodeKind::Shell,
     Fixed(TreeImages::Shell, Schema::ShellKey),
     KeyValuesView, SearchTexts::NameOnly,
     Takes, Takes, Takes, Takes, ModifyWrites::EntryValues, DeleteRemoves::EntryKeys, true, true, false},
    {NodeKind::Part,
     Fixed(TreeImages::Command),
     PartView, SearchTexts::NotListed,
     Takes, Takes, Takes, PartsRefuse, ModifyWrites::DefaultValue, DeleteRemoves::WholeKey, true, false, false},
    // A source's shell key in a view of several: "Dodaj" puts a new entry into it.
    {NodeKind::Source,
     Fixed(TreeImages::Shell),
     SourceView, SearchTexts::NameOnly,
     SourceGroupsRefuse, SourceGroupsRefuse, Takes, SourceGroupsRefuse,
     ModifyWrites::EntryValues, DeleteRemoves::WholeKey, false, true, false},
    {NodeKind::Extensions,
     Fixed(TreeImages::Extensions),
     GroupView, SearchTexts::NameOnly,
     ShellExtensionsRefuse, ShellExtensionsRefuse, ShellExtensionsRefuse, ShellExtensionsRefuse,
     ModifyWrites::Block, DeleteRemoves::WholeKey, false, false, false},
    {NodeKind::Handler,
     {TreeImages::Handler, AsDrawn, HandlerOff, TreeImages::Handler, TreeImages::Handler},
     ExtensionView, SearchTexts::ExtensionClass,
     Takes, Takes, ShellExtensionsRefuse, ShellExtensionsRefuse,
     ModifyWrites::Block, DeleteRemoves::WholeKey, false, false, false},
    {NodeKind::Blocks,
     Fixed(HandlerOff),
     GroupView, SearchTexts::NameOnly,
     ShellExtensionsRefuse, ShellExtensionsRefuse, ShellExtensionsRefuse, ShellExtensionsRefuse,
     ModifyWrites::Block, DeleteRemoves::WholeKey, false, false, false},
    {NodeKind::Block,
     Fixed(HandlerOff),
     ExtensionView, SearchTexts::NameOnly,
     Takes, ShellExtensionsRefuse, ShellExtensionsRefuse, ShellExtensionsRefuse,
     ModifyWrites::Block, DeleteRemoves::WholeKey, false, false, true},
    {NodeKind::PackagedCommands,
     Fixed(TreeImages::PackagedCommand),
     GroupView, SearchTexts::NameOnly,
     PackagedRefuse, PackagedRefuse, PackagedRefuse, PackagedRefuse,
     ModifyWrites::PackagedBlock, DeleteRemoves::WholeKey, false, false, false},
    {NodeKind::PackagedCommand,
     {TreeImages::PackagedCommand, AsDrawn, PackagedCommandOff, TreeImages::PackagedCommand, TreeImages::PackagedCommand},
     PackagedView, SearchTexts::PackagedCommand,
     Takes, PackagedRefuse, PackagedRefuse, PackagedRefuse,
     ModifyWrites::PackagedBlock, DeleteRemoves::WholeKey, false, false, false},
    {NodeKind::NewItem,
     {TreeImages::NewItem, AsDrawn, NewItemOff, TreeImages::NewItem, TreeImages::NewItem},
     NewItemView, SearchTexts::NewItemText,
     Takes, Takes, Takes, NewItemsRefuse, ModifyWrites::NewItem, DeleteRemoves::WholeKey, false, false, false, true},
};
// clang-format on

// The row of each kind stands at the kind's value.
constexpr bool InKindOrder()
{
    for (std::size_t i = 0; i < std::size(Rows); ++i) {
        // Moving a row without moving its enum value stops the build: with Command's row first,
        // index 0 would hold a kind whose value is 1.
        if (static_cast<std::size_t>(Rows[i].kind) != i) return false;
    }
    return true;
}
static_assert(InKindOrder(), "the rows stand in the order of NodeKind");

}  // namespace

std::span<const NodeKindRow> NodeKindRows()
{
    // The span points at the static table, so it stays valid for the whole run.
    return Rows;
}

const NodeKindRow& RowOf(NodeKind kind)
{
    // The index is not checked here, so a new value of NodeKind has to come together with its row
    // at the same position.
    return Rows[static_cast<std::size_t>(kind)];
}

const NodeKindRow& RowOf(const MenuNode& node)
{
    return RowOf(node.kind);
}

NodeImages ImagesOf(const MenuNode& node)
{
    const KindImages* images = &RowOf(node).images;
    // Only the images are swapped. A Shell node spelt "SHELL" is drawn with the entry's images,
    // including their state colours, but keeps the view and operations of its own row.
    if (!images->exactName.empty() && node.name != images->exactName) images = &RowOf(NodeKind::Entry).images;
    // The order of the tests is the precedence: an entry that is both switched off and Shift only
    // gets EntryDisabled, and one that is Shift only and held just by the user's classes gets
    // EntryShiftOnly.
    const int image = node.switchedOff                 ? images->switchedOff
                      : node.shiftOnly                 ? images->shiftOnly
                      : node.owner == NodeOwner::User ? images->ofUser
                                                       : images->image;
    // A switched-off handler has AsDrawn here and so stays HandlerOff while selected, whereas an
    // entry turns to EntrySelected whatever its state.
    return {image, images->selected == AsDrawn ? image : images->selected};
}
