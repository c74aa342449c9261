#include "menu/MenuNode.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/registry/RegKey.h"
#include "platform/registry/RegistryNames.h"
#include "menu/MergedNames.h"
#include "menu/NewMenu.h"
#include "menu/EntryShown.h"
#include "menu/FileAssociations.h"
#include "menu/LoadReads.h"
#include "menu/NodeKey.h"
#include "menu/NodeKinds.h"
#include "menu/PackagedCommands.h"
#include "menu/Schema.h"
#include "menu/ShellExtensions.h"
#include "menu/Views.h"

NodeKind NodeKindOfName(StringView keyName, NodeKind parent)
{
    // A source's group is its shell key.
    if (parent == NodeKind::Source) parent = NodeKind::Shell;
    if (parent != NodeKind::Shell && parent != NodeKind::Entry) return NodeKind::Part;
    if (SameRegistryName(keyName, Schema::CommandKey)) return NodeKind::Command;
    if (SameRegistryName(keyName, Schema::ShellKey)) return NodeKind::Shell;
    return parent == NodeKind::Entry ? NodeKind::Part : NodeKind::Entry;
}

namespace {

// Whether a key of this name gets an entry's images (names exact, case-sensitive).
bool HasEntryImages(StringView keyName)
{
    return keyName != Schema::ShellKey && keyName != Schema::CommandKey;
}

class Loader {
public:
    Loader(const ViewNodes& into, String rootPath) : into_(into), rootPath_(std::move(rootPath)) {}

    // Adds the subkeys of `keys` (each copy open to read, or not open when its hive
    // lacks it), the copies of node `parent` (at the top: the root's), each followed
    // by its own subkeys.
    void AddChildren(const NodeKey& keys, std::size_t parent)
    {
        // Each level lists all its names before it descends.
        std::vector<String> machineNames;
        std::vector<String> userNames;
        if (keys.Machine().IsOpen() && keys.Machine().SubkeyNames(machineNames) != RegStatus::Ok) machineNames.clear();
        if (keys.User().IsOpen() && keys.User().SubkeyNames(userNames) != RegStatus::Ok) userNames.clear();
        std::vector<MenuNode>& nodes = into_.nodes;
        ForEachMergedName(machineNames, userNames, [&](MergedName&& merged) {
            String path = Schema::ChildPath(parent == MenuNode::NoParent ? rootPath_ : nodes[parent].path, merged.name);
            const NodeKind kind =
                NodeKindOfName(merged.name, parent == MenuNode::NoParent ? NodeKind::Shell : nodes[parent].kind);
            // Made in place: a node is filled where it stays.
            MenuNode& node = into_.Add(kind, OwnerOfCopies(merged.machine, merged.user), parent,
                                       std::move(merged.name), std::move(path));
            const std::size_t index = nodes.size() - 1;
            // A copy that cannot be opened stays closed: the node shows the other's children.
            RegKey machine;
            RegKey user;
            if (merged.machine) (void)keys.Machine().OpenSubkey(node.name, RegAccess::Read, machine);
            if (merged.user) (void)keys.User().OpenSubkey(node.name, RegAccess::Read, user);
            const NodeKey child(std::move(machine), std::move(user));
            if (!child.IsOpen()) return;
            if (into_.keyTexts) {
                // The search's load reads what it finds the node by instead.
                switch (RowOf(node).search) {
                case SearchTexts::EntryText: into_.NoteKeyText(EntryTextValueOf(child)); break;
                case SearchTexts::DefaultValue: into_.NoteKeyText(child.ReadText(Schema::DefaultValue)); break;
                default: break;
                }
            } else if (node.kind != NodeKind::Part && HasEntryImages(node.name)) {
                // The values the tree reads: those of the states it draws, in either
                // copy (Explorer sees a value when one of them holds it).
                const Visibility drawn =
                    FirstVisibility([&](StringView value) { return child.Holds(value); }, true, node.name);
                node.switchedOff = VisibilityRowOf(drawn).never;
                node.shiftOnly = drawn == Visibility::ShiftOnly;
            }
            AddChildren(child, index);
        });
    }

private:
    const ViewNodes& into_;
    String rootPath_;
};

// The name of the group of a source's entries: its key's node path without the
// leading separator ("\txtfile" gives "txtfile").
StringView GroupNameOf(StringView keyPath)
{
    const std::size_t first = keyPath.find_first_not_of(Schema::Separator);
    return first == StringView::npos ? StringView() : keyPath.substr(first);
}

// Opens both copies of the shell key at node path `shellPath` to read. Returns the
// status of opening the machine's copy, or Ok when either copy opened.
RegStatus OpenShellKeys(RegistryStore& store, const ClassesRoots& classes, StringView shellPath, NodeKey& roots)
{
    RegKey machineKey;
    RegKey userKey;
    const RegStatus machine = RegKey::Open(store, classes.machine.Child(shellPath).Folded(), RegAccess::Read, machineKey);
    const RegStatus user = RegKey::Open(store, classes.user.Child(shellPath).Folded(), RegAccess::Read, userKey);
    roots = NodeKey(std::move(machineKey), std::move(userKey));
    // A shell key that one hive holds is the menu's; the machine's status tells when neither does.
    return machine != RegStatus::Ok && user != RegStatus::Ok ? machine : RegStatus::Ok;
}

// The sources of one key, in the order the row names them, with the key's node path.
struct KeySources {
    String key;
    std::vector<const MenuSource*> sources;

