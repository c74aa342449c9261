/*
 * Keeps a registry in memory: a tree of shared key nodes for each hive, a table of open handles
 * and a list of denial rules. Value and listing calls go through Lookup, which checks the rights
 * stored when the handle was opened; calls that take a parent and a path walk the tree instead.
 * The rules are consulted when a key is opened, deleted or renamed, so a handle opened earlier
 * keeps its rights. Each change to the tree asks FailsNow after its checks and before it touches
 * anything, so a forced failure leaves the data as it was.
 */
#include "platform/registry/MemoryStore.h"

#include <algorithm>
#include <utility>

// A node is owned by its parent's list and by every open handle on it, so a deleted key lives on
// until its last handle closes. The parent pointer is plain, which avoids an ownership cycle; it
// stays valid because a key with subkeys cannot be deleted.
struct MemoryStore::Key {
    String name;
    Key* parent = nullptr;  // null for the root and for a deleted key
    // Needed beside the null parent, which a hive's root has too.
    bool deleted = false;
    std::vector<std::shared_ptr<Key>> subkeys;  // in CompareNames order
    std::vector<Value> values;                  // in order of creation
};

namespace {

constexpr std::uint32_t GenericRead = 0x80000000u;
constexpr std::uint32_t GenericWrite = 0x40000000u;
constexpr std::uint32_t GenericExecute = 0x20000000u;
constexpr std::uint32_t GenericAll = 0x10000000u;
constexpr std::uint32_t Wow64Flags = 0x0300u;  // KEY_WOW64_64KEY | KEY_WOW64_32KEY: no rights

// Generic rights stand for the key rights they map to; the WOW64 view flags are no rights.
std::uint32_t MapAccess(std::uint32_t access)
{
    if (access & GenericRead) access |= RegAccess::Read;
    if (access & GenericWrite) access |= RegAccess::Write;
    if (access & GenericExecute) access |= RegAccess::Execute;
    if (access & GenericAll) access |= RegAccess::AllAccess;
    // The generic bits go once they are expanded, because Lookup and the rules compare specific
    // rights bit by bit.
    return access & ~(GenericRead | GenericWrite | GenericExecute | GenericAll | Wow64Flags);
}

// Splits a folded path into its components; InvalidName when one is not a valid key name.
RegStatus SplitPath(StringView path, std::vector<String>& parts)
{
    parts.clear();
    // Folding first means no empty component turns up between separators. An empty path gives no
    // parts and Ok, which callers take as the starting key itself.
    const String normalised = NormaliseRegistryPath(path);
    std::size_t start = 0;
    while (start < normalised.size()) {
        std::size_t end = normalised.find(u'\\', start);
        if (end == String::npos) end = normalised.size();
        parts.emplace_back(normalised, start, end - start);
        if (!IsValidKeyName(parts.back())) return RegStatus::InvalidName;
        start = end + 1;
    }
    return RegStatus::Ok;
}

// Folds a name so that rule paths and key paths can be compared with plain equality.
String Folded(StringView name)
{
    String out(name);
    for (char16_t& unit : out) unit = FoldRegistryCase(unit);
    return out;
}

}  // namespace

MemoryStore::MemoryStore()
{
    // A root has no name and no parent; PlaceOf ends its climb here.
    for (auto& root : roots_) root = std::make_shared<Key>();
}

MemoryStore::~MemoryStore() = default;

// `access` must already have gone through MapAccess, since Lookup tests it as it stands.
MemoryStore::Handle MemoryStore::AddHandle(std::shared_ptr<Key> key, std::uint32_t access)
{
    const Handle handle = nextHandle_;
    nextHandle_ += 4;  // never reused: a stale handle stays invalid
    handles_.emplace(handle, OpenHandle{std::move(key), access});
    return handle;
}

// The subkey of `key` named `name` (in any case), or subkeys.end().
std::vector<std::shared_ptr<MemoryStore::Key>>::const_iterator MemoryStore::FindChild(const Key& key, StringView name)
{
    // The binary search relies on subkeys being sorted by this same comparison. It yields the
    // first name not less than `name`, so equality still has to be tested.
    const auto it = std::lower_bound(key.subkeys.begin(), key.subkeys.end(), name,
                                     [](const std::shared_ptr<Key>& k, StringView n) { return CompareRegistryNames(k->name, n) < 0; });
    return (it != key.subkeys.end() && CompareRegistryNames((*it)->name, name) == 0) ? it : key.subkeys.end();
}

