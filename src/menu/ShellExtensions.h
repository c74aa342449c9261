#pragma once
// The shell extensions beside a menu's entries: its context-menu handlers, the
// subkeys of <the menu's key>\shellex\ContextMenuHandlers in either hive's classes,
// each naming a COM class by its CLSID (the key's name, or its default value),
// whose CLSID\{...} key gives its display name and, in InprocServer32, its DLL. A
// handler is switched off by a value named by its CLSID in a Blocked list
// (BlockedLists in MenuNode.h). The program only reads these keys and looks whether
// the DLL exists; it never loads a handler.
//
// The tree shows them as nodes of their own kinds (NodeKind::Extensions, Handler,
// Blocks, Block) after the menu's entries; this file loads them and reads what the
// view shows of one.
#include <optional>
#include <vector>

#include "platform/String.h"
#include "platform/registry/RegistryStore.h"
#include "platform/system/System.h"
#include "menu/MenuNode.h"
#include "menu/MergedNames.h"

namespace ShellExtensions {
// The texts of the two group nodes.
inline constexpr StringView GroupName = u"Rozszerzenia powłoki";
inline constexpr StringView LeftoverGroupName = u"Zablokowane bez rozszerzenia";
// The classes' key of COM classes, and a class's key of its in-process server.
inline constexpr StringView ClassesKey = u"CLSID";
inline constexpr StringView ServerKey = u"InprocServer32";
}  // namespace ShellExtensions

// Whether `text` is a CLSID as the registry writes one: "{" 8-4-4-4-12 hexadecimal
// digits "}", digits in either case.
bool IsClsid(StringView text);

// The CLSID of a handler key named `keyName` whose default value is `defaultValue`:
// the name when it is a CLSID, whatever the default value holds (the class Explorer
// loads), else the default value when that is one; empty when neither is.
String HandlerClsid(StringView keyName, const std::optional<String>& defaultValue);

// In which lists a CLSID is blocked.
struct BlockedIn {
    bool machine = false;
    bool user = false;
    bool Any() const noexcept { return machine || user; }
    bool operator==(const BlockedIn&) const = default;
};
BlockedIn ReadBlocked(RegistryStore& store, const BlockedLists& lists, StringView clsid);
// The value names of both Blocked lists, merged, in the registry's order; and whether
// they hold `clsid` (compared as the registry compares names).
std::vector<MergedName> ReadBlockedNames(RegistryStore& store, const BlockedLists& lists);
bool IsBlocked(const std::vector<MergedName>& blocks, StringView clsid);

// Adds the shell-extension nodes of a menu whose handlers key is at node path
// `handlersPath` to `into`, after its entries: the group "Rozszerzenia powłoki" (its
// node path the handlers key's) when the menu has handlers in either hive, with one
// node per handler key (merged and owned as entries are, drawn switched off when
// blocked in either list); with `leftoverBlocks` (the main menu's) also when some
// block is left behind, whose class has no key in either hive's CLSID and that no
// installed package declares: those follow in the group "Zablokowane bez
// rozszerzenia", one node per value, owned by the lists that hold them. Each hive's
// handlers key is opened once; the Blocked lists (and, for a block without a CLSID
// key, the packages) are asked of `reads` only when there is a handler, or with
// `leftoverBlocks`.
class ShellExtensionReads;
void AddShellExtensions(RegistryStore& store, const ClassesRoots& classes, ShellExtensionReads& reads,
                        StringView handlersPath, bool leftoverBlocks, const ViewNodes& into);

// What the handlers' loader asks of the load it is part of, each read when first
// asked and kept for the load's other sources (LoadReads in LoadReads.h).
class ShellExtensionReads {
public:
    // The value names of both Blocked lists (ReadBlockedNames).
    virtual const std::vector<MergedName>& BlockedNames() = 0;
    // The CLSIDs the installed packages declare, in the registry's order.
    virtual const std::vector<String>& DeclaredClasses() = 0;

protected:
    ~ShellExtensionReads() = default;
};

// What the view shows of a handler node or a block node.
struct ShellExtensionFacts {
    enum class File : std::uint8_t { Exists, Missing, NotRegistered };
    String clsid;  // empty: the key names no CLSID
    std::optional<String> displayName;  // the class key's default value, when it holds text
    // A handler key's default value, as stored, when it names a class other than the
    // one its name names (compared ignoring letter case): Explorer does not use it.
    std::optional<String> unusedValue;
    String dll;                         // InprocServer32's default value, expanded; empty when there is none
    File file = File::NotRegistered;
    BlockedIn blocked;

    // "Rozszerzenie: <display name>", "Rozszerzenie: brak opisu" or "Rozszerzenie:
    // brak identyfikatora"; with an unused default value, " (wartość domyślna <value>
    // nie jest używana)" follows.
    String ExtensionLine() const;
    // "Plik: istnieje", "Plik: nie istnieje" or "Plik: nie zarejestrowany"; empty
    // without a CLSID.
    String FileLine() const;
    // The text a block of it holds: its display name, else `keyName`.
    String BlockText(StringView keyName) const;
};

// What the DLL's existence is looked up with: a name without a folder is looked for
// in the system folder, then in the Windows folder.
struct ShellExtensionFileServices {
    ProgramSearchService& programs;  // whether a file exists; expanding REG_EXPAND_SZ
    KnownFolderService& folders;
};

// Reads the facts of `node` (a Handler or a Block): the class's keys merged from
// both hives' CLSID, the user's values over the machine's.
ShellExtensionFacts ReadShellExtension(RegistryStore& store, const ClassesRoots& classes, const BlockedLists& blocked,
                                       const MenuNode& node, const ShellExtensionFileServices& services);
// Only what names the class of `node`: its CLSID, display name and DLL (expanded with
// `programs`); the file and the blocks are not looked at.
ShellExtensionFacts ReadShellExtensionClass(RegistryStore& store, const ClassesRoots& classes, const MenuNode& node,
                                            ProgramSearchService& programs);
// The same for a handler whose CLSID `clsid` is known already (its key is not opened);
// empty: none.
ShellExtensionFacts ReadShellExtensionClassOf(RegistryStore& store, const ClassesRoots& classes, String clsid,
                                              ProgramSearchService& programs);