    const MenuSource* Entries() const
    {
        for (const MenuSource* source : sources) {
            if (source->kind == SourceKind::Entries) return source;
        }
        return nullptr;
    }
    // The node path of its shell key: its source of entries', else where one would be.
    String ShellPath() const
    {
        const MenuSource* entries = Entries();
        return entries ? entries->ReadPath(key) : Schema::ChildPath(key, Schema::ShellKey) + Schema::Separator;
    }
};

// The rows a whole menu reads each key of its array with.
constexpr MenuSource ArrayEntries = EntriesOf({});
constexpr MenuSource ArrayHandlers = HandlersOf({});

// The view's sources gathered by key, in the order of each key's first source; a
// source whose key is not found has none and is left out.
std::vector<KeySources> SourcesByKey(RegistryStore& store, const ClassesRoots& classes, const View& view,
                                     StringView parameter, bool& firstEntriesFound)
{
    std::vector<KeySources> keys;
    if (view.array) {
        for (const AssociationKey& key : view.array(store, classes, parameter)) {
            keys.push_back({Schema::ChildPath(u"", key.key), {&ArrayEntries, &ArrayHandlers}});
        }
        return keys;
    }
    bool firstEntries = true;
    for (const MenuSource& source : view.sources) {
        // A source of packaged commands names a type of their manifests, no key; the
        // New menu's items are read below every extension, after the keys.
        if (source.kind == SourceKind::PackagedCommands || source.kind == SourceKind::NewItems) continue;
        std::optional<String> key = source.KeyPath(store, classes, parameter);
        if (source.kind == SourceKind::Entries && std::exchange(firstEntries, false)) firstEntriesFound = key.has_value();
        if (!key) continue;
        const auto same = std::find_if(keys.begin(), keys.end(), [&](const KeySources& k) { return k.key == *key; });
        if (same != keys.end()) {
            same->sources.push_back(&source);
        } else {
            keys.push_back({std::move(*key), {&source}});
        }
    }
    return keys;
}

// Whether either hive's classes hold the key below node path `key`.
std::pair<bool, bool> HeldBelow(RegistryStore& store, const ClassesRoots& classes, StringView key, StringView below)
{
    const String path = Schema::ChildPath(key, below);
    return {RegKey::Exists(store, classes.machine.Child(path).Folded()) != RegStatus::NotFound,
            RegKey::Exists(store, classes.user.Child(path).Folded()) != RegStatus::NotFound};
}

// The text of the default value of a shell key, the user's copy over the machine's.
String DefaultTextOf(const NodeKey& copies)
{
    for (const RegKey* copy : {&copies.User(), &copies.Machine()}) {
        RegValue value;
        if (copy->IsOpen() && copy->Read(Schema::DefaultValue, value) == RegStatus::Ok) {
            if (const std::optional<String> text = value.AsText()) return *text;
        }
    }
    return {};
}

// What a whole menu's loader keeps of its groups to mark the entries Explorer
// replaces and its default item.
class WholeMenu {
public:
    // The group at `group` with its shell key's copies, its entries loaded below it.
    void AddGroup(std::vector<MenuNode>& nodes, std::size_t group, const NodeKey& shell)
    {
        if (named_.empty()) named_ = DefaultTextOf(shell);
        for (std::size_t i = group + 1; i < nodes.size(); ++i) {
            MenuNode& node = nodes[i];
            if (node.parent != group || node.kind != NodeKind::Entry) continue;
            // A verb a group above has: found by its name as the registry folds it.
            String folded = node.name;
            for (char16_t& unit : folded) unit = FoldRegistryCase(unit);
            const auto [earlier, added] = shown_.try_emplace(std::move(folded), i);
            if (!added) {
                node.overriddenBy = nodes[nodes[earlier->second].parent].name;
                node.switchedOff = true;
                continue;
            }
            if (!node.switchedOff) verbs_.push_back(i);
        }
    }

