// The host side of the benchmark: the in-memory registry and the headless tree.
#include <optional>
#include <utility>
#include <vector>

#include "../BenchPlatform.h"
#include "platform/forms/TreeView.h"
#include "platform/registry/MemoryStore.h"

namespace {

// The default member initializer builds the view without an owner, so `emplace()` needs no
// arguments.
struct BareTree {
    TTreeView view{nullptr, u"Bare"};
};
// A slot stays empty until its first load and then keeps its tree between calls, so that repeated
// loads replace a filled tree.
std::optional<BareTree> g_trees[3];

// Adds the keys below `key` under `parent`, depth-first, and returns how many nodes went in; a
// null `parent` puts them on the first level. A key whose names cannot be listed adds nothing.
int Fill(RegistryStore& store, RegistryStore::Handle key, TTreeNodes& nodes, TTreeNode* parent)
{
    std::vector<String> names;
    if (store.EnumKeyNames(key, names) != RegStatus::Ok) return 0;
    int count = 0;
    for (const String& name : names) {
        TTreeNode* node = nodes.AddChild(parent, name);
        // Counted before the key is opened: one that cannot be opened still has its node, but no
        // image set and no children.
        ++count;
        RegistryStore::Handle child = RegistryStore::NoKey;
        if (store.OpenKey(key, name, RegAccess::Read, false, child) == RegStatus::Ok) {
            // The values the tree reads of an entry key, in the tree's order up to the
            // first found: never shown (two values), then Shift only.
            if (name != u"shell" && name != u"command") {
                RegValue value;
                int image = 3;
                const std::pair<const char16_t*, int> drawn[] = {
                    {u"LegacyDisable", 7}, {u"ProgrammaticAccessOnly", 7}, {u"Extended", 9}};
                // The first value found decides: a key with both "LegacyDisable" and "Extended"
                // gets 7, not 9, and one with none of the three keeps 3.
                for (const auto& [valueName, valueImage] : drawn) {
                    if (store.QueryValue(child, valueName, value) == RegStatus::Ok) {
                        image = valueImage;
                        break;
                    }
                }
                node->SetImageIndex(image);
            }
            count += Fill(store, child, nodes, node);
            store.Release(child);
        }
    }
    return count;
}

}  // namespace

std::unique_ptr<RegistryStore> MakeBenchStore()
{
    return std::make_unique<MemoryStore>();
}

void PrepareBenchForm(TForm5&) {}

int LoadFloor(RegistryStore& store, std::span<const KeyRef> roots, int slot)
{
    std::optional<BareTree>& tree = g_trees[slot];
    if (!tree) tree.emplace();
    TTreeNodes& nodes = tree->view.Items();
    nodes.Clear();
    nodes.BeginUpdate();
    int count = 0;
    for (const KeyRef& rootKey : roots) {
        RegistryStore::Handle root = RegistryStore::NoKey;
        if (store.OpenKey(RegistryStore::HiveRoot(rootKey.hive), rootKey.path, RegAccess::Read, false, root) ==
            RegStatus::Ok) {
            // Both roots fill the first level of the same tree without merging: a name present in
            // both hives gives two nodes and counts twice.
            count += Fill(store, root, nodes, nullptr);
            store.Release(root);
        }
    }
    nodes.EndUpdate();
    return count;
}

void ReleaseFloor()
{
    // Destroys the trees but leaves the slots usable, as LoadFloor creates a tree again in an
    // empty one.
    for (auto& tree : g_trees) tree.reset();
}

const char* BenchTargetName()
{
    return "host (in-memory registry, headless tree)";
}


const char* RegistryRefusal()
{
    return nullptr;  // the registry is a store in memory
}
