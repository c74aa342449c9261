#pragma once
// The commands of packaged apps in Windows 11's own menu. An installed package that
// declares COM classes has a key PackagedCom\Package\<package full name> in the
// machine's or the user's classes (merged as entries are), one subkey per class below
// its "Class" key; its manifest, AppxManifest.xml in the package's folder, declares
// the commands: FileExplorerContextMenus (ItemType elements by the types they are
// for, each holding Verb elements, each an Id and a Clsid) and
// FileExplorerClassicContextMenuHandler (ExtensionHandler elements, each a Type and
// a Clsid, shown under "Show more options"). The text of a command comes from the
// app's code when the menu opens; it is not in the manifest. A command is switched
// off as a shell extension handler is, by its CLSID in a Blocked list.
//
// The program reads the keys and the manifest as data (PackageService); it never
// loads a package's code or creates its COM object.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/String.h"
#include "platform/registry/RegistryStore.h"
#include "platform/system/System.h"
#include "menu/MenuNode.h"
#include "menu/MergedNames.h"


namespace PackagedApps {
// The text of the group that ends a view's tree.
inline constexpr StringView GroupName = u"Aplikacje (menu Windows 11)";
// The classes' key of the packages, a package's key of its classes.
inline constexpr StringView PackagesKey = u"PackagedCom\\Package";
inline constexpr StringView ClassesKey = u"Class";
// Below the desktop user's classes: a package's repository key, which names its
// folder and its display name.
inline constexpr StringView RepositoryKey =
    u"Local Settings\\Software\\Microsoft\\Windows\\CurrentVersion\\AppModel\\Repository\\Packages";
inline constexpr StringView RootFolderValue = u"PackageRootFolder";
inline constexpr StringView DisplayNameValue = u"DisplayName";
inline constexpr StringView ManifestFile = u"AppxManifest.xml";
// The manifest's categories of the two kinds of command.
inline constexpr StringView MenusCategory = u"windows.fileExplorerContextMenus";
inline constexpr StringView ClassicCategory = u"windows.fileExplorerClassicContextMenuHandler";
}  // namespace PackagedApps

// What the packages' commands are read with.
struct PackageReadServices {
    PackageService& packages;
    ResourceTextService& texts;  // a display name of "ms-resource:" form
};

// One package that declares COM classes, as the walk of PackagedCom\Package finds it.
struct InstalledPackage {
    String fullName;
    NodeOwner owner = NodeOwner::Machine;
    std::vector<String> classes;  // the names of its Class key's subkeys, both hives merged
};

// The packages of both classes of `classes`, merged as entries are, in the registry's
// order of names.
std::vector<InstalledPackage> ReadInstalledPackages(RegistryStore& store, const ClassesRoots& classes);

// The CLSIDs the packages declare (their classes' keys), sorted as the registry
// orders names.
std::vector<String> DeclaredClasses(const std::vector<InstalledPackage>& packages);

// A command a manifest declares: a Verb (with its Id) or a classic handler (no Id),
// with every type it is declared for. One Verb Id with one class declared for
// several types is one command.
struct PackagedCommand {
    String clsid;  // written "{...}"
    String verb;   // the Verb's Id; empty for a classic handler
    std::vector<String> types;

    bool Classic() const noexcept { return verb.empty(); }
    // "<display name>: <Verb Id>", a classic handler "<display name>: <CLSID>".
    String NodeName(StringView displayName) const;
    bool operator==(const PackagedCommand&) const = default;
};

// The commands of a manifest read as data, in the order it declares them. Elements
// and attributes are matched by their local names, whatever their namespace prefix.
std::vector<PackagedCommand> CommandsOf(const XmlDocument& manifest);
// The manifest's Properties\DisplayName, as it is written; nothing without one.
std::optional<String> ManifestDisplayName(const XmlDocument& manifest);
// The package's name: its full name up to the first "_".
String PackageNameOf(StringView fullName);
// A CLSID as the manifest writes it (without braces), written "{...}".
String BracedClsid(StringView clsid);

// One package's manifest, read.
struct PackageManifest {
    enum class Problem : std::uint8_t { None, NoFolder, NoFile, Malformed, TooLarge };
    String fullName;
    NodeOwner owner = NodeOwner::Machine;
    Problem problem = Problem::None;
    std::uint32_t line = 0;  // Malformed: where the reader stopped
    String path;             // the manifest's path; empty without a folder
    String displayName;      // by the display-name rule (ReadPackageManifest)
    std::vector<PackagedCommand> commands;

    // What the view's "Aplikacja:" line says: the display name, or why the manifest
    // cannot be read ("brak pliku", "brak folderu pakietu", "błędny XML (wiersz <n>)",
    // "plik większy niż 4 MiB").
    String ApplicationLine() const;
    // The name of the one node of a package whose manifest cannot be read.
    String UnreadableNodeName() const;
};

// Reads the manifest of `package`: its folder by the system's package query, else the
// repository key's "PackageRootFolder" in the desktop user's classes; the display
// name is the manifest's Properties\DisplayName ("ms-resource:X" read through the
// system as "@{<full name>?ms-resource://<package name>/Resources/X}", an absolute
// "ms-resource://..." as it stands), where that fails the repository key's
// "DisplayName" read the same way, else the package's name.
PackageManifest ReadPackageManifest(RegistryStore& store, const ClassesRoots& classes, const InstalledPackage& package,
                                    const PackageReadServices& services);

// Whether a command declared for `types` is in the menu that the commands of type
// `sourceType` reach (compared ignoring letter case); none is when it is empty.
bool ReachesView(const std::vector<String>& types, StringView sourceType);

// Adds the group "Aplikacje (menu Windows 11)" and its nodes to `into` when the
// commands of type `type` (a source's key, Views.h) hold any: one node per command
// that reaches it (NodeKind::PackagedCommand, named by NodeName, its node path the
// class's key below the package's, owned as its package, drawn switched off when
// blocked in either Blocked list), and one node per package whose manifest cannot be
// read. A source that follows another of packaged commands adds to that one's group,
// each node once (the whole menu of a type gathers the commands of several).
// `manifests` are the installed packages' (ReadPackageManifest), `blocks` the Blocked
// lists' names (ReadBlockedNames): a load reads them once for all its sources
// (LoadReads.h).
void AddPackagedCommands(const std::vector<PackageManifest>& manifests, const std::vector<MergedName>& blocks,
                         StringView type, const ViewNodes& into);

// The node path of a package's key, and of one of its classes.
String PackageNodePath(StringView fullName);
String PackagedClassNodePath(StringView fullName, StringView clsid);
// What a packaged command's node path names: the package's full name and the class
// (empty for a package's own node).
struct PackagedNodeNames {
    String fullName;
    String clsid;
};
PackagedNodeNames NamesOfPackagedNode(StringView path);

// What the view shows of a packaged command's node: the package's manifest read
// again and the command of the node's name found in it (none: its package's node).
struct PackagedCommandFacts {
    PackageManifest manifest;
    std::optional<PackagedCommand> command;
};
PackagedCommandFacts ReadPackagedCommand(RegistryStore& store, const ClassesRoots& classes, const MenuNode& node,
                                         const PackageReadServices& services);