RegStatus MemoryStore::Resolve(Handle handle, std::shared_ptr<Key>& key) const
{
    // Root handles are not entries of handles_. Lookup searches that table alone, so listing a
    // root or its values takes a handle from OpenKey with an empty path.
    if (IsHiveRoot(handle)) {
        key = roots_[static_cast<std::size_t>(HiveOfRoot(handle))];
        return RegStatus::Ok;
    }
    const auto it = handles_.find(handle);
    if (it == handles_.end()) return RegStatus::InvalidHandle;
    // A deleted key is still handed out; callers test `deleted` themselves, after checking names,
    // so that InvalidName wins over KeyDeleted.
    key = it->second.key;
    return RegStatus::Ok;
}

// The open handle, when it exists, names a valid item (`nameValid`), holds every right in `need` and its key still exists.
RegStatus MemoryStore::Lookup(Handle handle, std::uint32_t need, const OpenHandle*& open, bool nameValid) const
{
    // The order of the tests decides which status is given when several apply: handle, name,
    // rights, then deletion. `open` points into the table, so it must not be used after the handle
    // is closed.
    const auto it = handles_.find(handle);
    if (it == handles_.end()) return RegStatus::InvalidHandle;
    if (!nameValid) return RegStatus::InvalidName;
    if ((it->second.access & need) != need) return RegStatus::AccessDenied;
    if (it->second.key->deleted) return RegStatus::KeyDeleted;
    open = &it->second;
    return RegStatus::Ok;
}

RegStatus MemoryStore::FindKey(Handle parent, StringView path, std::shared_ptr<Key>& key) const
{
    std::shared_ptr<Key> at;
    if (const RegStatus status = Resolve(parent, at); status != RegStatus::Ok) return status;
    std::vector<String> parts;
    if (const RegStatus status = SplitPath(path, parts); status != RegStatus::Ok) return status;
    if (at->deleted) return RegStatus::KeyDeleted;
    for (const String& part : parts) {
        const auto it = FindChild(*at, part);
        if (it == at->subkeys.end()) return RegStatus::NotFound;
        at = *it;
    }
    // With an empty path this is the parent handle's own key, which is how DeleteKey and RenameKey
    // can act on it.
    key = std::move(at);
    return RegStatus::Ok;
}

bool MemoryStore::IsRoot(const Key& key) const noexcept
{
    return std::any_of(roots_.begin(), roots_.end(), [&](const auto& root) { return root.get() == &key; });
}

// The place of a key that has not been deleted.
MemoryStore::Place MemoryStore::PlaceOf(const Key& key) const
{
    Place place;
    const Key* k = &key;
    // The climb meets the deepest name first: for "A\B" it collects B, then A, and the reverse
    // below restores the order.
    for (; k->parent != nullptr; k = k->parent) place.path.push_back(Folded(k->name));
    std::reverse(place.path.begin(), place.path.end());
    for (const Hive hive : AllHives) {
        if (roots_[static_cast<std::size_t>(hive)].get() == k) place.hive = hive;
    }
    return place;
}

std::uint32_t MemoryStore::DeniedRights(const Place& place) const
{
    std::uint32_t denied = 0;
    // A rule covers its key and everything below: one for "A\B" matches "A\B\C" but not "A". The
    // size test must precede std::equal, which would otherwise read past the end of a shorter
    // place. Masks of all matching rules add up.
    for (const Rule& rule : rules_) {
        const std::vector<String>& path = rule.place.path;
        if (rule.place.hive == place.hive && path.size() <= place.path.size() &&
            std::equal(path.begin(), path.end(), place.path.begin())) {
            denied |= rule.mask;
        }
    }
    return denied;
}

std::uint32_t MemoryStore::DeniedRights(const Key& key) const
{
    return rules_.empty() ? 0 : DeniedRights(PlaceOf(key));
}

