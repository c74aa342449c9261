#include "ops/Change.h"

#include "platform/forms/Exception.h"
#include "platform/system/System.h"
#include "registry/RegFile.h"

namespace {

// The state of each of `keys` now, in `now`; Ok when all could be read.
RegStatus ReadStates(RegistryStore& store, const std::vector<KeyAtPath>& keys, std::vector<KeyAtPath>& now)
{
    now.clear();
    for (const KeyAtPath& key : keys) {
        KeyAtPath& read = now.emplace_back();
        read.path = key.path;
        if (const RegStatus s = ReadKeyState(store, key.path, read.state); s != RegStatus::Ok) return s;
    }
    return RegStatus::Ok;
}

// Gives every key its state; true when all went through. Goes on past a failure, so
// that as much as possible is put back.
bool RestoreStates(RegistryStore& store, const std::vector<KeyAtPath>& keys)
{
    bool restored = true;
    for (const KeyAtPath& key : keys) {
        if (RestoreKeyState(store, key.path, key.state) != RegStatus::Ok) restored = false;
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

// Runs `work` with the accessor; an accessor Exception counts as a failure. The
// accessor's current key is closed afterwards, whatever happened.
RegStatus RunWork(TRegistry& registry, const ChangeWork& work)
{
    RegStatus status = RegStatus::Failed;
    try {
        status = work(registry);
    } catch (const Exception&) {
        status = RegStatus::Failed;
    }
    registry.CloseKey();
    return status;
}

// The part of `path` after its last separator.
StringView KeyName(StringView path)
{
    const std::size_t cut = path.rfind(u'\\');
    return cut == StringView::npos ? path : path.substr(cut + 1);
}

// True when a key to be given a state lies below a key that is missing now.
bool ParentGone(RegistryStore& store, const std::vector<KeyAtPath>& keys)
{
    for (const KeyAtPath& key : keys) {
        const std::size_t cut = key.path.rfind(u'\\');
        if (!key.state || cut == String::npos) continue;
        // A key that refuses to be read is there all the same.
        const ScopedKey parent(store, RegistryStore::NoKey, key.path.substr(0, cut), RegAccess::QueryValue, false);
        if (parent.Status() == RegStatus::NotFound) return true;
    }
    return false;
}

bool ChangesOnlyLetterCase(const ChangeRecord& record)
{
    return record.kind == ChangeKind::Rename &&
           SameRegistryName(KeyName(NormaliseRegistryPath(record.nodePath)), record.newName);
}

}  // namespace

String RegistryEditorPath(StringView nodePath)
{
    String path(RegFileHive);
    const String folded = NormaliseRegistryPath(nodePath);
    if (!folded.empty()) path += u"\\" + folded;
    return path;
}

String ChangeDescription(const ChangeRecord& record)
{
    const String key = RegistryEditorPath(record.nodePath);
    switch (record.kind) {
    case ChangeKind::Modify: return u"Modyfikacja: " + key;
    case ChangeKind::Delete: return u"Usunięcie: " + key;
    case ChangeKind::Add: return u"Dodanie: " + key;
    case ChangeKind::Rename: return u"Zmiana nazwy: " + key + u" na " + record.newName;
    }
    return key;
}

ChangeResult ChangeJournal::Run(TRegistry& registry, ChangeRecord record, const std::vector<String>& paths,
                                std::optional<BackupOperation> backup, const ChangeWork& work)
{
    RegistryStore& store = registry.Store();
    std::vector<KeyAtPath> wanted;
    for (const String& path : paths) wanted.push_back({NormaliseRegistryPath(path), std::nullopt});
    if (const RegStatus s = ReadStates(store, wanted, record.keys); s != RegStatus::Ok) {
        return {ChangeResult::Kind::Failed, s, true};
    }
    if (backup && !BackUpStates(record.keys, *backup, BackupEntryName(record.nodePath))) {
        return {ChangeResult::Kind::BackupFailed, RegStatus::Ok, true};
    }

    if (const RegStatus s = RunWork(registry, work); s != RegStatus::Ok) {
        const ChangeResult failed = Failure(store, s, record.keys);
        if (!failed.restored) {
            // Part of it stays in the registry: it can still be undone once the keys
            // let themselves be written again.
            records_.push_back(std::move(record));
            Services().shell->AnnounceAssociationsChanged();
        }
        return failed;
    }

    // (A key that only changed the case of its name reads as it did.)
    std::vector<KeyAtPath> after;
    if (!ChangesOnlyLetterCase(record) && ReadStates(store, record.keys, after) == RegStatus::Ok &&
        after == record.keys) {
        return {ChangeResult::Kind::Unchanged, RegStatus::Ok, true};
    }
    records_.push_back(std::move(record));
    Services().shell->AnnounceAssociationsChanged();
    return {ChangeResult::Kind::Changed, RegStatus::Ok, true};
}

ChangeResult ChangeJournal::UndoLast(TRegistry& registry)
{
    if (records_.empty()) return {ChangeResult::Kind::Unchanged, RegStatus::Ok, true};
    const ChangeRecord& record = records_.back();
    RegistryStore& store = registry.Store();
    if (ParentGone(store, record.keys)) return {ChangeResult::Kind::ParentGone, RegStatus::Ok, true};

    std::vector<KeyAtPath> now;
    if (const RegStatus s = ReadStates(store, record.keys, now); s != RegStatus::Ok) {
        return {ChangeResult::Kind::Failed, s, true};
    }
    if (!BackUpStates(now, BackupOperation::Undo, BackupEntryName(record.nodePath))) {
        return {ChangeResult::Kind::BackupFailed, RegStatus::Ok, true};
    }

    const ChangeWork putBack = [&](TRegistry&) -> RegStatus {
        for (const KeyAtPath& key : record.keys) {
            if (const RegStatus s = RestoreKeyState(store, key.path, key.state); s != RegStatus::Ok) return s;
        }
        if (ChangesOnlyLetterCase(record)) {
            // The key kept its place; only its name goes back to the old spelling.
            const String folded = NormaliseRegistryPath(record.nodePath);
            const String renamed = folded.substr(0, folded.size() - KeyName(folded).size()) + record.newName;
            return store.RenameKey(RegistryStore::NoKey, renamed, KeyName(folded));
        }
        return RegStatus::Ok;
    };
    if (const RegStatus s = RunWork(registry, putBack); s != RegStatus::Ok) {
        return Failure(store, s, now);
    }
    records_.pop_back();
    Services().shell->AnnounceAssociationsChanged();
    return {ChangeResult::Kind::Changed, RegStatus::Ok, true};
}
