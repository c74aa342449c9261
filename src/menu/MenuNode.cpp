#include "menu/MenuNode.h"

#include <algorithm>

#include "platform/registry/RegKey.h"
#include "platform/registry/RegistryNames.h"
#include "menu/MergedNames.h"
#include "menu/NewMenu.h"
#include "menu/EntryShown.h"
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
            // The values the tree reads: those of the states it draws, in either
            // copy (Explorer sees a value when one of them holds it).
            if (opened && node.kind != NodeKind::Part && HasEntryImages(node.name)) {
                RegValue ignored;
                const auto inCopy = [&ignored](const RegKey& copy, StringView value) {
                    return copy.IsOpen() && copy.Read(value, ignored) == RegStatus::Ok;
                };
                const Visibility drawn = FirstVisibility(
                    [&](StringView value) { return inCopy(child.user, value) || inCopy(child.machine, value); }, true,
                    node.name);
                node.switchedOff = VisibilityRowOf(drawn).never;
                node.shiftOnly = drawn == Visibility::ShiftOnly;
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

// Adds the entries of the shell key at node path `shellPath` (their node paths
// continue from it), in a node of their own named `groupName` when that is not empty.
// Returns the status of opening the machine's copy, or Ok when either copy opened.
RegStatus AddEntries(RegistryStore& store, const ClassesRoots& classes, const ViewNodes& into, String shellPath,
                     StringView groupName)
{
    OpenCopies roots;
    const RegStatus machine = RegKey::Open(store, classes.machine.Child(shellPath).Folded(), RegAccess::Read, roots.machine);
    const RegStatus user = RegKey::Open(store, classes.user.Child(shellPath).Folded(), RegAccess::Read, roots.user);
    // A shell key that one hive holds is the menu's; the machine's status tells when neither does.
    if (machine != RegStatus::Ok && user != RegStatus::Ok) return machine;
    std::size_t parent = MenuNode::NoParent;
    if (!groupName.empty()) {
        parent = into.nodes.size();
        into.Add(NodeKind::Source, OwnerOfCopies(roots.machine.IsOpen(), roots.user.IsOpen()), MenuNode::NoParent,
                 String(groupName), shellPath);
    }
    Loader(into, std::move(shellPath)).AddChildren(roots, parent);
    return RegStatus::Ok;
}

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
    const ViewNodes into{view.number, parameter, loaded.nodes};
    const bool grouped = std::count_if(view.sources.begin(), view.sources.end(), [](const MenuSource& source) {
                             return source.kind == SourceKind::Entries;
                         }) > 1;
    std::optional<RegStatus> entries;  // of the first source of entries, until one opens
    LoadReads reads(store, classes, blocked);
    for (const MenuSource& source : view.sources) {
        const std::optional<String> key = source.KeyPath(store, classes, parameter);
        switch (source.kind) {
        case SourceKind::Entries: {
            // A source whose key is not found holds no entries.
            const RegStatus status =
                key ? AddEntries(store, classes, into, source.ReadPath(*key), grouped ? GroupNameOf(*key) : StringView())
                    : RegStatus::NotFound;
            if (!entries) {
                entries = status;
            } else if (status == RegStatus::Ok) {
                entries = RegStatus::Ok;
            }
            break;
        }
        case SourceKind::Handlers:
            // A menu without entries may still have handlers.
            if (key) AddShellExtensions(store, classes, reads, source.ReadPath(*key), source.leftoverBlocks, into);
            break;
        case SourceKind::PackagedCommands:
            // Without the package services no manifest is read, so none shows.
            if (key && packages) AddPackagedCommands(reads.Manifests(*packages), reads.BlockedNames(), *key, into);
            break;
        case SourceKind::NewItems:
            // Below the extensions of the classes, which are there whatever they hold.
            AddNewMenuItems(store, classes, into);
            if (!entries) entries = RegStatus::Ok;
            break;
        }
    }
    loaded.status = entries.value_or(RegStatus::NotFound);
    return loaded;
}