RegStatus MemoryStore::OpenKey(Handle parent, StringView path, std::uint32_t access, bool create, Handle& out)
{
    // Set first, so every refusal leaves the caller with NoKey.
    out = NoKey;
    access = MapAccess(access);
    std::shared_ptr<Key> at;
    if (const RegStatus status = Resolve(parent, at); status != RegStatus::Ok) return status;
    std::vector<String> parts;
    if (const RegStatus status = SplitPath(path, parts); status != RegStatus::Ok) return status;
    if (at->deleted) return RegStatus::KeyDeleted;

    // First find how far the path exists and check every right the open needs, so
    // that a refused open leaves nothing created behind.
    std::size_t existing = 0;
    // Counts the leading components that exist: for "A\B\C" with just A present, `existing` ends
    // as 1.
    for (const Key* walk = at.get(); existing < parts.size(); ++existing) {
        const auto it = FindChild(*walk, parts[existing]);
        if (it == walk->subkeys.end()) break;
        walk = it->get();
    }
    // Comes before the rules, so a missing key is NotFound even where access is denied.
    if (existing < parts.size() && !create) return RegStatus::NotFound;
    if (!rules_.empty()) {
        Place place = PlaceOf(*at);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // Here `place` holds the first i components, the key under which part i would be made.
            // Rules are stored as paths, so they also bind parents that do not exist yet.
            if (i >= existing && (DeniedRights(place) & RegAccess::CreateSubKey)) return RegStatus::AccessDenied;
            place.path.push_back(Folded(parts[i]));
        }
        // `place` is now the full target. One denied bit among those asked for refuses the whole
        // open; the access is not trimmed.
        if (DeniedRights(place) & access) return RegStatus::AccessDenied;
    }

    // Counts as one change, however many keys the open creates.
    if (existing < parts.size() && FailsNow()) return RegStatus::Failed;
    for (const String& part : parts) {
        auto it = FindChild(*at, part);
        if (it == at->subkeys.end()) {
            // FindChild gives end() for a missing name, not its sorted place, so the insertion
            // point is searched for separately.
            it = std::lower_bound(at->subkeys.begin(), at->subkeys.end(), part,
                                  [](const std::shared_ptr<Key>& k, const String& n) {
                                      return CompareRegistryNames(k->name, n) < 0;
                                  });
            auto key = std::make_shared<Key>();
            key->name = part;
            key->parent = at.get();
            it = at->subkeys.insert(it, std::move(key));
        }
        at = *it;
    }
    out = AddHandle(std::move(at), access);
    return RegStatus::Ok;
}

RegStatus MemoryStore::CloseKey(Handle key)
{
    // Drops the handle's share of the node, which frees a deleted key when this was the last one.
    return handles_.erase(key) == 1 ? RegStatus::Ok : RegStatus::InvalidHandle;
}

RegStatus MemoryStore::EnumKeyNames(Handle key, std::vector<String>& names)
{
    names.clear();
    const OpenHandle* open = nullptr;
    if (const RegStatus status = Lookup(key, RegAccess::EnumerateSubKeys, open); status != RegStatus::Ok) return status;
    names.reserve(open->key->subkeys.size());
    for (const auto& sub : open->key->subkeys) names.push_back(sub->name);
    return RegStatus::Ok;
}

RegStatus MemoryStore::EnumValueNames(Handle key, std::vector<String>& names)
{
    names.clear();
    const OpenHandle* open = nullptr;
    if (const RegStatus status = Lookup(key, RegAccess::QueryValue, open); status != RegStatus::Ok) return status;
    names.reserve(open->key->values.size());
    for (const Value& value : open->key->values) names.push_back(value.name);
    return RegStatus::Ok;
}

RegStatus MemoryStore::QueryValue(Handle key, StringView name, RegValue& out)
{
    out = RegValue{};
    const OpenHandle* open = nullptr;
    if (const RegStatus status = Lookup(key, RegAccess::QueryValue, open, IsValidValueName(name));
        status != RegStatus::Ok) {
        return status;
    }
    for (const Value& value : open->key->values) {
        // Values are in creation order, not sorted, so the search is linear.
        if (CompareRegistryNames(value.name, name) == 0) {
            out = value.value;
            return RegStatus::Ok;
        }
    }
    return RegStatus::NotFound;
}

RegStatus MemoryStore::SetValue(Handle key, StringView name, const RegValue& value)
{
    const OpenHandle* open = nullptr;
    if (const RegStatus status = Lookup(key, RegAccess::SetValue, open, IsValidValueName(name));
        status != RegStatus::Ok) {
        return status;
    }
    // Counted even when the data written equals what is there.
    if (FailsNow()) return RegStatus::Failed;
    auto& values = open->key->values;
    for (Value& existing : values) {
        if (CompareRegistryNames(existing.name, name) == 0) {
            existing.value = value;  // the name keeps the case it was created with
            return RegStatus::Ok;
        }
    }
    // New values go last, so deleting all values and writing them again in a given order makes
    // EnumValueNames list them in that order, as RestoreValues expects.
    values.push_back(Value{String(name), value});
    return RegStatus::Ok;
}

RegStatus MemoryStore::DeleteValue(Handle key, StringView name)
{
    const OpenHandle* open = nullptr;
    if (const RegStatus status = Lookup(key, RegAccess::SetValue, open, IsValidValueName(name));
        status != RegStatus::Ok) {
        return status;
    }
    auto& values = open->key->values;
    const auto it = std::find_if(values.begin(), values.end(),
                                 [&](const Value& v) { return CompareRegistryNames(v.name, name) == 0; });
    // Tested before FailsNow, so deleting a missing value does not count as a change.
    if (it == values.end()) return RegStatus::NotFound;
    if (FailsNow()) return RegStatus::Failed;
    values.erase(it);
    return RegStatus::Ok;
}

