#include "menu/MenuNode.h"

#include "platform/registry/RegKey.h"
#include "platform/registry/RegistryNames.h"
#include "menu/Schema.h"
#include "menu/TreeImages.h"
#include "menu/Views.h"

NodeKind NodeKindOfName(StringView keyName)
{
    if (SameRegistryName(keyName, Schema::CommandKey)) return NodeKind::Command;
    if (SameRegistryName(keyName, Schema::ShellKey)) return NodeKind::Shell;
    return NodeKind::Entry;
}

namespace {

// Whether a key of this name gets an entry's images (names exact, case-sensitive).
bool HasEntryImages(StringView keyName)
{
    return keyName != Schema::ShellKey && keyName != Schema::CommandKey;
}

class Loader {
public:
    Loader(std::int32_t view, StringView parameter, KeyRef root, String rootPath, std::vector<MenuNode>& nodes)
        : view_(view), parameter_(parameter), root_(std::move(root)), rootPath_(std::move(rootPath)), nodes_(nodes)
    {
    }

    // Adds the subkeys of `key` (open to read), the key of node `parent`, each
    // followed by its own subkeys.
    void AddChildren(const RegKey& key, std::size_t parent)
    {
        // Each level lists all its names before it descends.
        std::vector<String> names;
        if (key.SubkeyNames(names) != RegStatus::Ok) return;
        for (String& name : names) {
            MenuNode node;
            const bool top = parent == MenuNode::NoParent;
            node.key = (top ? root_ : nodes_[parent].key).Child(name);
            node.path = Schema::ChildPath(top ? rootPath_ : nodes_[parent].path, name);
            node.kind = NodeKindOfName(name);
            node.view = view_;
            node.parameter = parameter_;
            node.parent = parent;
            node.name = std::move(name);
            RegKey child;
            const bool opened = key.OpenSubkey(node.name, RegAccess::Read, child) == RegStatus::Ok;
            // The one value the tree reads: whether the entry is switched off.
            if (opened && HasEntryImages(node.name)) {
                RegValue ignored;
                node.switchedOff = child.Read(Schema::LegacyDisableValue, ignored) == RegStatus::Ok;
            }
            nodes_.push_back(std::move(node));
            if (opened) AddChildren(child, nodes_.size() - 1);
        }
    }

private:
    std::int32_t view_;
    String parameter_;
    KeyRef root_;
    String rootPath_;
    std::vector<MenuNode>& nodes_;
};

}  // namespace

NodeImages ImagesOf(const MenuNode& node)
{
    if (node.name == Schema::ShellKey) return {TreeImages::Shell, TreeImages::Shell};
    if (node.name == Schema::CommandKey) return {TreeImages::Command, TreeImages::Command};
    return {node.switchedOff ? TreeImages::EntryDisabled : TreeImages::Entry, TreeImages::EntrySelected};
}

MenuNodes LoadMenuNodes(RegistryStore& store, std::int32_t view, StringView parameter)
{
    MenuNodes loaded;
    const View* shown = Views::Find(view);
    if (!shown) {
        loaded.status = RegStatus::NotFound;
        return loaded;
    }
    const String rootPath = shown->root.Of(parameter);
    const KeyRef root = KeyRef{shown->hive, rootPath}.Folded();
    RegKey key;
    loaded.status = RegKey::Open(store, root, RegAccess::Read, key);
    if (loaded.status != RegStatus::Ok) return loaded;
    Loader(view, parameter, root, rootPath, loaded.nodes).AddChildren(key, MenuNode::NoParent);
    return loaded;
}
