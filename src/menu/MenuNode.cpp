#include "menu/MenuNode.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "platform/registry/RegKey.h"
#include "platform/registry/RegistryNames.h"
#include "menu/MergedNames.h"
#include "menu/NewMenu.h"
#include "menu/EntryShown.h"
#include "menu/FileAssociations.h"
#include "menu/LoadReads.h"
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

// The copies of one key that could be opened: the machine's and the user's.
struct OpenCopies {
    RegKey machine;
    RegKey user;
};

class Loader {
public:
    Loader(const ViewNodes& into, String rootPath) : into_(into), rootPath_(std::move(rootPath)) {}

    // Adds the subkeys of `keys` (each copy open to read, or not open when its hive
    // lacks it), the copies of node `parent` (at the top: the root's), each followed
    // by its own subkeys.
    void AddChildren(const OpenCopies& keys, std::size_t parent)
    {
        // Each level lists all its names before it descends.
        std::vector<String> machineNames;
        std::vector<String> userNames;
        if (keys.machine.IsOpen() && keys.machine.SubkeyNames(machineNames) != RegStatus::Ok) machineNames.clear();
        if (keys.user.IsOpen() && keys.user.SubkeyNames(userNames) != RegStatus::Ok) userNames.clear();
        std::vector<MenuNode>& nodes = into_.nodes;
        ForEachMergedName(machineNames, userNames, [&](MergedName&& merged) {
            String path = Schema::ChildPath(parent == MenuNode::NoParent ? rootPath_ : nodes[parent].path, merged.name);
            const NodeKind kind =
                NodeKindOfName(merged.name, parent == MenuNode::NoParent ? NodeKind::Shell : nodes[parent].kind);
            // Made in place: a node is filled where it stays.
            MenuNode& node = into_.Add(kind, OwnerOfCopies(merged.machine, merged.user), parent,
                                       std::move(merged.name), std::move(path));
            const std::size_t index = nodes.size() - 1;
            OpenCopies child;
            // A copy that cannot be opened stays closed: the node shows the other's children.
            if (merged.machine) (void)keys.machine.OpenSubkey(node.name, RegAccess::Read, child.machine);
            if (merged.user) (void)keys.user.OpenSubkey(node.name, RegAccess::Read, child.user);
            const bool opened = child.machine.IsOpen() || child.user.IsOpen();
            RegValue ignored;
            const auto inCopy = [&ignored](const RegKey& copy, StringView value) {
                return copy.IsOpen() && copy.Read(value, ignored) == RegStatus::Ok;
            };
            // The values the tree reads: those of the states it draws, in either
            // copy (Explorer sees a value when one of them holds it).
            if (opened && node.kind != NodeKind::Part && HasEntryImages(node.name)) {
                const Visibility drawn = FirstVisibility(
                    [&](StringView value) { return inCopy(child.user, value) || inCopy(child.machine, value); }, true,
                    node.name);
                node.switchedOff = VisibilityRowOf(drawn).never;
                node.shiftOnly = drawn == Visibility::ShiftOnly;
            }
            // A whole menu's verb that Explorer never picks as its default item.
            if (opened && into_.neverDefault && parent == into_.top && node.kind == NodeKind::Entry &&
                (inCopy(child.user, Schema::NeverDefaultValue) || inCopy(child.machine, Schema::NeverDefaultValue))) {
                into_.neverDefault->push_back(index);
            }
            if (opened) AddChildren(child, index);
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
RegStatus OpenShellKeys(RegistryStore& store, const ClassesRoots& classes, StringView shellPath, OpenCopies& roots)
{
    const RegStatus machine = RegKey::Open(store, classes.machine.Child(shellPath).Folded(), RegAccess::Read, roots.machine);
    const RegStatus user = RegKey::Open(store, classes.user.Child(shellPath).Folded(), RegAccess::Read, roots.user);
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
String DefaultTextOf(const OpenCopies& copies)
{
    for (const RegKey* copy : {&copies.user, &copies.machine}) {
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
    // Where the loader notes the entries with "NeverDefault" (ViewNodes::neverDefault).
    std::vector<std::size_t>* NeverDefaultNodes() noexcept { return &neverDefault_; }

    // The group at `group` with its shell key's copies, its entries loaded below it.
    void AddGroup(std::vector<MenuNode>& nodes, std::size_t group, const OpenCopies& shell)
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
            // Noted in the order read, so in increasing order.
            const bool never = std::binary_search(neverDefault_.begin(), neverDefault_.end(), i);
            verbs_.push_back({i, !node.switchedOff && !never});
        }
    }

    // Marks the default item among the verbs shown.
    void MarkDefault(std::vector<MenuNode>& nodes) const
    {
        const auto candidate = [&](StringView name) -> std::optional<std::size_t> {
            for (const Verb& verb : verbs_) {
                if (verb.canBeDefault && SameRegistryName(nodes[verb.node].name, name)) return verb.node;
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
        for (const Verb& verb : verbs_) {
            if (!chosen && verb.canBeDefault) chosen = verb.node;
        }
        if (chosen) nodes[*chosen].defaultItem = true;
    }

private:
    struct Verb {
        std::size_t node;
        bool canBeDefault;
    };

    String named_;  // the first default value of a shell key: the verbs it names
    std::vector<Verb> verbs_;  // the verbs shown, in the menu's order
    std::unordered_map<String, std::size_t> shown_;  // the verbs shown by folded name: their nodes
    std::vector<std::size_t> neverDefault_;  // the entries with "NeverDefault", in the order read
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
    return node;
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
                        const PackageReadServices* packages)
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
    if (view.array) into.neverDefault = whole.NeverDefaultNodes();
    LoadReads reads(store, classes, blocked);
    for (const KeySources& key : keys) {
        OpenCopies shell;
        const String shellPath = key.ShellPath();
        const RegStatus shellStatus = OpenShellKeys(store, classes, shellPath, shell);
        if (key.Entries()) noteEntries(shellStatus);
        into.top = NoNode;
        if (grouped) {
            // A key's group stands when either hive holds its shell key or its shellex key.
            const auto [machineExtras, userExtras] = HeldBelow(store, classes, key.key, Schema::ShellexKey);
            const bool inMachine = shell.machine.IsOpen() || machineExtras;
            const bool inUser = shell.user.IsOpen() || userExtras;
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
    if (view.array) whole.MarkDefault(nodes);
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
