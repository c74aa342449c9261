#include "platform/registry/KeySnapshot.h"

#include <algorithm>

namespace {

// Rights to read a key whole: its values and its subkeys.
constexpr std::uint32_t ReadWhole = RegAccess::Read;

// The key `name` below the folded `key`.
KeyRef Child(const KeyRef& key, StringView name)
{
    KeyRef child = key;
    if (!child.path.empty()) child.path += u'\\';
    child.path += name;
    return child;
}

RegStatus ReadValues(RegistryStore& store, RegistryStore::Handle key, std::vector<KeySnapshot::NamedValue>& out)
{
    out.clear();
    std::vector<String> names;
    if (const RegStatus s = store.EnumValueNames(key, names); s != RegStatus::Ok) return s;
    out.reserve(names.size());
    for (String& name : names) {
        RegValue value;
        if (const RegStatus s = store.QueryValue(key, name, value); s != RegStatus::Ok) return s;
        out.push_back({std::move(name), std::move(value)});
    }
    return RegStatus::Ok;
}

// Reads `at` whole into `out`; on failure `failedAt` names the key that could not
// be read.
RegStatus ReadKey(RegistryStore& store, const KeyRef& at, KeySnapshot& out, KeyRef& failedAt)
{
    const auto failed = [&](RegStatus s) {
        failedAt = at;
        return s;
    };
    const ScopedKey key(store, at, ReadWhole, false);
    if (key.Status() != RegStatus::Ok) return failed(key.Status());
    if (const RegStatus s = ReadValues(store, key, out.values); s != RegStatus::Ok) return failed(s);
    std::vector<String> names;
    if (const RegStatus s = store.EnumKeyNames(key, names); s != RegStatus::Ok) return failed(s);
    out.subkeys.resize(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        out.subkeys[i].name = names[i];
        if (const RegStatus s = ReadKey(store, Child(at, names[i]), out.subkeys[i], failedAt); s != RegStatus::Ok) {
            return s;
        }
    }
    return RegStatus::Ok;
}

bool SameNamesInOrder(const std::vector<KeySnapshot::NamedValue>& a, const std::vector<KeySnapshot::NamedValue>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.name == y.name; });
}

// Makes the values of `at` those of `wanted`, in its order. `current` holds what the
// key holds now; nothing is written when it is the same.
RegStatus RestoreValues(RegistryStore& store, const KeyRef& at, const std::vector<KeySnapshot::NamedValue>& current,
                        const std::vector<KeySnapshot::NamedValue>& wanted)
{
    if (current == wanted) return RegStatus::Ok;
    const ScopedKey key(store, at, RegAccess::QueryValue | RegAccess::SetValue, false);
    if (key.Status() != RegStatus::Ok) return key.Status();
    if (SameNamesInOrder(current, wanted)) {
        // Only data differs: a value written in place keeps its place in the list.
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            if (current[i].value == wanted[i].value) continue;
            if (const RegStatus s = store.SetValue(key, wanted[i].name, wanted[i].value); s != RegStatus::Ok) return s;
        }
        return RegStatus::Ok;
    }
    for (const auto& value : current) {
        if (const RegStatus s = store.DeleteValue(key, value.name); s != RegStatus::Ok && s != RegStatus::NotFound) {
            return s;
        }
    }
    for (const auto& value : wanted) {
        if (const RegStatus s = store.SetValue(key, value.name, value.value); s != RegStatus::Ok) return s;
    }
    return RegStatus::Ok;
}

// Each step asks only for the rights it needs, so that a key that refuses writing
// is still put back where nothing of it has to be written.
RegStatus RestoreKey(RegistryStore& store, const KeyRef& at, const KeySnapshot& wanted)
{
    std::vector<KeySnapshot::NamedValue> values;
    std::vector<String> current;
    {
        const ScopedKey key(store, at, ReadWhole, false);
        if (key.Status() == RegStatus::NotFound) {
            // Made anew: it holds nothing yet.
            const ScopedKey made(store, at, RegAccess::QueryValue, true);
            if (made.Status() != RegStatus::Ok) return made.Status();
        } else {
            if (key.Status() != RegStatus::Ok) return key.Status();
            if (const RegStatus s = ReadValues(store, key, values); s != RegStatus::Ok) return s;
            if (const RegStatus s = store.EnumKeyNames(key, current); s != RegStatus::Ok) return s;
        }
    }
    if (const RegStatus s = RestoreValues(store, at, values, wanted.values); s != RegStatus::Ok) return s;
    for (const String& name : current) {
        const bool kept = std::any_of(wanted.subkeys.begin(), wanted.subkeys.end(),
                                      [&](const KeySnapshot& sub) { return SameRegistryName(sub.name, name); });
        if (kept) continue;
        if (const RegStatus s = DeleteKeyTree(store, Child(at, name)); s != RegStatus::Ok) return s;
    }
    for (const KeySnapshot& sub : wanted.subkeys) {
        if (const RegStatus s = RestoreKey(store, Child(at, sub.name), sub); s != RegStatus::Ok) return s;
    }
    return RegStatus::Ok;
}

