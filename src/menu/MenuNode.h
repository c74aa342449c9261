#pragma once
// What the key tree shows, as data: one node per key below a view's root, in the
// order the tree shows them (a node's index in the list is its absolute index in the
// tree), each with its key, its kind, the view it belongs to, its parent and what the
// tree draws for it. The window draws the nodes; every operation asks the selected
// node what it is. A new kind of node is a value of NodeKind and the rows that load
// and show it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/String.h"
#include "platform/registry/KeyRef.h"
#include "platform/registry/RegistryStore.h"

class RegKey;

enum class NodeKind : std::uint8_t {
    Entry,    // a verb: a key of a menu's "shell" key, with its text, icon and flags
    Command,  // an entry's "command" key: its default value is the command line
    Shell,    // the "shell" key of a submenu, which holds the submenu's entries
};

// The kind of a key by its name, compared as the registry compares names (ignoring
// letter case). Only "\" separates: "x/shell" is an entry.
NodeKind NodeKindOfName(StringView keyName);

// An index that names no node.
inline constexpr std::size_t NoNode = static_cast<std::size_t>(-1);

struct MenuNode {
    static constexpr std::size_t NoParent = NoNode;

    KeyRef key;            // where the node's key lives
    NodeKind kind = NodeKind::Entry;
    std::int32_t view = 0;  // the number of the view it belongs to (Views.h)
    String parameter;       // the view's parameter (a file type's view: the type)
    std::size_t parent = NoParent;  // the index of its parent node
    String name;           // the key's name, as the registry spells it
    String path;           // its node path: the view's root, a separator, then the names
    bool switchedOff = false;  // an entry switched off (LegacyDisable): drawn grey

    bool IsEntry() const noexcept { return kind == NodeKind::Entry; }
};

// The tree's images of a node: as it is drawn, and while it is selected.
struct NodeImages {
    int image;
    int selected;
    bool operator==(const NodeImages&) const = default;
};
// The images of `node`. They follow the exact letter case of the key's name: only
// "shell" and "command" written so get their own images; any other entry's cog is
// grey while it is switched off.
NodeImages ImagesOf(const MenuNode& node);

struct MenuNodes {
    // Opening the view's root: NotFound for a root that does not exist (an empty
    // menu). A key below it that cannot be read shows without children.
    RegStatus status = RegStatus::Ok;
    std::vector<MenuNode> nodes;
};

// Every key below the root of view `view` (for `parameter`), depth first, each
// level in the registry's order. Each key is opened below its parent; the one value
// read is whether an entry is switched off. A number that is no view loads nothing
// (NotFound).
MenuNodes LoadMenuNodes(RegistryStore& store, std::int32_t view, StringView parameter);
