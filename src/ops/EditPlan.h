#pragma once
// An editing operation as a plan. Modify, Delete, Add, Rename and the switch of a
// shell extension are each a free function of the node, what the controls hold and
// the services it is handed, which reads the keys the change may touch once
// (ReadChangeKeys: the snapshot the backup writes) and returns what follows from
// them: the questions to ask, in order, and then either the box that ends the
// operation, a reload with nothing to write, or the change's record with its writes.
// The form asks the questions, runs the writes through the journal over that same
// snapshot and shows the result; the plans themselves need no window.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/registry/RegKey.h"
#include "platform/system/System.h"
#include "menu/EntryControls.h"
#include "menu/MenuNode.h"
#include "ops/Change.h"
#include "ops/MessageBoxes.h"

// A question asked with Yes and No before anything is written; a No ends the
// operation, with `onNo` shown when there is one.
struct PlanQuestion {
    BoxText question;
    std::optional<BoxText> onNo;
    bool operator==(const PlanQuestion&) const = default;
};

// One write of a plan. The writes are applied in order and stop at the first failure.
struct PlanWrite {
    enum class Action : std::uint8_t {
        Value,        // `write` (RegWrite: make a key, set or delete a value)
        DeleteEmpty,  // delete write.key, which has no subkeys (RegKey::DeleteEmpty)
        DeleteTree,   // delete write.key with everything below it (DeleteKeyTree)
        Rename,       // give write.key the name `newName` (RegKey::Rename)
    };
    Action action = Action::Value;
    RegWrite write;
    String newName;
    bool operator==(const PlanWrite&) const = default;

    static PlanWrite Of(RegWrite write) { return {Action::Value, std::move(write), {}}; }
    static PlanWrite OnKey(Action action, KeyRef key, String newName = {})
    {
        return {action, {std::move(key), std::nullopt, std::nullopt}, std::move(newName)};
    }
};

// Applies `writes` in order (a run of Value writes as ApplyWrites applies it) and
// stops at the first failure with its status.
[[nodiscard]] RegStatus ApplyPlanWrites(RegistryStore& store, std::span<const PlanWrite> writes);

struct EditPlan {
    enum class End : std::uint8_t {
        Nothing,  // nothing is shown and nothing reloaded (no node, or a line left to be corrected)
        Box,      // `box` is shown, and nothing written
        Reload,   // nothing to write: the tree is loaded again
        Write,    // `writes` are made as the change `record`, backed up as `backup` says
    };
    std::vector<PlanQuestion> questions;  // asked first, in order
    End end = End::Nothing;
    BoxText box;          // Box
    bool reload = false;  // Box: the tree is loaded again after the box
    ChangeRecord record;  // Write: with the states of its keys as they were read
    std::optional<BackupOperation> backup;
    std::vector<PlanWrite> writes;

    static EditPlan Ending(BoxText box, std::vector<PlanQuestion> questions = {});
    static EditPlan Reloading(std::vector<PlanQuestion> questions = {});
};

// What the controls hold when the button is pressed, and what the entry view showed.
struct PlanControls {
    TEntryControls now;    // Edit1, Edit2 and the flag boxes as they are
    EntryView shown;       // what the entry view showed (its Edit1, Edit2 and flag boxes in shown.controls)
    String name;           // Edit3: the key name typed
    bool forMe = false;    // CheckBox12: "Dodaj tylko dla mnie"
};

// What a plan reads the registry and the system with.
struct PlanServices {
    RegistryStore& store;
    const ClassesRoots& classes;
    const BlockedLists& blocked;
    KnownFolderService& folders;
    ProgramSearchService& programs;
    // A packaged command's manifest and its display name; without them a packaged
    // command has nothing to switch.
    PackageService* packages = nullptr;
    ResourceTextService* texts = nullptr;
};

// The end of a plan whose keys could not be read: "Brak dostępu !" naming the key
// when access to it was refused, else the box of a change that could not be made.
EditPlan UnreadPlan(const ChangeSnapshot& snapshot, std::vector<PlanQuestion> questions);

