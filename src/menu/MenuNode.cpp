#include "menu/MenuNode.h"

#include "platform/registry/RegKey.h"
#include "platform/registry/RegistryNames.h"
#include "menu/MergedNames.h"
#include "menu/EntryShown.h"
#include "menu/Schema.h"
#include "menu/ShellExtensions.h"
#include "menu/Views.h"

NodeKind NodeKindOfName(StringView keyName, NodeKind parent)
{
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
    Loader(std::int32_t view, StringView parameter, String rootPath, std::vector<MenuNode>& nodes)
        : view_(view), parameter_(parameter), rootPath_(std::move(rootPath)), nodes_(nodes)
    {
    }

    // Adds the subkeys of `keys` (each copy open to read, or not open when its hive
    // lacks it), the copies of node `parent`, each followed by its own subkeys.
    void AddChildren(const OpenCopies& keys, std::size_t parent)
    {
        // Each level lists all its names before it descends.
        std::vector<String> machineNames;
        std::vector<String> userNames;
        if (keys.machine.IsOpen() && keys.machine.SubkeyNames(machineNames) != RegStatus::Ok) machineNames.clear();
        if (keys.user.IsOpen() && keys.user.SubkeyNames(userNames) != RegStatus::Ok) userNames.clear();
        ForEachMergedName(machineNames, userNames, [&](MergedName&& merged) {
            const bool top = parent == MenuNode::NoParent;
            String path = Schema::ChildPath(top ? rootPath_ : nodes_[parent].path, merged.name);
            // Made in place: a node is filled where it stays.
            MenuNode& node = nodes_.emplace_back();
            const std::size_t index = nodes_.size() - 1;
            node.path = std::move(path);
            node.owner = OwnerOfCopies(merged.machine, merged.user);
            node.kind = NodeKindOfName(merged.name, top ? NodeKind::Shell : nodes_[parent].kind);
            node.view = view_;
            node.parameter = parameter_;
            node.parent = parent;
            node.name = std::move(merged.name);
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
    std::int32_t view_;
    String parameter_;
    String rootPath_;
    std::vector<MenuNode>& nodes_;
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

MenuNodes LoadMenuNodes(RegistryStore& store, const ClassesRoots& classes, std::int32_t view, StringView parameter,
                        std::vector<MenuNode> storage, const BlockedLists& blocked)
{
    MenuNodes loaded;
    storage.clear();
    loaded.nodes = std::move(storage);
    const View* shown = Views::Find(view);
    if (!shown) {
        loaded.status = RegStatus::NotFound;
        return loaded;
    }
    const KeyRef machineRoot = shown->RootIn(classes.machine, parameter);
    const KeyRef userRoot = shown->RootIn(classes.user, parameter);
    OpenCopies roots;
    const RegStatus machine = RegKey::Open(store, machineRoot, RegAccess::Read, roots.machine);
    const RegStatus user = RegKey::Open(store, userRoot, RegAccess::Read, roots.user);
    // A root that one hive holds is the menu; the machine's status tells when neither does.
    loaded.status = machine == RegStatus::Ok || user == RegStatus::Ok ? RegStatus::Ok : machine;
    if (loaded.status == RegStatus::Ok) {
        Loader(view, parameter, shown->root.Of(parameter), loaded.nodes).AddChildren(roots, MenuNode::NoParent);
    }
    // A menu without entries may still have handlers.
    AddShellExtensions(store, classes, blocked, *shown, parameter, loaded.nodes);
    return loaded;
}