// Every name in the snapshot is one the registry can hold, so that a restore cannot
// be led to another key than the one it names (an empty subkey name would name the
// key itself).
bool ValidNames(const KeySnapshot& snapshot)
{
    const bool valuesValid = std::all_of(snapshot.values.begin(), snapshot.values.end(),
                                         [](const KeySnapshot::NamedValue& v) { return IsValidValueName(v.name); });
    return valuesValid && std::all_of(snapshot.subkeys.begin(), snapshot.subkeys.end(), [](const KeySnapshot& sub) {
               return IsValidKeyName(sub.name) && ValidNames(sub);
           });
}

}  // namespace

KeyRef ListedSpelling(RegistryStore& store, const KeyRef& key)
{
    KeyRef folded = key.Folded();
    if (folded.path.empty()) return folded;  // the hive itself
    const std::size_t cut = folded.path.rfind(u'\\');
    const std::size_t start = cut == String::npos ? 0 : cut + 1;
    const KeyRef parent{folded.hive, cut == String::npos ? String() : folded.path.substr(0, cut)};
    const ScopedKey opened(store, parent, RegAccess::EnumerateSubKeys, false);
    std::vector<String> names;
    if (opened.Status() != RegStatus::Ok || store.EnumKeyNames(opened, names) != RegStatus::Ok) return folded;
    const StringView name = StringView(folded.path).substr(start);
    const auto listed =
        std::find_if(names.begin(), names.end(), [&](const String& each) { return SameRegistryName(each, name); });
    if (listed != names.end()) folded.path.replace(start, String::npos, *listed);
    return folded;
}

RegStatus ReadKeyState(RegistryStore& store, const KeyRef& key, KeyState& out, KeyRef* unreadable)
{
    out.reset();
    const KeyRef folded = key.Folded();
    KeySnapshot snapshot;
    snapshot.name = KeyName(folded);
    KeyRef failedAt = folded;
    const RegStatus status = ReadKey(store, folded, snapshot, failedAt);
    if (unreadable) *unreadable = failedAt;
    if (status == RegStatus::NotFound) {
        // Missing as a whole, or a key below it vanished while it was read: only the
        // first is an answer.
        const ScopedKey opened(store, folded, RegAccess::QueryValue, false);
        return opened.Status() == RegStatus::NotFound ? RegStatus::Ok : status;
    }
    if (status == RegStatus::Ok) out = std::move(snapshot);
    return status;
}

RegStatus RestoreKeyState(RegistryStore& store, const KeyRef& key, const KeyState& state)
{
    const KeyRef folded = key.Folded();
    if (folded.path.empty()) return RegStatus::AccessDenied;  // the hive itself
    if (!state) return DeleteKeyTree(store, folded);
    if (!ValidNames(*state)) return RegStatus::InvalidName;
    return RestoreKey(store, folded, *state);
}

RegStatus DeleteKeyTree(RegistryStore& store, const KeyRef& key)
{
    const KeyRef folded = key.Folded();
    if (folded.path.empty()) return RegStatus::AccessDenied;  // the hive itself, with every key in it
    std::vector<String> names;
    {
        const ScopedKey opened(store, folded, RegAccess::EnumerateSubKeys, false);
        if (opened.Status() == RegStatus::NotFound) return RegStatus::Ok;
        if (opened.Status() != RegStatus::Ok) return opened.Status();
        if (const RegStatus s = store.EnumKeyNames(opened, names); s != RegStatus::Ok) return s;
    }
    for (const String& name : names) {
        if (const RegStatus s = DeleteKeyTree(store, Child(folded, name)); s != RegStatus::Ok) return s;
    }
    const RegStatus deleted = store.DeleteKey(RegistryStore::HiveRoot(folded.hive), folded.path);
    return deleted == RegStatus::NotFound ? RegStatus::Ok : deleted;
}

RegStatus RenameKeyByCopy(RegistryStore& store, const KeyRef& key, StringView newName)
{
    const KeyRef folded = key.Folded();
    if (!IsValidKeyName(newName) || !IsValidKeyPath(folded.path)) return RegStatus::InvalidName;
    if (folded.path.empty()) return RegStatus::AccessDenied;  // the hive itself
    const KeyRef target = SiblingKey(folded, newName);

    {
        // The rights come first, as with the registry's own rename.
        const ScopedKey opened(store, folded, RegAccess::Write, false);
        if (opened.Status() != RegStatus::Ok) return opened.Status();
    }
    if (SameRegistryName(KeyName(folded), newName)) return RegStatus::AlreadyExists;
    {
        // A key that refuses to be read is there all the same.
        const ScopedKey taken(store, target, RegAccess::QueryValue, false);
        if (taken.Status() == RegStatus::Ok || taken.Status() == RegStatus::AccessDenied) {
            return RegStatus::AlreadyExists;
        }
        if (taken.Status() != RegStatus::NotFound) return taken.Status();
    }

    KeyState snapshot;
    if (const RegStatus s = ReadKeyState(store, folded, snapshot); s != RegStatus::Ok) return s;
    if (!snapshot) return RegStatus::NotFound;
    if (const RegStatus s = RestoreKeyState(store, target, snapshot); s != RegStatus::Ok) {
        static_cast<void>(DeleteKeyTree(store, target));
        return s;
    }
    if (const RegStatus s = DeleteKeyTree(store, folded); s != RegStatus::Ok) {
        // Part of the old key may be gone already: put it back whole, then drop the copy.
        static_cast<void>(RestoreKeyState(store, folded, snapshot));
        static_cast<void>(DeleteKeyTree(store, target));
        return s;
    }
    return RegStatus::Ok;
}