    // Marks the default item among the verbs shown. Only the verbs it considers are
    // asked for "NeverDefault" (a few keys opened again), not every verb as it loads.
    void MarkDefault(RegistryStore& store, const ClassesRoots& classes, std::vector<MenuNode>& nodes) const
    {
        const auto canBeDefault = [&](std::size_t node) {
            NodeKey key;
            return NodeKey::Open(store, classes, nodes[node], RegAccess::QueryValue, key) != RegStatus::Ok ||
                   !key.Holds(Schema::NeverDefaultValue);
        };
        // The verb named `name`: one at most is shown.
        const auto candidate = [&](StringView name) -> std::optional<std::size_t> {
            for (const std::size_t verb : verbs_) {
                if (SameRegistryName(nodes[verb].name, name)) {
                    return canBeDefault(verb) ? std::optional(verb) : std::nullopt;
                }
            }
            return std::nullopt;
        };
        std::optional<std::size_t> chosen;
        String name;
        for (const char16_t c : named_ + u",") {
            if (c != u',' && c != u' ') {
                name.push_back(c);
                continue;
            }
            if (!name.empty() && !chosen) chosen = candidate(name);
            name.clear();
        }
        if (!chosen) chosen = candidate(Schema::OpenVerb);
        for (const std::size_t verb : verbs_) {
            if (chosen) break;
            if (canBeDefault(verb)) chosen = verb;
        }
        if (chosen) nodes[*chosen].defaultItem = true;
    }

private:
    String named_;  // the first default value of a shell key: the verbs it names
    std::vector<std::size_t> verbs_;  // the verbs shown and not switched off, in the menu's order
    std::unordered_map<String, std::size_t> shown_;  // the verbs shown by folded name: their nodes
};

}  // namespace

String OwnerCaption(NodeOwner owner, StringView accountName)
{
    const StringView name = accountName.substr(accountName.rfind(u'\\') + 1);
    switch (owner) {
    case NodeOwner::Machine: return u"Dla: wszystkich użytkowników";
    case NodeOwner::User: return u"Dla: użytkownika " + String(name);
    case NodeOwner::Both: return u"Dla: wszystkich użytkowników, zmienione dla " + String(name);
    }
    return {};
}

std::vector<KeyRef> MenuNode::Copies(const ClassesRoots& classes) const
{
    std::vector<KeyRef> copies;
    if (InMachine()) copies.push_back(MachineKey(classes));
    if (InUser()) copies.push_back(UserKey(classes));
    return copies;
}

MenuNode& ViewNodes::Add(NodeKind kind, NodeOwner owner, std::size_t parent, String name, String path) const
{
    MenuNode& node = nodes.emplace_back();
    node.path = std::move(path);
    node.owner = owner;
    node.kind = kind;
    node.view = view;
    node.parameter = String(parameter);
    node.parent = parent;
    node.name = std::move(name);
    if (keyTexts) keyTexts->resize(nodes.size());
    return node;
}

void ViewNodes::NoteKeyText(String text) const
{
    if (keyTexts) keyTexts->back() = std::move(text);
}

MenuNodes LoadMenuNodes(RegistryStore& store, const ClassesRoots& classes, std::int32_t view, StringView parameter,
                        std::vector<MenuNode> storage, const BlockedLists& blocked,
                        const PackageReadServices* packages)
{
    if (const View* shown = Views::Find(view)) {
        return LoadMenuNodes(store, classes, *shown, parameter, std::move(storage), blocked, packages);
    }
    MenuNodes loaded;
    storage.clear();
    loaded.nodes = std::move(storage);
    loaded.status = RegStatus::NotFound;
    return loaded;
}

