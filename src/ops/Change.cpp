#include "ops/Change.h"

#include "platform/registry/RegKey.h"

namespace {

// The state of each of `keys` now, in `now`; Ok when all could be read, else the
// failure, with the key that could not be read in `unreadable` when given.
RegStatus ReadStates(RegistryStore& store, const std::vector<KeyAtPath>& keys, std::vector<KeyAtPath>& now,
                     KeyRef* unreadable = nullptr)
{
    now.clear();
    for (const KeyAtPath& key : keys) {
        KeyAtPath& read = now.emplace_back();
        read.key = key.key;
        if (const RegStatus s = ReadKeyState(store, key.key, read.state, unreadable); s != RegStatus::Ok) return s;
    }
    return RegStatus::Ok;
}

// Gives every key its state; true when all went through. Goes on past a failure, so
// that as much as possible is put back.
bool RestoreStates(RegistryStore& store, const std::vector<KeyAtPath>& keys)
{
    bool restored = true;
    for (const KeyAtPath& key : keys) {
        if (RestoreKeyState(store, key.key, key.state) != RegStatus::Ok) restored = false;
    }
    return restored;
}

// The result of a change that `failure` ended: every key is given its state of
// `before` again, and the result tells whether anything had been changed by then.
ChangeResult Failure(RegistryStore& store, RegStatus failure, const std::vector<KeyAtPath>& before)
{
    std::vector<KeyAtPath> now;
    const bool touched = ReadStates(store, before, now) != RegStatus::Ok || now != before;
    return {ChangeResult::Kind::Failed, failure, RestoreStates(store, before), touched};
}

ChangeResult BackupFailure(BackupResult backup)
{
    return {ChangeResult::Kind::BackupFailed, RegStatus::Ok, true, false, std::move(backup)};
}

// True when a key to be given a state lies below a key that is missing now.
bool ParentGone(RegistryStore& store, const std::vector<KeyAtPath>& keys)
{
    for (const KeyAtPath& key : keys) {
        const std::size_t cut = key.key.path.rfind(u'\\');
        if (!key.state || cut == String::npos) continue;
        // A key that refuses to be read is there all the same.
        const ScopedKey parent(store, KeyRef{key.key.hive, key.key.path.substr(0, cut)}, RegAccess::QueryValue, false);
        if (parent.Status() == RegStatus::NotFound) return true;
    }
    return false;
}

// The name a backup of the change gives its file: the entry's, or the imported file's.
String BackupNameOf(const ChangeRecord& record)
{
    return record.kind == ChangeKind::Import ? record.newName : BackupEntryName(record.key.path);
}

// Deletes every value of each of `keys` (a key that is missing holds none).
RegStatus DiscardValues(RegistryStore& store, const std::vector<KeyRef>& keys)
{
    for (const KeyRef& key : keys) {
        RegKey opened;
        const RegStatus s = RegKey::Open(store, key, RegAccess::QueryValue | RegAccess::SetValue, opened);
        if (s == RegStatus::NotFound) continue;
        if (s != RegStatus::Ok) return s;
        std::vector<String> names;
        if (const RegStatus listed = opened.ValueNames(names); listed != RegStatus::Ok) return listed;
        for (const String& name : names) {
            if (const RegStatus deleted = opened.Delete(name); deleted != RegStatus::Ok) return deleted;
        }
    }
    return RegStatus::Ok;
}

bool ChangesOnlyLetterCase(const ChangeRecord& record)
{
    return record.kind == ChangeKind::Rename && SameRegistryName(KeyName(record.key), record.newName);
}

}  // namespace

String ChangeDescription(const ChangeRecord& record)
{
    const String key = RegistryEditorPath(record.key);
    switch (record.kind) {
    case ChangeKind::Modify: return u"Modyfikacja: " + key;
    case ChangeKind::Delete: return u"Usunięcie: " + key;
    case ChangeKind::Add: return u"Dodanie: " + key;
    case ChangeKind::Rename: return u"Zmiana nazwy: " + key + u" na " + record.newName;
    case ChangeKind::Block: return u"Wyłączenie rozszerzenia: " + KeyName(record.key);
    case ChangeKind::Unblock: return u"Włączenie rozszerzenia: " + KeyName(record.key);
    case ChangeKind::Import: return u"Import: " + record.newName;
    case ChangeKind::PackagedBlock: return u"Wyłączenie polecenia aplikacji: " + record.newName;
    case ChangeKind::PackagedUnblock: return u"Włączenie polecenia aplikacji: " + record.newName;
    case ChangeKind::NewItemOff: return u"Wyłączenie pozycji menu Nowy: " + record.subject;
    case ChangeKind::NewItemOn: return u"Włączenie pozycji menu Nowy: " + record.subject;
    }
    return key;
}