RegStatus MemoryStore::DeleteKey(Handle parent, StringView path)
{
    std::shared_ptr<Key> key;
    if (const RegStatus status = FindKey(parent, path, key); status != RegStatus::Ok) return status;
    // The root test also guarantees a non-null parent for the lines below.
    if (IsRoot(*key) || (DeniedRights(*key) & RegAccess::Delete)) return RegStatus::AccessDenied;
    // One key goes at a time; DeleteKeyTree therefore removes the subkeys first.
    if (!key->subkeys.empty()) return RegStatus::HasSubkeys;
    if (FailsNow()) return RegStatus::Failed;
    auto& siblings = key->parent->subkeys;
    // The local `key` keeps the node alive after its parent lets go of it.
    siblings.erase(std::find(siblings.begin(), siblings.end(), key));
    // Handles still open on the node now get KeyDeleted from Lookup.
    key->deleted = true;
    key->parent = nullptr;
    return RegStatus::Ok;
}

RegStatus MemoryStore::RenameKey(Handle parent, StringView path, StringView newName)
{
    std::shared_ptr<Key> key;
    // Resolved ahead of FindKey so that a bad handle is reported before a bad new name, and that
    // before a bad path.
    if (const RegStatus status = Resolve(parent, key); status != RegStatus::Ok) return status;
    if (!IsValidKeyName(newName)) return RegStatus::InvalidName;
    if (const RegStatus status = FindKey(parent, path, key); status != RegStatus::Ok) return status;
    if (IsRoot(*key)) return RegStatus::AccessDenied;
    // Renaming the handle's own key needs write access on that handle.
    if (!IsHiveRoot(parent) && NormaliseRegistryPath(path).empty() &&
        (handles_.at(parent).access & RegAccess::Write) != RegAccess::Write) {
        return RegStatus::AccessDenied;
    }
    if (DeniedRights(*key) & (RegAccess::SetValue | RegAccess::CreateSubKey)) return RegStatus::AccessDenied;
    auto& siblings = key->parent->subkeys;
    for (const auto& sibling : siblings) {
        // The key is among its siblings, so a change of letter case alone is refused too.
        if (CompareRegistryNames(sibling->name, newName) == 0) return RegStatus::AlreadyExists;
    }
    if (FailsNow()) return RegStatus::Failed;
    // Open handles share the node and follow the rename. Rules do not: they match by path, so the
    // key now falls under those for its new name.
    key->name = String(newName);
    // The new name may belong elsewhere, and FindChild needs the order restored.
    std::stable_sort(siblings.begin(), siblings.end(),
                     [](const std::shared_ptr<Key>& a, const std::shared_ptr<Key>& b) {
                         return CompareRegistryNames(a->name, b->name) < 0;
                     });
    return RegStatus::Ok;
}

void MemoryStore::DenyAccess(const KeyRef& key, std::uint32_t mask)
{
    Rule rule;
    rule.place.hive = key.hive;
    // An empty path leaves the rule without components, and it then covers the whole hive.
    const String normalised = NormaliseRegistryPath(key.path);
    std::size_t start = 0;
    while (start < normalised.size()) {
        std::size_t end = normalised.find(u'\\', start);
        if (end == String::npos) end = normalised.size();
        rule.place.path.push_back(Folded(StringView(normalised).substr(start, end - start)));
        start = end + 1;
    }
    // Mapped as in OpenKey, so a generic right denies the specific rights it stands for.
    rule.mask = MapAccess(mask);
    rules_.push_back(std::move(rule));
}

void MemoryStore::FailChange(std::size_t n) noexcept
{
    // Counted from now: with changes_ at 5, n = 2 makes the seventh change fail, and n = 1 the
    // next one. Zero cancels a pending failure.
    failAt_ = n == 0 ? 0 : changes_ + n;
}

bool MemoryStore::FailsNow() noexcept
{
    // Counts whether or not a failure is set, and a change made to fail is counted as well.
    ++changes_;
    if (changes_ != failAt_) return false;
    // The failure happens once; later changes go through until FailChange is called again.
    failAt_ = 0;
    return true;
}

void MemoryStore::ClearDeniedAccess() noexcept
{
    // Leaves open handles and a pending FailChange as they are.
    rules_.clear();
}
