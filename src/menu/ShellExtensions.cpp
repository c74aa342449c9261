/*
 * Reads the shell extension handlers registered below a menu's key and the lists that block them,
 * and turns them into view nodes and into the facts shown for one node. AddShellExtensions builds
 * the tree: it merges the handler names of both hives, resolves each to a CLSID and looks that up
 * in the blocked names, which must be sorted by CompareRegistryNames for IsBlocked to work. For a
 * single node, ReadShellExtension settles the CLSID through ReadShellExtensionClass, then adds the
 * block state and whether the DLL exists.
 */
#include "menu/ShellExtensions.h"

#include <algorithm>
#include <utility>

#include "platform/registry/RegKey.h"
#include "platform/registry/RegistryNames.h"
#include "menu/MergedNames.h"
#include "menu/NodeKey.h"
#include "menu/NodeKinds.h"
#include "menu/Schema.h"

bool IsClsid(StringView text)
{
    constexpr StringView shape = u"{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    // The length is tested first, which keeps text[i] in range below and already refuses a CLSID
    // written without braces.
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const char16_t unit = text[i];
        const bool hex = (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'f') || (unit >= u'A' && unit <= u'F');
        // An x in the pattern takes one hex digit of either case; braces and hyphens have to be
        // met exactly.
        if (shape[i] == u'x' ? !hex : unit != shape[i]) return false;
    }
    return true;
}

String HandlerClsid(StringView keyName, const std::optional<String>& defaultValue)
{
    // The key's name goes before its default value, so when both are CLSIDs the value is not used;
    // ReadShellExtensionClass reports that case. The result is empty when neither is one.
    if (IsClsid(keyName)) return String(keyName);
    if (defaultValue && IsClsid(*defaultValue)) return *defaultValue;
    return {};
}

BlockedIn ReadBlocked(RegistryStore& store, const BlockedLists& lists, StringView clsid)
{
    // The value's presence alone counts, not its type or data. A list that is absent or cannot be
    // opened counts as not holding the class.
    const auto holds = [&](const KeyRef& list) {
        RegKey key;
        RegValue ignored;
        return RegKey::Open(store, list, RegAccess::QueryValue, key) == RegStatus::Ok &&
               key.Read(clsid, ignored) == RegStatus::Ok;
    };
    return {holds(lists.machine), holds(lists.user)};
}

