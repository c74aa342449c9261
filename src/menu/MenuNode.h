#pragma once
// What the key tree shows, as data: one node per key below a view's root, in the
// machine's classes, the desktop user's or both (a key of the same name in both is
// one node, as Explorer merges them), in the
// order the tree shows them (a node's index in the list is its absolute index in the
// tree), each with its key, its kind, the view it belongs to, its parent and what the
// tree draws for it. The window draws the nodes; every operation asks the selected
// node's row (NodeKinds.h) what it takes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/String.h"
#include "platform/registry/KeyRef.h"
#include "platform/registry/RegistryStore.h"

class LoadReads;
class RegKey;
struct PackageReadServices;
struct View;

enum class NodeKind : std::uint8_t {
    Entry,    // a verb: a key of a menu's "shell" key, with its text, icon and flags
    Command,  // an entry's "command" key: its default value is the command line
    Shell,    // the "shell" key of a submenu, which holds the submenu's entries
    // Any other key below an entry ("ddeexec", "DropTarget", ...), and every key below
    // a "command" key or below a part: a part of what Explorer runs, not an entry of
    // the menu ("część polecenia"). Its default value is edited as a command line is.
    Part,
    Source,   // the shell key of one of a menu's sources, holding its entries: a group of
              // its own in a view of more than one source of entries (Views.h)
    // The menu's shell extensions (menu/ShellExtensions.h), read only:
    Extensions,  // "Rozszerzenia powłoki": the menu's shellex\ContextMenuHandlers key
    Handler,     // one of its keys: a context-menu handler, named by the key
    Blocks,      // "Zablokowane bez rozszerzenia": the blocks whose extension is gone
    Block,       // one of them: a value of a Blocked list, named by its CLSID
    // The packaged apps' commands of Windows 11's menu (menu/PackagedCommands.h), read only:
    PackagedCommands,  // "Aplikacje (menu Windows 11)": the commands whose types reach the view
    PackagedCommand,   // one command a package's manifest declares, or a package whose manifest cannot be read
    NewItem,     // an item of the "New" menu: a ShellNew or _ShellNew key (menu/NewMenu.h)
};

// The kind of a key by its name, compared as the registry compares names (ignoring
// letter case), and by the kind of the key it lies below (the view's root, and a
// source's group, is a "shell" key): below a "shell" key "command" and "shell" are theirs and any other
// name is an entry; below an entry, any name but those two is a part; below a
// "command" key or a part, everything is a part. Only "\" separates: "x/shell" is
// no "shell" key.
NodeKind NodeKindOfName(StringView keyName, NodeKind parent = NodeKind::Shell);

// Where the classes of each hive live: the machine's (for every user) and those of the
// user signed in to the desktop. Explorer reads the two merged, the user's over the
// machine's.
struct ClassesRoots {
    KeyRef machine{Hive::LocalMachine, u"Software\\Classes"};
    KeyRef user{Hive::CurrentUser, u"Software\\Classes"};
    // The root of that user's other settings, where its choices of program for each
    // file type are (FileAssociations.h).
    KeyRef userRoot{Hive::CurrentUser, u""};
    bool operator==(const ClassesRoots&) const = default;
};

// Where each hive's list of switched-off shell extensions is: the machine's (for
// every user) and the desktop user's, each a key whose value names are CLSIDs.
// Explorer reads both when it starts.
inline constexpr StringView BlockedListPath = u"Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Blocked";
struct BlockedLists {
    KeyRef machine{Hive::LocalMachine, String(BlockedListPath)};
    KeyRef user{Hive::CurrentUser, String(BlockedListPath)};  // below the user's root (DesktopUserOf)
    bool operator==(const BlockedLists&) const = default;
};

// Whose classes hold a node's key.
enum class NodeOwner : std::uint8_t {
    Machine,  // HKEY_LOCAL_MACHINE\Software\Classes: every user's
    User,     // the desktop user's classes only
    Both,     // both: Explorer reads the user's values over the machine's
};

// The owner of a node whose machine's copy exists when `inMachine` and whose user's
// copy exists when `inUser` (the machine's when neither does).
constexpr NodeOwner OwnerOfCopies(bool inMachine, bool inUser) noexcept
{
    return inUser ? (inMachine ? NodeOwner::Both : NodeOwner::User) : NodeOwner::Machine;
}

// What the entry view says of a node's owner: "Dla: wszystkich użytkowników" (the
// machine's), "Dla: użytkownika <name>" (the user's) or "Dla: wszystkich
// użytkowników, zmienione dla <name>" (both), the name being the account's user name
// without its domain ("DOM\\jan" is "jan").
String OwnerCaption(NodeOwner owner, StringView accountName);

// An index that names no node.
inline constexpr std::size_t NoNode = static_cast<std::size_t>(-1);

struct MenuNode {
    static constexpr std::size_t NoParent = NoNode;

    NodeOwner owner = NodeOwner::Machine;
    NodeKind kind = NodeKind::Entry;
    std::int32_t view = 0;  // the number of the view it belongs to (Views.h)
    String parameter;       // the view's parameter (a file type's view: the type)
    std::size_t parent = NoParent;  // the index of its parent node
    String name;           // the key's name, as the registry spells it (the user's copy when both have one)
    String path;           // its node path: the view's root, a separator, then the names;
                           // the same path below each hive's classes is the node's key there
    bool switchedOff = false;  // an entry never shown (LegacyDisable, ProgrammaticAccessOnly), a handler
                               // blocked, a New item switched off or not offered: drawn grey
    bool shiftOnly = false;    // an entry shown only while Shift is held (Extended): an amber cog
    // A whole menu's entry whose verb a group above it has too: the name of that group,
    // whose copy Explorer shows instead (the entry is drawn grey, never shown).
    String overriddenBy;
    bool defaultItem = false;  // a whole menu's default item: bold in Explorer, run by a double click