// The keys a rename of the copies `copies` to `newName` reads: the copies, then the
// key of that name beside each.
std::vector<KeyRef> WithSiblingsNamed(const std::vector<KeyRef>& copies, StringView newName);
// Where the name a node's copies are renamed to is taken already, the siblings read
// in `snapshot` after its first `copies` keys (WithSiblingsNamed).
enum class NameTaken : std::uint8_t {
    Free,
    BesideCopy,   // beside a copy of the node: the registry refuses the rename
    InOtherHive,  // only in the hive that holds no copy: Explorer would merge two keys of one name
};
NameTaken TakenName(const MenuNode& node, const PlanServices& services, const ChangeSnapshot& snapshot,
                    std::size_t copies, StringView newName);

// A node's copies as a snapshot holds them, read as Explorer merges them: a value of
// the user's copy over the machine's. `machine` and `user` may be null (no such copy,
// or one that does not exist).
class MergedState {
public:
    MergedState(const KeyState* machine, const KeyState* user);
    // The copies of `node` among `keys` (in the order of node.Copies).
    static MergedState OfCopies(const MenuNode& node, std::span<const KeyAtPath> keys);
    bool Exists() const noexcept;
    // The value named `name` (letter case ignored), or null.
    const RegValue* Value(StringView name) const;
    // Whether either copy has the subkey `name` (letter case ignored).
    bool HasSubkey(StringView name) const;

private:
    const KeySnapshot* user_ = nullptr;
    const KeySnapshot* machine_ = nullptr;
};

// "Modyfikuj" on `node` (null: none shown), whose parent in the tree is `parent`:
// an entry's text, icon and flags, a command node's line, or a shell extension's
// switch (PlanShellExtensionSwitch) once the question is answered.
EditPlan PlanModify(const MenuNode* node, const MenuNode* parent, const PlanControls& controls,
                    const PlanServices& services);
// The switch of a handler or a block, "Wyłącz to menu" as the controls hold it: a
// box left as the view showed it writes nothing; checked, a block in the machine's
// list (recorded with that list only); unchecked, the block gone from both lists
// (recorded with both).
EditPlan PlanShellExtensionSwitch(const MenuNode& node, const PlanControls& controls, const PlanServices& services,
                                  std::vector<PlanQuestion> questions = {});
// "Modyfikuj" on an item of the New menu, once `questions` are answered: the text
// into "MenuText" and the icon into "IconPath" when they changed (deleted when
// emptied), and "Wyłącz to menu" turned by renaming the key to "_ShellNew" or back in
// every copy, refused when the other name is taken in either hive.
EditPlan PlanNewItemModify(const MenuNode& node, const PlanControls& controls, const PlanServices& services,
                           std::vector<PlanQuestion> questions = {});
// "Usuń !" on `node` (the lock already open).
EditPlan PlanDelete(const MenuNode* node, const PlanServices& services);
// The node "Dodaj" is asked with while node `selected` of `nodes` is shown (NoNode:
// none): that node; in a whole menu (View::array), when it neither takes a new entry
// below it nor refuses one, its key's group, whose shell key the new entry goes into.
const MenuNode* AddedInto(std::span<const MenuNode> nodes, std::size_t selected);
// "Dodaj" in view `view` (a file type's for `fileType`) with `selected` shown.
EditPlan PlanAdd(const MenuNode* selected, std::int32_t view, StringView fileType, const PlanControls& controls,
                 const PlanServices& services);
// "Dodaj" in the New menu's view: the extension controls.name (its dot added when
// typed without) gets a ShellNew key that makes an empty file, in the machine's
// classes or, with controls.forMe, the user's; refused for an extension whose default
// value names no program id of the classes.
EditPlan PlanNewItemAdd(const PlanControls& controls, const PlanServices& services);
// "Zmień nazwę" on `node` to controls.name. Its plan's record is a Rename; a name
// the registry turns down when the journal runs it is told by RenameRefusedBox.
EditPlan PlanRename(const MenuNode* node, const PlanControls& controls, const PlanServices& services);
// The box of a rename that the registry turned down (a name taken or not allowed),
// with the key as it was; nothing when `result` is no such refusal.
std::optional<BoxText> RenameRefusedBox(const ChangeResult& result);