MenuNodes LoadMenuNodes(RegistryStore& store, const ClassesRoots& classes, const View& view, StringView parameter,
                        std::vector<MenuNode> storage, const BlockedLists& blocked,
                        const PackageReadServices* packages, const IndexLoad* index)
{
    MenuNodes loaded;
    storage.clear();
    loaded.nodes = std::move(storage);
    std::vector<MenuNode>& nodes = loaded.nodes;
    ViewNodes into{view.number, parameter, nodes};
    bool firstEntriesFound = true;
    const std::vector<KeySources> keys = SourcesByKey(store, classes, view, parameter, firstEntriesFound);
    const bool grouped = view.array || std::count_if(view.sources.begin(), view.sources.end(), [](const MenuSource& source) {
                                           return source.kind == SourceKind::Entries;
                                       }) > 1;
    // Of the first source of entries, until one opens; a source whose key is not
    // found holds no entries.
    std::optional<RegStatus> entries;
    // A row's first source of entries whose key is not found holds none: NotFound.
    if (!firstEntriesFound) entries = RegStatus::NotFound;
    const auto noteEntries = [&entries](RegStatus status) {
        if (!entries) {
            entries = status;
        } else if (status == RegStatus::Ok) {
            entries = RegStatus::Ok;
        }
    };
    WholeMenu whole;
    std::optional<LoadReads> ownReads;
    if (index) {
        index->keyTexts.clear();
        into.keyTexts = &index->keyTexts;
    } else {
        ownReads.emplace(store, classes, blocked);
    }
    LoadReads& reads = index ? index->reads : *ownReads;
    for (const KeySources& key : keys) {
        NodeKey shell;
        const String shellPath = key.ShellPath();
        const RegStatus shellStatus = OpenShellKeys(store, classes, shellPath, shell);
        if (key.Entries()) noteEntries(shellStatus);
        into.top = NoNode;
        if (grouped) {
            // A key's group stands when either hive holds its shell key or its shellex key.
            const auto [machineExtras, userExtras] = HeldBelow(store, classes, key.key, Schema::ShellexKey);
            const bool inMachine = shell.Machine().IsOpen() || machineExtras;
            const bool inUser = shell.User().IsOpen() || userExtras;
            if (!inMachine && !inUser) continue;
            into.top = nodes.size();
            into.Add(NodeKind::Source, OwnerOfCopies(inMachine, inUser), MenuNode::NoParent, String(GroupNameOf(key.key)),
                     shellPath);
        }
        for (const MenuSource* source : key.sources) {
            switch (source->kind) {
            case SourceKind::Entries:
                if (shellStatus == RegStatus::Ok) Loader(into, shellPath).AddChildren(shell, into.top);
                break;
            case SourceKind::Handlers:
                // A menu without entries may still have handlers.
                AddShellExtensions(store, classes, reads, source->ReadPath(key.key), source->leftoverBlocks, into);
                break;
            case SourceKind::PackagedCommands:
            case SourceKind::NewItems:
                break;  // read after the keys (below)
            }
        }
        if (view.array && into.top != NoNode) whole.AddGroup(nodes, into.top, shell);
    }
    if (view.array) whole.MarkDefault(store, classes, nodes);
    into.top = NoNode;
    for (const MenuSource& source : view.sources) {
        if (source.kind != SourceKind::NewItems) continue;
        // Below the extensions of the classes, which are there whatever they hold.
        AddNewMenuItems(store, classes, into);
        if (!entries) entries = RegStatus::Ok;
    }
    // The packaged apps' commands end the tree, in the order of their sources; those
    // that follow one another share one group. Without the package services no
    // manifest is read, so none shows.
    into.top = NoNode;
    for (const MenuSource& source : view.sources) {
        if (source.kind != SourceKind::PackagedCommands || !packages) continue;
        if (const std::optional<String> type = source.KeyPath(store, classes, parameter)) {
            AddPackagedCommands(reads.Manifests(*packages), reads.BlockedNames(), *type, into);
        }
    }
    loaded.status = entries.value_or(RegStatus::NotFound);
    return loaded;
}