    bool InMachine() const noexcept { return owner != NodeOwner::User; }
    bool InUser() const noexcept { return owner != NodeOwner::Machine; }
    // The machine's copy and the user's copy in `classes`, or where each would be.
    KeyRef MachineKey(const ClassesRoots& classes) const { return classes.machine.Child(path).Folded(); }
    KeyRef UserKey(const ClassesRoots& classes) const { return classes.user.Child(path).Folded(); }
    // The copy an edit writes into: the user's when there is one, else the machine's.
    KeyRef Key(const ClassesRoots& classes) const { return InUser() ? UserKey(classes) : MachineKey(classes); }
    // The copies that exist: the machine's first, then the user's.
    std::vector<KeyRef> Copies(const ClassesRoots& classes) const;
};

// Where a source's loader puts the nodes it reads: after those in `nodes`, each of
// view `view` for `parameter`.
struct ViewNodes {
    std::int32_t view;
    StringView parameter;
    std::vector<MenuNode>& nodes;
    // The node the source's top nodes hang below: its key's group, or none.
    std::size_t top = NoNode;
    // The search's (MenuSearch.h): where the loaders note, by node index, what a search
    // finds a node by that its own key holds, read while they have the key open, so
    // that the index opens no node a second time: an entry's text value (as Edit1 shows
    // it, before an indirect text is read), a command key's default value, a handler's
    // CLSID, a New item's text (as it stands); empty for any other node. Such a load
    // reads these in place of the values of the states only the tree draws (an entry's
    // switchedOff and shiftOnly stay unset). Null for the tree, which reads only what
    // it draws.
    std::vector<String>* keyTexts = nullptr;

    // A node made in place at the end, of `kind` below node `parent` (NoParent: at
    // the top), its key `name` at node path `path`.
    MenuNode& Add(NodeKind kind, NodeOwner owner, std::size_t parent, String name, String path) const;
    // Notes `text` as the key text of the last node added, when key texts are asked.
    void NoteKeyText(String text) const;
};

struct MenuNodes {
    // Opening the shell keys of the view's sources of entries: Ok when either hive
    // holds one, else the machine's status of the first (NotFound: a menu without
    // entries, whose shell extensions may still follow); a shell key that one hive
    // lacks or refuses is an empty part of the tree. A key below it that cannot be
    // read shows without children.
    RegStatus status = RegStatus::Ok;
    std::vector<MenuNode> nodes;
};

// The nodes of view `view` (for `parameter`), in both classes of `classes`: its
// sources walked in the order its row names them (Views.h). A source of entries adds
// every key below its shell key, depth first, each level in the registry's order: the
// two hives' lists merged, names compared as the registry compares them. Each key is
// opened below its parent; the values read are those of the states the tree draws
// (EntryShown.h: never shown, Shift only), of entry keys only, in either copy. When
// the view has more than one source of entries, each one's entries hang below a node
// of its own (NodeKind::Source: named by the source's key without the leading
// separator, its node path the shell key's), and so do the handlers beside them: one
// group per key, in the order of its first source, added when either hive holds the
// key's shell key or its shellex key; with one they are the tree's top level. A whole
// menu (View::array) is such a view of each key of its array, its entries then its
// handlers; there the entries of a verb a group above has too are drawn overridden
// (MenuNode::overriddenBy) and its default item is marked (MenuNode::defaultItem), as
// Explorer picks it: the first verb named by the default value of the shell key of the
// first group that has one (names parted by commas or spaces), else "open", else the
// first verb; never one with "NeverDefault" or one never shown. A source of handlers
// adds the menu's shell extensions (AddShellExtensions), blocked as `blocked` says; a
// source of packaged commands adds the commands packaged apps declare for its type
// (AddPackagedCommands), read with `packages`: without them no manifest is read and
// no packaged command is shown; a source of New items adds the New menu's items
// (AddNewMenuItems), and the status is then Ok. However many sources ask, a load reads
// the Blocked lists once, walks the installed packages once and reads each one's
// manifest once (LoadReads.h). A number that is no view loads nothing (NotFound). The
// nodes are loaded into `storage`, emptied first: a reload that hands in the nodes it
// replaces reuses their room.
MenuNodes LoadMenuNodes(RegistryStore& store, const ClassesRoots& classes, std::int32_t view, StringView parameter,
                        std::vector<MenuNode> storage = {}, const BlockedLists& blocked = {},
                        const PackageReadServices* packages = nullptr);
// What the search's index (MenuSearch.h), which loads every view in a row, hands each
// of its loads.
struct IndexLoad {
    // Where what the search finds each node by is noted, by node index, in place of the
    // states only the tree draws (ViewNodes::keyTexts).
    std::vector<String>& keyTexts;
    // One for all its loads, so that the Blocked lists (its own), the installed
    // packages and their manifests are read once for the whole index.
    LoadReads& reads;
};
// The same for a row given here: its nodes carry its number. With `index`, the load is
// the search's, and `blocked` gives way to the lists of its reads.
MenuNodes LoadMenuNodes(RegistryStore& store, const ClassesRoots& classes, const View& view, StringView parameter,
                        std::vector<MenuNode> storage = {}, const BlockedLists& blocked = {},
                        const PackageReadServices* packages = nullptr, const IndexLoad* index = nullptr);
