/*
 * Turns live registry keys into lists of key states that a .reg file for another machine can name.
 * One path reads the copies of menu nodes as they are now; the other merges the journal's records
 * into the state before the session and compares that with a fresh read. Keys are renamed by
 * PortableKey as they enter the result, because reading the store needs the real key. Both paths
 * collect into a local list and move it to the caller's at the end, so a failed read leaves `out`
 * as it was.
 */
#include "ops/RegExport.h"

#include <algorithm>

#include "menu/NodeKinds.h"
#include "menu/Views.h"
#include "platform/registry/RegistryNames.h"

namespace {

using Components = std::vector<String>;

Components Split(StringView path)
{
    Components parts;
    const String folded = NormaliseRegistryPath(path);
    std::size_t start = 0;
    while (start < folded.size()) {
        // The last component has no separator after it, so the end of the path is its cut; the
        // next start then lies past the end and stops the loop.
        std::size_t cut = folded.find(u'\\', start);
        if (cut == String::npos) cut = folded.size();
        parts.push_back(folded.substr(start, cut - start));
        start = cut + 1;
    }
    return parts;
}

// The components of `key` below `base`, when it is `base` or lies below it.
std::optional<Components> Below(const KeyRef& key, const KeyRef& base)
{
    if (key.hive != base.hive) return std::nullopt;
    const Components keyParts = Split(key.path);
    const Components baseParts = Split(base.path);
    // The loop below indexes `keyParts` up to the base's length, so a shorter path has to leave
    // here.
    if (keyParts.size() < baseParts.size()) return std::nullopt;
    for (std::size_t i = 0; i < baseParts.size(); ++i) {
        if (!SameRegistryName(keyParts[i], baseParts[i])) return std::nullopt;
    }
    // The base itself gives an empty list, which is still a match. Comparing whole components
    // keeps `Software\ClassesX` from counting as below `Software\Classes`.
    return Components(keyParts.begin() + static_cast<std::ptrdiff_t>(baseParts.size()), keyParts.end());
}

String Joined(const Components& parts)
{
    String path;
    for (const String& part : parts) {
        if (!path.empty()) path += u'\\';
        path += part;
    }
    return path;
}

// Makes the part of `top` at `relative` hold `state` (a key missing on the way is
// made empty, so that the older state has a place).
void Graft(KeySnapshot& top, const Components& relative, std::size_t from, const KeyState& state)
{
    // `from` is the depth reached in `relative`, which must not be empty.
    const String& name = relative[from];
    auto found = std::find_if(top.subkeys.begin(), top.subkeys.end(),
                              [&](const KeySnapshot& subkey) { return SameRegistryName(subkey.name, name); });
    if (from + 1 == relative.size()) {
        // No state means the key did not exist then, so a subkey that the newer snapshot holds is
        // taken out.
        if (!state) {
            if (found != top.subkeys.end()) top.subkeys.erase(found);
        } else if (found != top.subkeys.end()) {
            *found = *state;
            found->name = name;
        } else {
            top.subkeys.push_back(*state);
            top.subkeys.back().name = name;
        }
        return;
    }
    if (!state && found == top.subkeys.end()) return;
    if (found == top.subkeys.end()) {
        top.subkeys.push_back(KeySnapshot{name, {}, {}});
        // push_back may move the elements, so the iterator is taken anew.
        found = top.subkeys.end() - 1;
    }
    Graft(*found, relative, from + 1, state);
}

}  // namespace

KeyRef PortableKey(const KeyRef& key, const ClassesRoots& classes, const BlockedLists& blocked)
{
    if (const std::optional<Components> rest = Below(key, classes.user)) {
        return ClassesRoots{}.user.Child(Joined(*rest)).Folded();
    }
    if (const std::optional<Components> rest = Below(key, blocked.user)) {
        return BlockedLists{}.user.Child(Joined(*rest)).Folded();
    }
    return key;
}

String ExportFileName(const MenuNode* node, const View& view, StringView parameter)
{
    String name;
    if (node != nullptr) {
        name = node->name;
    } else {
        name = view.title.Of(parameter);
        constexpr StringView ellipsis = u" ....";
        if (name.ends_with(ellipsis)) name.resize(name.size() - ellipsis.size());
    }
    constexpr StringView forbidden = u"\\/:*?\"<>|";
    // A key's name may hold characters that Windows forbids in file names: `a/b` is offered as
    // `a_b.reg`.
    for (char16_t& unit : name) {
        if (forbidden.find(unit) != StringView::npos) unit = u'_';
    }
    return name + u".reg";
}

RegStatus ReadExportKeys(RegistryStore& store, const ClassesRoots& classes, const BlockedLists& blocked,
                         const std::vector<const MenuNode*>& nodes, std::vector<KeyAtPath>& out, KeyRef& unreadable)
{
    std::vector<KeyAtPath> keys;
    for (const MenuNode* node : nodes) {
        if (RowOf(*node).blockValue) continue;
        for (const KeyRef& copy : node->Copies(classes)) {
            KeyState state;
            if (const RegStatus s = ReadKeyState(store, copy, state, &unreadable); s != RegStatus::Ok) return s;
            // A copy that does not exist reads as Ok with an empty state and is skipped.
            if (state) keys.push_back({PortableKey(copy, classes, blocked), std::move(state)});
        }
    }
    out = std::move(keys);
    return RegStatus::Ok;
}

RegStatus ReadSessionChanges(RegistryStore& store, const ClassesRoots& classes, const BlockedLists& blocked,
                             const std::vector<ChangeRecord>& records, std::vector<KeyChange>& out,
                             KeyRef& unreadable)
{
    // The states before: each part from the oldest record that holds it.
    std::vector<KeyAtPath> tops;
    for (const ChangeRecord& record : records) {
        for (const KeyAtPath& key : record.keys) {
            const bool covered = std::any_of(tops.begin(), tops.end(),
                                             [&](const KeyAtPath& top) { return Below(key.key, top.key).has_value(); });
            // An older record already tells this key's state, by itself or within a key above it;
            // the newer state includes this session's changes.
            if (covered) continue;
            KeyAtPath merged = key;
            // The predicate merges as well as selects. If record 1 holds `A\B` and record 2 holds
            // `A`, the older `B` is grafted into `A` and the top `A\B` is dropped.
            std::erase_if(tops, [&](const KeyAtPath& older) {
                const std::optional<Components> relative = Below(older.key, key.key);
                if (!relative) return false;
                if (!merged.state) {
                    if (!older.state) return true;
                    merged.state = KeySnapshot{KeyName(key.key), {}, {}};
                }
                // `relative` has at least one component here: an older top equal to this key would
                // have covered it above.
                Graft(*merged.state, *relative, 0, older.state);
                return true;
            });
            tops.push_back(std::move(merged));
        }
    }
    std::vector<KeyChange> changes;
    for (KeyAtPath& top : tops) {
        KeyState now;
        if (const RegStatus s = ReadKeyState(store, top.key, now, &unreadable); s != RegStatus::Ok) return s;
        // A key changed and later put back compares equal, so it adds nothing to the file.
        if (now == top.state) continue;
        changes.push_back({PortableKey(top.key, classes, blocked), std::move(top.state), std::move(now)});
    }
    out = std::move(changes);
    return RegStatus::Ok;
}
