// Add ("Dodaj"): creates the keys of a new entry named in Edit3, with its "command"
// key, or with a "shell" key and the "subcommands" flag for a submenu. It goes into
// the submenu whose "shell" key is shown in Label1, else into the root of the view,
// in the machine's classes or, with "Dodaj tylko dla mnie", in the user's.
#include <optional>

#include "app/Form5.h"
#include "ops/Change.h"
#include "ops/EditPlan.h"
#include "ops/MessageBoxes.h"
#include "platform/registry/RegKey.h"
#include "platform/system/System.h"
#include "menu/EntryFlags.h"
#include "menu/NodeKinds.h"
#include "menu/Schema.h"
#include "menu/Views.h"
#include "util/Text.h"

namespace {

bool IsWhiteSpace(char16_t unit)
{
    switch (unit) {
    case u'\t': case u'\n': case u'\v': case u'\f': case u'\r': case u' ':
    case u'\u0085': case u'\u00A0': case u'\u1680': case u'\u2028': case u'\u2029':
    case u'\u202F': case u'\u205F': case u'\u3000': case u'\uFEFF':
        return true;
    default: return unit >= u'\u2000' && unit <= u'\u200A';
    }
}

// True when nothing of `name` is left once white space and separators are dropped.
bool IsBlankName(StringView name)
{
    for (const char16_t unit : name) {
        if (unit != Schema::Separator && !IsWhiteSpace(unit)) return false;
    }
    return true;
}

BoxText NothingAddedBox()
{
    return {u"Informacja ....", u"\nŻadne menu nie zostało dodane.\n\nWpisz nazwę nowego menu w polu nad przyciskami !\n",
            Win::MbIconInformation};
}

// The shallowest key on the way to `key` that does not exist yet, the first one that
// creating `key` makes; nothing when the whole path exists. A key that exists but
// cannot be read counts as existing.
std::optional<KeyRef> FirstMissingKey(RegistryStore& store, const KeyRef& key)
{
    const String folded = NormaliseRegistryPath(key.path);
    std::size_t end = 0;
    while (end < folded.size()) {
        end = folded.find(Schema::Separator, end + 1);
        if (end == String::npos) end = folded.size();
        KeyRef prefix{key.hive, folded.substr(0, end)};
        RegKey opened;
        if (RegKey::Open(store, prefix, RegAccess::Read, opened) == RegStatus::NotFound) return prefix;
    }
    return std::nullopt;
}

}  // namespace

const MenuNode* AddedInto(std::span<const MenuNode> nodes, std::size_t selected)
{
    if (selected >= nodes.size()) return nullptr;
    const MenuNode& node = nodes[selected];
    const View* view = Views::Find(node.view);
    const NodeKindRow& row = RowOf(node);
    if (!view || !view->array || row.add.refused || row.holdsEntries) return &node;
    std::size_t group = selected;
    while (nodes[group].parent != MenuNode::NoParent) group = nodes[group].parent;
    return &nodes[group];
}

EditPlan PlanAdd(const MenuNode* selected, std::int32_t viewNumber, StringView fileType, const PlanControls& controls,
                 const PlanServices& services)
{
    const View* view = Views::Find(viewNumber);
    if (!view) return {};  // no view loaded yet
    // A new entry would land among the shell extensions' keys.
    if (const BoxText* refused = selected ? RowOf(*selected).add.refused : nullptr) return EditPlan::Ending(*refused);
    const String& name = controls.name;
    if (IsBlankName(name)) return EditPlan::Ending(NothingAddedBox());
    // The New menu's view gives an extension an item.
    if (view->Reads(SourceKind::NewItems)) return PlanNewItemAdd(controls, services);

    // Into the submenu shown, else into the root of the view: in the machine's classes,
    // or with "Dodaj tylko dla mnie" in the user's, whoever holds the submenu.
    const ClassesRoots& classes = services.classes;
    const bool forMe = controls.forMe;
    if (forMe && RegKey::Exists(services.store, classes.user) != RegStatus::Ok) {
        return EditPlan::Ending(AccessDeniedBox());  // the user's classes cannot be opened (a hive not loaded)
    }
    const bool intoShown = selected && RowOf(*selected).holdsEntries;
    const std::optional<KeyRef> into = intoShown ? (forMe ? selected->UserKey(classes) : selected->MachineKey(classes))
                                                 : view->RootIn(forMe ? classes.user : classes.machine, fileType);
    if (!into) return {};  // a view whose first source is found only as it loads has no root to add to
    const KeyRef entry = into->Child(name);
    const bool submenu = controls.now.checked[EntryFlagRow(SubmenuFlagBox)];
    const KeyRef subkey = entry.Child(submenu ? Schema::ShellKey : Schema::CommandKey);

    // The record holds what was there before: the entry with all it holds when it
    // exists, else the first key that Add makes on the way to it (and so every key
    // made below that one).
    const std::optional<KeyRef> missing = FirstMissingKey(services.store, entry);
    const ChangeSnapshot snapshot = ReadChangeKeys(services.store, {missing.value_or(entry)});
    if (!snapshot.Read()) return UnreadPlan(snapshot, {});
    EditPlan plan;
    plan.end = EditPlan::End::Write;
    plan.record = {ChangeKind::Add, entry, {}, snapshot.keys};
    plan.writes.push_back(PlanWrite::Of({subkey, std::nullopt, std::nullopt}));
    // An entry that has the flag keeps it as it is.
    const KeyState& held = snapshot.keys.front().state;
    const bool flagged = !missing && MergedState(&held, nullptr).Value(Schema::SubcommandsValue);
    if (submenu && !flagged) {
        plan.writes.push_back(PlanWrite::Of({entry, String(Schema::SubcommandsValue), RegValue::String(RegType::Sz, u"")}));
    }
    return plan;
}

void TForm5::Button4Click(TObject* /*sender*/)
{
    const EditPlan plan = PlanAdd(AddedInto(Nodes, ShownNodeIndex), CurrentView, CurrentFileType, PlanControlsNow(), PlanServicesNow());
    if (!AskPlan(plan)) return;
    if (const std::optional<ChangeResult> result = EndPlan(plan)) ShowChangeResult(*result);
}
