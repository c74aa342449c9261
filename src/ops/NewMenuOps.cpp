// The plans of the New menu's items: "Modyfikuj" writes an item's text into
// "MenuText" and its icon into "IconPath" and switches it by renaming its key between
// ShellNew and _ShellNew; "Dodaj" in the New menu's view gives an extension a ShellNew
// key that makes an empty file ("Usuń !" takes an item's key whole, as PlanDelete
// does). Each is one change of the journal, which empties Explorer's cache of the
// items with it and with its undo.
#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "ops/EditPlan.h"
#include "ops/MessageBoxes.h"
#include "platform/registry/RegKey.h"
#include "platform/system/System.h"
#include "menu/EntryFlags.h"
#include "menu/NewMenu.h"
#include "menu/Schema.h"

namespace {

// The writes of a text value of the item that the user changed from `shown` to
// `now`: an empty one deleted from every copy, any other set in the copy edits write
// into, REG_EXPAND_SZ kept when it was one. Nothing when unchanged.
void PlanText(const MenuNode& node, const ClassesRoots& classes, const MergedState& stored, StringView value,
              const String& shown, const String& now, std::vector<PlanWrite>& writes)
{
    if (now == shown) return;
    if (now.empty()) {
        for (const KeyRef& copy : node.Copies(classes)) writes.push_back(PlanWrite::Of({copy, String(value), std::nullopt}));
        return;
    }
    const RegValue* held = stored.Value(value);
    const bool expands = held && held->type == RegType::ExpandSz;
    writes.push_back(
        PlanWrite::Of({node.Key(classes), String(value), RegValue::String(expands ? RegType::ExpandSz : RegType::Sz, now)}));
}

BoxText BothKeysBox()
{
    return {u"Informacja ....", u"\nTen typ ma już klucz ShellNew i _ShellNew.\n\nNic nie zostało zmienione.\n",
            Win::MbIconInformation};
}

BoxText NoFileTypeBox(StringView extension)
{
    return {u"Informacja ....",
            u"\nRozszerzenie " + String(extension) +
                u" nie ma typu pliku, więc Windows nie pokaże go w menu Nowy.\n\nNic nie zostało zmienione.\n",
            Win::MbIconInformation};
}

}  // namespace

EditPlan PlanNewItemModify(const MenuNode& node, const PlanControls& controls, const PlanServices& services,
                           std::vector<PlanQuestion> questions)
{
    const ClassesRoots& classes = services.classes;
    const NewItemPlace place = NewItemPlaceOf(node);
    // The switch: "Wyłącz to menu" turned from what the key's name says.
    const bool off = controls.now.checked[EntryFlagRow(SwitchedOffFlagBox)];
    const bool switches = off != place.SwitchedOff();
    const StringView newName = off ? NewMenu::OffKeyName : NewMenu::KeyName;

    // The item's copies are read once, as the backup saves them, and with a switch the
    // key of the other name beside each.
    const std::vector<KeyRef> copies = node.Copies(classes);
    const ChangeSnapshot snapshot = ReadChangeKeys(services.store, switches ? WithSiblingsNamed(copies, newName) : copies);
    if (!snapshot.Read()) return UnreadPlan(snapshot, std::move(questions));
    const MergedState stored = MergedState::OfCopies(node, std::span(snapshot.keys).first(copies.size()));
    if (!stored.Exists()) return EditPlan::Reloading(std::move(questions));  // gone since it was shown

    // The text and the icon as the view showed them; "ItemName" and every other value
    // stay as they are.
    std::vector<PlanWrite> writes;
    PlanText(node, classes, stored, NewMenu::MenuTextValue, controls.shown.controls.text, controls.now.text, writes);
    PlanText(node, classes, stored, NewMenu::IconPathValue, controls.shown.controls.icon, controls.now.icon, writes);

    // The key is renamed in every copy, unless the other name is taken in either hive
    // (Explorer would then see one of the two whatever is done).
    if (switches) {
        if (TakenName(node, services, snapshot, copies.size(), newName) != NameTaken::Free) {
            return EditPlan::Ending(BothKeysBox(), std::move(questions));
        }
        for (const KeyRef& copy : copies) writes.push_back(PlanWrite::OnKey(PlanWrite::Action::Rename, copy, String(newName)));
    }
    if (writes.empty()) return EditPlan::Reloading(std::move(questions));  // nothing to write, so nothing to back up

    EditPlan plan;
    plan.questions = std::move(questions);
    plan.end = EditPlan::End::Write;
    plan.record = {switches ? (off ? ChangeKind::NewItemOff : ChangeKind::NewItemOn) : ChangeKind::Modify,
                   node.Key(classes), {}, snapshot.keys};
    plan.record.subject = place.extension;
    plan.record.discarded = {NewMenuCacheOf(services.classes)};
    plan.backup = BackupOperation::Modify;
    plan.writes = std::move(writes);
    return plan;
}

EditPlan PlanNewItemAdd(const PlanControls& controls, const PlanServices& services)
{
    // The extension with its dot; a name typed without one is taken as one.
    String extension = controls.name;
    if (extension.empty() || extension.front() != u'.') extension.insert(extension.begin(), u'.');
    if (!IsValidKeyName(extension) || !ExistingProgIdOf(services.store, services.classes, extension)) {
        return EditPlan::Ending(NoFileTypeBox(extension));
    }
    // In the machine's classes, or with "Dodaj tylko dla mnie" in the user's.
    const KeyRef& classes = controls.forMe ? services.classes.user : services.classes.machine;
    if (controls.forMe && RegKey::Exists(services.store, classes) != RegStatus::Ok) {
        return EditPlan::Ending(AccessDeniedBox());  // the user's classes cannot be opened (a hive not loaded)
    }
    const KeyRef extensionKey = classes.Child(extension).Folded();
    const KeyRef item = extensionKey.Child(NewMenu::KeyName);
    // The record holds the first key Add makes: the extension's in a hive that lacks
    // it, else the item's.
    const bool hasExtension = RegKey::Exists(services.store, extensionKey) == RegStatus::Ok;
    const ChangeSnapshot snapshot = ReadChangeKeys(services.store, {hasExtension ? item : extensionKey});
    if (!snapshot.Read()) return UnreadPlan(snapshot, {});
    // An item that is there already keeps what it holds: nothing is added.
    if (hasExtension && snapshot.keys.front().state) return EditPlan::Reloading();
    EditPlan plan;
    plan.end = EditPlan::End::Write;
    plan.record = {ChangeKind::Add, item, {}, snapshot.keys};
    plan.record.discarded = {NewMenuCacheOf(services.classes)};
    plan.writes = {PlanWrite::Of({item, std::nullopt, std::nullopt}),
                   PlanWrite::Of({item, String(NewMenu::NullFileValue), RegValue::String(RegType::Sz, u"")})};
    return plan;
}
