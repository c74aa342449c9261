#pragma once
// One change of the registry made by an editing operation, kept as a database keeps
// an entry of its journal: the keys the change touches, each with everything it held
// before (every value's name, type and bytes, every subkey). Three things are made of
// that record: the .reg backup written before the first write, the rollback that puts
// the keys back when a write fails part-way, and the undo that puts them back later.
//
// An operation reads the keys it touches once (ReadChangeKeys), plans its writes from
// what they hold, and hands the writing itself to ChangeJournal::Run over that same
// snapshot: the one place where a failed write is turned into a rollback. The
// journal returns what happened; the form shows the box.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ops/Backup.h"
#include "platform/registry/KeySnapshot.h"
#include "platform/system/System.h"

// Block and Unblock: a shell extension switched off or on (its CLSID's value in the
// Blocked lists); PackagedBlock and PackagedUnblock the same for a packaged app's
// command; Import: a .reg file applied. NewItemOff and NewItemOn: an item of the New
// menu switched off or on (its key renamed).
enum class ChangeKind : std::uint8_t {
    Modify, Delete, Add, Rename, Block, Unblock, PackagedBlock, PackagedUnblock, Import, NewItemOff, NewItemOn
};

struct ChangeRecord {
    ChangeKind kind = ChangeKind::Modify;
    // The key the user acted on (letter case of the tree); for Add the new entry; for
    // Block and Unblock the handler's key, or a leftover block's value as a key of
    // the machine's list.
    KeyRef key;
    // Rename: the key's new name; PackagedBlock and PackagedUnblock: the command's
    // name as the tree shows it; Import: the file's name, without its folder.
    String newName;
    // Every key the change may touch (folded, spelled as the registry lists it), each
    // with its state before the change (ReadChangeKeys). No key lies below another.
    std::vector<KeyAtPath> keys;
    // NewItemOff and NewItemOn: what the undo question names (the item's extension).
    String subject = {};
    // Keys that hold a cache of what the change touches (Explorer's of the New menu):
    // their values are deleted as part of the change and again when it is undone, and
    // never put back (neither by the rollback nor by the undo), so that Explorer reads
    // the keys again.
    std::vector<KeyRef> discarded = {};
};

// The keys a change may touch as they are before it: each key as the registry
// spells it, so that the backup and the undo make a key they put back under its own
// name (a key of both hives' classes has its own spelling in each), with its state.
struct ChangeSnapshot {
    RegStatus status = RegStatus::Ok;  // Ok: every key was read
    KeyRef unreadable;                 // otherwise: the key (one of them, or below one) that could not be read
    std::vector<KeyAtPath> keys;       // Ok: in the order asked for
    bool Read() const noexcept { return status == RegStatus::Ok; }
};
ChangeSnapshot ReadChangeKeys(RegistryStore& store, const std::vector<KeyRef>& keys);

// What the undo question names, the key as the registry editor shows it
// (RegistryEditorPath): "Modyfikacja: <key>", "Usunięcie: <key>", "Dodanie: <key>" or
// "Zmiana nazwy: <key> na <new name>"; a shell extension by its key's name alone:
// "Wyłączenie rozszerzenia: <name>", "Włączenie rozszerzenia: <name>"; a packaged
// app's command by its name: "Wyłączenie polecenia aplikacji: <name>", "Włączenie
// polecenia aplikacji: <name>"; a file imported by its name: "Import: <file name>"; a
// New item by its extension: "Wyłączenie pozycji menu Nowy: <ext>", "Włączenie
// pozycji menu Nowy: <ext>".
String ChangeDescription(const ChangeRecord& record);

// The writing part of an operation: it writes through the store it is given (RegKey,
// the snapshots) and returns Ok, or the status that ends it.
using ChangeWork = std::function<RegStatus(RegistryStore&)>;

struct [[nodiscard]] ChangeResult {
    enum class Kind : std::uint8_t {
        Changed,       // written whole; the registry differs from before
        Unchanged,     // went through and left every key as it was
        Failed,        // a key could not be read, or a write failed and the keys were put back
        BackupFailed,  // the backup could not be written; nothing changed
        ParentGone,    // an undo would have to make a key above its keys again; nothing changed
        Unreadable,    // a key could not be read before the change (access refused); nothing changed
    };
    Kind kind = Kind::Unchanged;
    RegStatus failure = RegStatus::Ok;  // Failed: what ended it
    bool restored = true;               // Failed: every key holds what it held before
    bool touched = false;               // Failed: something had been changed before the failure (and was put back)
    BackupResult backup = {};           // BackupFailed: the backup that could not be written
    KeyRef unreadable = {};             // Unreadable: the key that could not be read
};

// How a snapshot that could not be read ends a change: Unreadable when access to a
// key was refused, else Failed with the status; nothing was changed either way.
ChangeResult UnreadResult(const ChangeSnapshot& snapshot);

// The changes made in this run of the program, newest last, and the way each one is
// made and taken back.
class ChangeJournal {
public:
    // Works on `store`, tells `shell` when associations changed and writes its backups
    // with `backup`; each must outlive the journal.
    ChangeJournal(RegistryStore& store, ShellService& shell, const BackupServices& backup);

    // Makes one change whole or not at all, over the states its plan was made from
    // (record.keys, as ReadChangeKeys read them, with nothing written since): writes
    // the backup of those states when `backup` names an operation, runs `work`, and
    // when `work` fails puts every key back as it was. A change that left the
    // registry different is kept for undo, and the shell is told that associations
    // changed; so is a failed change that could not be put back whole.
    ChangeResult Run(ChangeRecord record, std::optional<BackupOperation> backup, const ChangeWork& work);
    // The same, reading the states of `keys` first (into record.keys).
    ChangeResult Run(ChangeRecord record, const std::vector<KeyRef>& keys, std::optional<BackupOperation> backup,
                     const ChangeWork& work);

    bool Empty() const noexcept { return records_.empty(); }
    // The newest change not yet undone; only when not Empty.
    const ChangeRecord& Last() const { return records_.back(); }
    // The changes not undone, oldest first.
    const std::vector<ChangeRecord>& Records() const noexcept { return records_; }

    // Puts the keys of the newest change back as they were before it, whole or not at
    // all, after a backup of what they hold now ("cofniecie"). What somebody else
    // wrote to those keys since is replaced. Once done, the change is forgotten: the
    // undo itself is not undone. When the parent of a key to be put back has been
    // deleted since, the undo would make it again, a key no record holds (creating a
    // key makes every missing key above it): it is refused (ParentGone) before anything
    // is written or backed up, and the change stays.
    ChangeResult UndoLast();

private:
    RegistryStore& store_;
    ShellService& shell_;
    BackupServices backup_;
    std::vector<ChangeRecord> records_;
};