ChangeSnapshot ReadChangeKeys(RegistryStore& store, const std::vector<KeyRef>& keys)
{
    std::vector<KeyAtPath> wanted;
    wanted.reserve(keys.size());
    for (const KeyRef& key : keys) wanted.push_back({ListedSpelling(store, key), std::nullopt});
    ChangeSnapshot snapshot;
    snapshot.status = ReadStates(store, wanted, snapshot.keys, &snapshot.unreadable);
    if (!snapshot.Read()) snapshot.keys.clear();
    return snapshot;
}

ChangeResult UnreadResult(const ChangeSnapshot& snapshot)
{
    ChangeResult result{ChangeResult::Kind::Failed, snapshot.status, true};
    if (snapshot.status == RegStatus::AccessDenied) {
        result.kind = ChangeResult::Kind::Unreadable;
        result.unreadable = snapshot.unreadable;
    }
    return result;
}

ChangeJournal::ChangeJournal(RegistryStore& store, ShellService& shell, const BackupServices& backup)
    : store_(store), shell_(shell), backup_(backup)
{
}

ChangeResult ChangeJournal::Run(ChangeRecord record, const std::vector<KeyRef>& keys,
                                std::optional<BackupOperation> backup, const ChangeWork& work)
{
    ChangeSnapshot snapshot = ReadChangeKeys(store_, keys);
    if (!snapshot.Read()) return UnreadResult(snapshot);
    record.keys = std::move(snapshot.keys);
    return Run(std::move(record), backup, work);
}

ChangeResult ChangeJournal::Run(ChangeRecord record, std::optional<BackupOperation> backup, const ChangeWork& work)
{
    if (backup) {
        BackupResult written = BackUpStates(backup_, record.keys, *backup, BackupNameOf(record));
        if (!written) return BackupFailure(std::move(written));
    }

    RegStatus worked = work(store_);
    if (worked == RegStatus::Ok) worked = DiscardValues(store_, record.discarded);
    if (const RegStatus s = worked; s != RegStatus::Ok) {
        const ChangeResult failed = Failure(store_, s, record.keys);
        if (!failed.restored) {
            // Part of it stays in the registry: it can still be undone once the keys
            // let themselves be written again.
            records_.push_back(std::move(record));
            shell_.AnnounceAssociationsChanged();
        }
        return failed;
    }

    // (A key that only changed the case of its name reads as it did.)
    std::vector<KeyAtPath> after;
    if (!ChangesOnlyLetterCase(record) && ReadStates(store_, record.keys, after) == RegStatus::Ok &&
        after == record.keys) {
        return {ChangeResult::Kind::Unchanged, RegStatus::Ok, true};
    }
    records_.push_back(std::move(record));
    shell_.AnnounceAssociationsChanged();
    return {ChangeResult::Kind::Changed, RegStatus::Ok, true};
}

ChangeResult ChangeJournal::UndoLast()
{
    if (records_.empty()) return {ChangeResult::Kind::Unchanged, RegStatus::Ok, true};
    const ChangeRecord& record = records_.back();
    if (ParentGone(store_, record.keys)) return {ChangeResult::Kind::ParentGone, RegStatus::Ok, true};

    ChangeSnapshot now;
    now.status = ReadStates(store_, record.keys, now.keys, &now.unreadable);
    if (!now.Read()) return UnreadResult(now);
    if (BackupResult written = BackUpStates(backup_, now.keys, BackupOperation::Undo, BackupNameOf(record));
        !written) {
        return BackupFailure(std::move(written));
    }

    RegStatus status = RegStatus::Ok;
    for (const KeyAtPath& key : record.keys) {
        status = RestoreKeyState(store_, key.key, key.state);
        if (status != RegStatus::Ok) break;
    }
    if (status == RegStatus::Ok) status = DiscardValues(store_, record.discarded);
    if (status == RegStatus::Ok && ChangesOnlyLetterCase(record)) {
        // The key kept its place; only its name goes back to the old spelling.
        const KeyRef renamed = SiblingKey(record.key, record.newName);
        status = store_.RenameKey(RegistryStore::HiveRoot(renamed.hive), renamed.path, KeyName(record.key));
    }
    if (status != RegStatus::Ok) return Failure(store_, status, now.keys);
    records_.pop_back();
    shell_.AnnounceAssociationsChanged();
    return {ChangeResult::Kind::Changed, RegStatus::Ok, true};
}