namespace {

// The text of a REG_SZ or REG_EXPAND_SZ that holds some.
std::optional<String> TextOf(const RegValue& value)
{
    std::optional<String> text = value.AsText();
    if (text && text->empty()) text.reset();
    return text;
}

// The default value's text of the subkey `name` of the copies that hold it, the
// user's over the machine's.
std::optional<String> DefaultTextOf(const RegKey& machine, const RegKey& user, const MergedName& name)
{
    for (const auto& [held, parent] : {std::pair{name.user, &user}, std::pair{name.machine, &machine}}) {
        RegKey key;
        RegValue value;
        // A copy that is not there or cannot be opened is passed over, and the next one is asked.
        if (!held || !parent->IsOpen() || parent->OpenSubkey(name.name, RegAccess::QueryValue, key) != RegStatus::Ok) {
            continue;
        }
        const RegStatus status = key.Read(Schema::DefaultValue, value);
        // Only a missing default value passes the question on to the machine's copy. A user's
        // value that is empty, not text or unreadable ends the search with nothing, so it hides
        // the machine's value.
        if (status == RegStatus::NotFound) continue;
        return status == RegStatus::Ok ? TextOf(value) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::vector<MergedName> ReadBlockedNames(RegistryStore& store, const BlockedLists& lists)
{
    const auto names = [&store](const KeyRef& list) {
        std::vector<String> read;
        RegKey key;
        // A list that cannot be read counts as empty, and names from a failed read are dropped.
        if (RegKey::Open(store, list, RegAccess::Read, key) != RegStatus::Ok || key.ValueNames(read) != RegStatus::Ok) {
            read.clear();
        }
        // A key's default value has an empty name and names no class, so it is left out before the
        // lists are merged.
        std::erase_if(read, [](const String& name) { return name.empty(); });
        // IsBlocked bisects the merged list by this comparison, and the registry promises no order
        // for the values of a key.
        std::sort(read.begin(), read.end(), [](StringView a, StringView b) { return CompareRegistryNames(a, b) < 0; });
        return read;
    };
    std::vector<String> machine = names(lists.machine);
    std::vector<String> user = names(lists.user);
    return MergeNames(machine, user);
}

bool IsBlocked(const std::vector<MergedName>& blocks, StringView clsid)
{
    // The search gives the first name not below `clsid`, which may be a different one: with "{A}"
    // and "{C}" in the list, "{B}" lands on "{C}". The comparison in the return tells a hit from
    // such a neighbour.
    const auto found = std::lower_bound(blocks.begin(), blocks.end(), clsid, [](const MergedName& block, StringView name) {
        return CompareRegistryNames(block.name, name) < 0;
    });
    return found != blocks.end() && SameRegistryName(found->name, clsid);
}

namespace {

// The blocks whose class has no key in either hive's CLSID and that no package
// declares (the packages are walked only for a block without a class's key).
std::vector<MergedName> Leftovers(RegistryStore& store, const ClassesRoots& classes, ShellExtensionReads& reads,
                                  std::vector<MergedName> blocks)
{
    RegKey machine;
    RegKey user;
    (void)RegKey::Open(store, classes.machine.Child(ShellExtensions::ClassesKey), RegAccess::QueryValue, machine);
    (void)RegKey::Open(store, classes.user.Child(ShellExtensions::ClassesKey), RegAccess::QueryValue, user);
    // A class's key that exists but refuses to be opened is there all the same.
    const auto has = [](const RegKey& clsid, StringView name) {
        RegKey key;
        return clsid.IsOpen() && clsid.OpenSubkey(name, RegAccess::QueryValue, key) != RegStatus::NotFound;
    };
    const auto declared = [&](StringView name) {
        const std::vector<String>& declaredClasses = reads.DeclaredClasses();
        // The comparison has to be the one the list is sorted by, or the search would miss names
        // that are there.
        return std::binary_search(declaredClasses.begin(), declaredClasses.end(), name,
                                  [](StringView a, StringView b) { return CompareRegistryNames(a, b) < 0; });
    };
    // `declared` stands last because || stops at the first true, which is what spares the walk of
    // the packages. `blocks` was taken by value, so erasing here leaves the caller's list whole.
    std::erase_if(blocks, [&](const MergedName& block) {
        return has(machine, block.name) || has(user, block.name) || declared(block.name);
    });
    return blocks;
}

}  // namespace

void AddShellExtensions(RegistryStore& store, const ClassesRoots& classes, ShellExtensionReads& reads,
                        StringView handlersPath, bool leftoverBlocks, const ViewNodes& into)
{
    RegKey machine;
    RegKey user;
    (void)RegKey::Open(store, classes.machine.Child(handlersPath).Folded(), RegAccess::Read, machine);
    (void)RegKey::Open(store, classes.user.Child(handlersPath).Folded(), RegAccess::Read, user);
    std::vector<String> machineNames;
    std::vector<String> userNames;
    // A hive whose names cannot be listed counts as having none, and the other hive's handlers are
    // still shown.
    if (machine.IsOpen() && machine.SubkeyNames(machineNames) != RegStatus::Ok) machineNames.clear();
    if (user.IsOpen() && user.SubkeyNames(userNames) != RegStatus::Ok) userNames.clear();
    const std::vector<MergedName> handlers = MergeNames(machineNames, userNames);
    // Leaves before the Blocked lists are asked for when there is neither a handler to match with
    // them nor a call for leftovers.
    if (handlers.empty() && !leftoverBlocks) return;

    const std::vector<MergedName>& blocks = reads.BlockedNames();
    const std::vector<MergedName> leftovers = leftoverBlocks ? Leftovers(store, classes, reads, blocks) : std::vector<MergedName>{};
    // The group is added only once it is certain to have something in it.
    if (handlers.empty() && leftovers.empty()) return;

    // The index the group is about to get, taken before Add appends it; the handlers and the
    // leftover group name it as their parent.
    const std::size_t group = into.nodes.size();
    into.Add(NodeKind::Extensions, OwnerOfCopies(machine.IsOpen(), user.IsOpen()), into.top,
             String(ShellExtensions::GroupName), String(handlersPath));
    for (const MergedName& handler : handlers) {
        // A handler that yields no CLSID cannot be matched with a block, so it is not drawn as
        // switched off.
        const String clsid = HandlerClsid(handler.name, DefaultTextOf(machine, user, handler));
        into.Add(NodeKind::Handler, OwnerOfCopies(handler.machine, handler.user), group, handler.name,
                 Schema::ChildPath(handlersPath, handler.name))
            .switchedOff = !clsid.empty() && IsBlocked(blocks, clsid);
        into.NoteKeyText(clsid);
    }
    if (leftovers.empty()) return;
    // The leftover group counts as present in each hive that at least one of its blocks comes
    // from, even when no single block is in both.
    const bool inMachine = std::any_of(leftovers.begin(), leftovers.end(), [](const MergedName& b) { return b.machine; });
    const bool inUser = std::any_of(leftovers.begin(), leftovers.end(), [](const MergedName& b) { return b.user; });
    // Their node paths are the Blocked lists' path below each list's hive.
    const String listPath = Schema::ChildPath(u"", BlockedListPath);
    const std::size_t leftoverGroup = into.nodes.size();
    into.Add(NodeKind::Blocks, OwnerOfCopies(inMachine, inUser), group, String(ShellExtensions::LeftoverGroupName), listPath);
    for (const MergedName& block : leftovers) {
        into.Add(NodeKind::Block, OwnerOfCopies(block.machine, block.user), leftoverGroup, block.name,
                 Schema::ChildPath(listPath, block.name))
            .switchedOff = true;
    }
}

String ShellExtensionFacts::ExtensionLine() const
{
    // Without a CLSID there is no class to describe, so the line ends here and neither a name nor
    // an unused value is mentioned.
    if (clsid.empty()) return u"Rozszerzenie: brak identyfikatora";
    String line = u"Rozszerzenie: " + displayName.value_or(u"brak opisu");
    if (unusedValue) line += u" (wartość domyślna " + *unusedValue + u" nie jest używana)";
    return line;
}

String ShellExtensionFacts::FileLine() const
{
    // A node without a class gets no file line at all, as ExtensionLine already says that the
    // identifier is missing.
    if (clsid.empty()) return {};
    switch (file) {
    case File::Exists: return u"Plik: istnieje";
    case File::Missing: return u"Plik: nie istnieje";
    case File::NotRegistered: return u"Plik: nie zarejestrowany";
    }
    return {};
}

String ShellExtensionFacts::BlockText(StringView keyName) const
{
    // The class's display name when it has one, else the name of the key.
    return displayName.value_or(String(keyName));
}

namespace {

// The key `below` of the class `clsid`, both hives' copies merged.
RegStatus OpenClassKey(RegistryStore& store, const ClassesRoots& classes, StringView clsid, StringView below,
                       NodeKey& out)
{
    String path = Schema::ChildPath(Schema::ChildPath(u"", ShellExtensions::ClassesKey), clsid);
    // An empty `below` means the class's own key.
    if (!below.empty()) path = Schema::ChildPath(path, below);
    return NodeKey::OpenInClasses(store, classes, path, out);
}

std::optional<String> DefaultTextOf(const NodeKey& key)
{
    String text = key.ReadText(Schema::DefaultValue);
    // An empty text becomes nullopt so that ExtensionLine and BlockText use their substitutes
    // instead of showing a blank.
    if (text.empty()) return std::nullopt;
    return text;
}

// The display name and the DLL of the class `facts.clsid`, when it names one.
void ReadClassNames(RegistryStore& store, const ClassesRoots& classes, ProgramSearchService& programs,
                    ShellExtensionFacts& facts)
{
    if (facts.clsid.empty()) return;
    // The two keys are opened independently, so a class without a server key still gets its
    // display name, and one without a display name still gets its DLL.
    if (NodeKey key; OpenClassKey(store, classes, facts.clsid, {}, key) == RegStatus::Ok) {
        facts.displayName = DefaultTextOf(key);
    }
    if (NodeKey server; OpenClassKey(store, classes, facts.clsid, ShellExtensions::ServerKey, server) == RegStatus::Ok) {
        RegValue value;
        if (server.Read(Schema::DefaultValue, value) == RegStatus::Ok) {
            const std::optional<String> text = TextOf(value);
            // The type decides about variables: "%SystemRoot%\a.dll" is expanded from a
            // REG_EXPAND_SZ but kept letter for letter from a REG_SZ. That is why the value is
            // read here instead of only its text.
            if (text) facts.dll = value.type == RegType::ExpandSz ? programs.ExpandVariables(*text) : *text;
        }
    }
}

bool FileFound(StringView dll, const ShellExtensionFileServices& services)
{
    String path(dll);
    // Quotes are removed only as a pair. The size test keeps a text of one quote, which is both
    // its front and its back, from passing as one.
    if (path.size() >= 2 && path.front() == u'"' && path.back() == u'"') path = path.substr(1, path.size() - 2);
    // Text with a separator or a colon is a path and is tested as it stands. A bare name such as
    // "a.dll" is looked for in the system folder, then in the Windows folder.
    if (path.find_first_of(u"\\/:") != String::npos) return services.programs.FileExists(path);
    for (const String& folder : {services.folders.SystemFolder(), services.folders.WindowsFolder()}) {
        // An empty folder is skipped, because joined with it the name would become "\a.dll" and be
        // looked for at the root of the current drive.
        if (!folder.empty() && services.programs.FileExists(Schema::ChildPath(folder, path))) return true;
    }
    return false;
}

}  // namespace

ShellExtensionFacts ReadShellExtension(RegistryStore& store, const ClassesRoots& classes, const BlockedLists& blocked,
                                       const MenuNode& node, const ShellExtensionFileServices& services)
{
    ShellExtensionFacts facts = ReadShellExtensionClass(store, classes, node, services.programs);
    // Both steps below depend on the class: the Blocked lists are searched by its CLSID, and the
    // DLL comes from its key.
    if (facts.clsid.empty()) return facts;
    facts.blocked = ReadBlocked(store, blocked, facts.clsid);
    // Without a DLL there is nothing to look for, and `file` keeps its initial value.
    if (!facts.dll.empty()) {
        facts.file = FileFound(facts.dll, services) ? ShellExtensionFacts::File::Exists
                                                    : ShellExtensionFacts::File::Missing;
    }
    return facts;
}

ShellExtensionFacts ReadShellExtensionClass(RegistryStore& store, const ClassesRoots& classes, const MenuNode& node,
                                            ProgramSearchService& programs)
{
    ShellExtensionFacts facts;
    // The node of a Blocked list's value has the CLSID as its name, so no key is opened to find
    // it.
    if (RowOf(node).blockValue) {
        facts.clsid = node.name;
    } else {
        NodeKey key;
        std::optional<String> value;
        if (NodeKey::Open(store, classes, node, RegAccess::QueryValue, key) == RegStatus::Ok) value = DefaultTextOf(key);
        facts.clsid = HandlerClsid(node.name, value);
        // A key named "{A}" whose default value is "{B}" gives clsid "{A}" and unusedValue "{B}".
        // Under a key name that is no CLSID, the default value itself became the clsid, so the two
        // are equal and nothing is reported.
        if (value && IsClsid(*value) && !SameRegistryName(*value, facts.clsid)) facts.unusedValue = value;
    }
    ReadClassNames(store, classes, programs, facts);
    return facts;
}

ShellExtensionFacts ReadShellExtensionClassOf(RegistryStore& store, const ClassesRoots& classes, String clsid,
                                              ProgramSearchService& programs)
{
    // For a caller that has a CLSID and no node. Only the display name and the DLL are read; the
    // block state and the file's existence are not looked up.
    ShellExtensionFacts facts;
    facts.clsid = std::move(clsid);
    ReadClassNames(store, classes, programs, facts);
    return facts;
}
