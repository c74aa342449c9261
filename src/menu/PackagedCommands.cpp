/*
 * Turns the packages registered in the classes, and the manifests in their folders, into nodes of
 * a menu view. ReadInstalledPackages lists the packages, ReadPackageManifest finds a package's
 * manifest, takes its commands through CommandsOf and settles a display name, and
 * AddPackagedCommands adds the commands that reach one type. Manifests and blocked names are
 * handed in, so they have to be read before nodes are added. A node is tied to its command by name
 * and path: ReadPackagedCommand takes the path apart, reads the manifest again and compares both.
 */
#include "menu/PackagedCommands.h"

#include <algorithm>
#include <string>

#include "platform/registry/RegKey.h"
#include "platform/registry/RegistryNames.h"
#include "menu/Schema.h"
#include "menu/ShellExtensions.h"

namespace {

// The name without its namespace prefix: "desktop4:Verb" is "Verb".
StringView LocalName(StringView name)
{
    // The cut is at the first colon, and a name without one comes back whole. The result is a view
    // into `name`, so it must not outlive that text.
    const std::size_t colon = name.find(u':');
    return colon == StringView::npos ? name : name.substr(colon + 1);
}

bool Named(const XmlElement& element, StringView localName)
{
    return LocalName(element.name) == localName;
}

std::optional<String> AttributeOf(const XmlElement& element, StringView localName)
{
    // The first attribute whose local name fits wins. One that is present but empty gives an empty
    // string, not nullopt, so callers that need text test for both.
    for (const auto& [name, value] : element.attributes) {
        if (LocalName(name) == localName) return value;
    }
    return std::nullopt;
}

// The element `element` lies in, when it is named `localName`.
const XmlElement* ParentNamed(const XmlDocument& document, const XmlElement& element, StringView localName)
{
    // Elements lie in one flat list and refer to their parent by index. An index past the end
    // counts as having no parent, which keeps the lookup below in range.
    if (element.parent >= document.elements.size()) return nullptr;
    const XmlElement& parent = document.elements[element.parent];
    return Named(parent, localName) ? &parent : nullptr;
}

// Whether `element` (a FileExplorerContextMenus or FileExplorerClassicContextMenuHandler)
// lies in an Extension of `category`.
bool InExtension(const XmlDocument& document, const XmlElement& element, StringView category)
{
    const XmlElement* extension = ParentNamed(document, element, u"Extension");
    // A missing Category gives nullopt, which never equals the filled optional on the right, so an
    // Extension without one is turned down.
    return extension && AttributeOf(*extension, u"Category") == std::optional<String>(category);
}

void AddCommand(std::vector<PackagedCommand>& commands, String clsid, String verb, String type)
{
    // Verbs are compared exactly, CLSIDs without regard to case. Verb "Open" with one class,
    // declared for ".txt" and then for ".md", becomes one command with both types, and a later
    // ".TXT" adds nothing. Classic handlers all have an empty verb, so they are folded by class
    // alone.
    for (PackagedCommand& command : commands) {
        if (command.verb == verb && SameRegistryName(command.clsid, clsid)) {
            if (std::none_of(command.types.begin(), command.types.end(),
                             [&](const String& known) { return SameRegistryName(known, type); })) {
                command.types.push_back(std::move(type));
            }
            return;
        }
    }
    commands.push_back({std::move(clsid), std::move(verb), {std::move(type)}});
}

// A display name of "ms-resource:" form, read through the system; any other as it stands.
std::optional<String> ReadableName(StringView name, StringView fullName, ResourceTextService& texts)
{
    constexpr StringView resource = u"ms-resource:";
    constexpr StringView absolute = u"ms-resource://";
    if (name.empty()) return std::nullopt;
    if (name.substr(0, resource.size()) != resource) return String(name);
    String reference(name);
    if (name.substr(0, absolute.size()) != absolute) {
        reference = String(absolute);
        reference.append(PackageNameOf(fullName)).append(u"/Resources/").append(name.substr(resource.size()));
    }
    const std::optional<String> text = texts.PackageText(u"@{" + String(fullName) + u"?" + reference + u"}");
    // An empty answer counts as a failure, so that ReadPackageManifest goes on to its next source
    // of a name.
    if (!text || text->empty()) return std::nullopt;
    return *text;
}

// The repository key of a package, in the desktop user's classes.
KeyRef RepositoryKeyOf(const ClassesRoots& classes, StringView fullName)
{
    return classes.user.Child(PackagedApps::RepositoryKey).Child(fullName);
}

// A key that cannot be opened, a value that is missing or not text, and an empty text all give
// nullopt, so a caller that gets a string has one with content.
std::optional<String> RepositoryText(RegistryStore& store, const ClassesRoots& classes, StringView fullName,
                                     StringView value)
{
    RegKey key;
    RegValue read;
    if (RegKey::Open(store, RepositoryKeyOf(classes, fullName), RegAccess::QueryValue, key) != RegStatus::Ok ||
        key.Read(value, read) != RegStatus::Ok) {
        return std::nullopt;
    }
    const std::optional<String> text = read.AsText();
    if (!text || text->empty()) return std::nullopt;
    return *text;
}

// The subkey names of `key`, in the registry's order; none when it cannot be read.
std::vector<String> SubkeyNamesOf(const RegKey& key)
{
    std::vector<String> names;
    // Names gathered before a failure are dropped, so that part of a list is not taken for the
    // whole.
    if (!key.IsOpen() || key.SubkeyNames(names) != RegStatus::Ok) names.clear();
    return names;
}

}  // namespace

std::vector<InstalledPackage> ReadInstalledPackages(RegistryStore& store, const ClassesRoots& classes)
{
    // Either key may be absent. The results of opening them are ignored because a key left closed
    // simply gives no names below.
    RegKey machine;
    RegKey user;
    (void)RegKey::Open(store, classes.machine.Child(PackagedApps::PackagesKey), RegAccess::Read, machine);
    (void)RegKey::Open(store, classes.user.Child(PackagedApps::PackagesKey), RegAccess::Read, user);
    std::vector<String> machineNames = SubkeyNamesOf(machine);
    std::vector<String> userNames = SubkeyNamesOf(user);
    std::vector<InstalledPackage> packages;
    ForEachMergedName(machineNames, userNames, [&](MergedName&& merged) {
        InstalledPackage& package = packages.emplace_back();
        package.owner = OwnerOfCopies(merged.machine, merged.user);
        // Looks into a hive only when the package has a key there. It reads merged.name by
        // reference, so the name may be moved out only after the classes of both hives are
        // gathered.
        const auto classesOf = [&](bool held, const RegKey& all) {
            RegKey key;
            if (held && all.IsOpen()) {
                (void)all.OpenSubkey(Schema::ChildPath(merged.name, PackagedApps::ClassesKey), RegAccess::Read, key);
            }
            return SubkeyNamesOf(key);
        };
        std::vector<String> machineClasses = classesOf(merged.machine, machine);
        std::vector<String> userClasses = classesOf(merged.user, user);
        for (MergedName& clsid : MergeNames(machineClasses, userClasses)) package.classes.push_back(std::move(clsid.name));
        package.fullName = std::move(merged.name);
    });
    return packages;
}

std::vector<String> DeclaredClasses(const std::vector<InstalledPackage>& packages)
{
    std::vector<String> declared;
    for (const InstalledPackage& package : packages) declared.insert(declared.end(), package.classes.begin(), package.classes.end());
    // A binary search over this list, such as the one in Leftovers, has to compare the same way. A
    // class that two packages declare stays in the list twice, which does not disturb a search.
    std::sort(declared.begin(), declared.end(), [](StringView a, StringView b) { return CompareRegistryNames(a, b) < 0; });
    return declared;
}

String PackagedCommand::NodeName(StringView displayName) const
{
    // ReadPackagedCommand compares this text with a node's name to find the command again, so a
    // change here affects that lookup as well as what is shown.
    return String(displayName) + u": " + (Classic() ? clsid : verb);
}

String BracedClsid(StringView clsid)
{
    // Only the first character is looked at, so text that opens with a brace is kept as it is.
    // Commands need the braced form to match the names in the Blocked lists. Empty text would give
    // "{}"; CommandsOf drops it beforehand.
    if (!clsid.empty() && clsid.front() == u'{') return String(clsid);
    String braced;
    braced.reserve(clsid.size() + 2);
    braced.push_back(u'{');
    braced.append(clsid);
    braced.push_back(u'}');
    return braced;
}

std::vector<PackagedCommand> CommandsOf(const XmlDocument& manifest)
{
    std::vector<PackagedCommand> commands;
    // One pass over the flat list. Each candidate is checked upwards through its parents instead
    // of by descending from the root, so a Verb or ExtensionHandler in any other place is passed
    // over.
    for (const XmlElement& element : manifest.elements) {
        if (Named(element, u"Verb")) {
            // The chain must be Verb, ItemType, FileExplorerContextMenus, then an Extension of the
            // right category. The type stands on the ItemType, so all Verbs directly below it
            // share that type.
            const XmlElement* itemType = ParentNamed(manifest, element, u"ItemType");
            const XmlElement* menus = itemType ? ParentNamed(manifest, *itemType, u"FileExplorerContextMenus") : nullptr;
            if (!menus || !InExtension(manifest, *menus, PackagedApps::MenusCategory)) continue;
            const std::optional<String> type = AttributeOf(*itemType, u"Type");
            const std::optional<String> id = AttributeOf(element, u"Id");
            const std::optional<String> clsid = AttributeOf(element, u"Clsid");
            // An empty Id has to be refused: Classic() goes by an empty verb, so such a Verb would
            // pass for a classic handler.
            if (!type || !id || id->empty() || !clsid || clsid->empty()) continue;
            AddCommand(commands, BracedClsid(*clsid), *id, *type);
        } else if (Named(element, u"ExtensionHandler")) {
            const XmlElement* handler = ParentNamed(manifest, element, u"FileExplorerClassicContextMenuHandler");
            if (!handler || !InExtension(manifest, *handler, PackagedApps::ClassicCategory)) continue;
            // A classic handler carries its type itself, not on a parent element.
            const std::optional<String> type = AttributeOf(element, u"Type");
            const std::optional<String> clsid = AttributeOf(element, u"Clsid");
            if (!type || !clsid || clsid->empty()) continue;
            // The empty verb is what marks the command as classic.
            AddCommand(commands, BracedClsid(*clsid), {}, *type);
        }
    }
    return commands;
}

std::optional<String> ManifestDisplayName(const XmlDocument& manifest)
{
    for (const XmlElement& element : manifest.elements) {
        // An element of this name counts only below Properties, and that below Package. Its text
        // is returned even when empty; ReadableName then makes that no name, and the repository's
        // name is tried.
        if (!Named(element, u"DisplayName")) continue;
        const XmlElement* properties = ParentNamed(manifest, element, u"Properties");
        if (properties && properties->parent < manifest.elements.size() &&
            ParentNamed(manifest, *properties, u"Package")) {
            return element.text;
        }
    }
    return std::nullopt;
}

String PackageNameOf(StringView fullName)
{
    // Without a "_" find gives npos and the whole name is kept: "Foo_1.0_x64" gives "Foo", and
    // "Foo" stays "Foo".
    return String(fullName.substr(0, fullName.find(u'_')));
}

String PackageManifest::ApplicationLine() const
{
    switch (problem) {
    case Problem::None: return u"Aplikacja: " + displayName;
    case Problem::NoFolder: return u"Aplikacja: brak folderu pakietu";
    case Problem::NoFile: return u"Aplikacja: brak pliku";
    case Problem::Malformed: return u"Aplikacja: błędny XML (wiersz " + Utf8ToString(std::to_string(line)) + u")";
    case Problem::TooLarge: return u"Aplikacja: plik większy niż 4 MiB";
    }
    // Reached only by a value outside the enumeration, since every Problem has its case above.
    return {};
}

String PackageManifest::UnreadableNodeName() const
{
    // The display name is settled only after a manifest was read, so the package's name is used
    // here.
    return PackageNameOf(fullName) + u": (nie można odczytać manifestu)";
}

PackageManifest ReadPackageManifest(RegistryStore& store, const ClassesRoots& classes, const InstalledPackage& package,
                                    const PackageReadServices& services)
{
    // Each failure returns early with `problem` set and with displayName and commands still empty,
    // so users of the result have to look at `problem` first.
    PackageManifest manifest;
    manifest.fullName = package.fullName;
    manifest.owner = package.owner;
    std::optional<String> folder = services.packages.PackageFolder(package.fullName);
    // An empty answer from the system is treated like none.
    if (!folder || folder->empty()) folder = RepositoryText(store, classes, package.fullName, PackagedApps::RootFolderValue);
    if (!folder) {
        manifest.problem = PackageManifest::Problem::NoFolder;
        return manifest;
    }
    while (!folder->empty() && (folder->back() == u'\\' || folder->back() == u'/')) folder->pop_back();
    // Separators at the folder's end were taken off above because ChildPath adds its own;
    // "C:\Apps\Foo\" would otherwise get two before the file name.
    manifest.path = Schema::ChildPath(*folder, PackagedApps::ManifestFile);
    const XmlDocument document = services.packages.ReadXmlFile(manifest.path);
    switch (document.status) {
    case XmlDocument::Status::Read: break;
    case XmlDocument::Status::NoFile: manifest.problem = PackageManifest::Problem::NoFile; return manifest;
    case XmlDocument::Status::TooLarge: manifest.problem = PackageManifest::Problem::TooLarge; return manifest;
    case XmlDocument::Status::Malformed:
        manifest.problem = PackageManifest::Problem::Malformed;
        manifest.line = document.line;
        return manifest;
    }
    manifest.commands = CommandsOf(document);
    std::optional<String> name;
    if (const std::optional<String> declared = ManifestDisplayName(document)) {
        name = ReadableName(*declared, package.fullName, services.texts);
    }
    // Reached both when the manifest has no DisplayName and when its text could not be read. The
    // stored name may be a resource reference too, so it also goes through ReadableName.
    if (!name) {
        if (const std::optional<String> stored =
                RepositoryText(store, classes, package.fullName, PackagedApps::DisplayNameValue)) {
            name = ReadableName(*stored, package.fullName, services.texts);
        }
    }
    manifest.displayName = name.value_or(PackageNameOf(package.fullName));
    return manifest;
}

bool ReachesView(const std::vector<String>& types, StringView sourceType)
{
    // An empty source type must not match, not even a command whose own Type is empty.
    return !sourceType.empty() &&
           std::any_of(types.begin(), types.end(), [&](const String& type) { return SameRegistryName(type, sourceType); });
}

String PackageNodePath(StringView fullName)
{
    // The empty parent makes the path start with a separator: "\PackagedCom\Package\Foo_1".
    // NamesOfPackagedNode takes this form apart, so the two must change together.
    return Schema::ChildPath(Schema::ChildPath(u"", PackagedApps::PackagesKey), fullName);
}

String PackagedClassNodePath(StringView fullName, StringView clsid)
{
    return Schema::ChildPath(Schema::ChildPath(PackageNodePath(fullName), PackagedApps::ClassesKey), clsid);
}

PackagedNodeNames NamesOfPackagedNode(StringView path)
{
    // The empty last name ends the prefix with a separator, so a key whose name merely begins with
    // "Package" does not match. A path outside the prefix gives two empty names.
    const String packages = Schema::ChildPath(Schema::ChildPath(u"", PackagedApps::PackagesKey), u"");
    PackagedNodeNames names;
    if (path.substr(0, packages.size()) != packages) return names;
    const StringView rest = path.substr(packages.size());
    const std::size_t cut = rest.find(Schema::Separator);
    names.fullName = String(rest.substr(0, cut));
    if (cut == StringView::npos) return names;
    const String classes = Schema::ChildPath(u"", PackagedApps::ClassesKey) + Schema::Separator;
    const StringView below = rest.substr(cut);
    // For "\PackagedCom\Package\Foo_1\Class\{A}", `rest` is "Foo_1\Class\{A}", `cut` is 5 and
    // `below` is "\Class\{A}"; without "\Class\" the class is "{A}". Anything else below the
    // package leaves clsid empty.
    if (below.substr(0, classes.size()) == classes) names.clsid = String(below.substr(classes.size()));
    return names;
}

void AddPackagedCommands(const std::vector<PackageManifest>& manifests, const std::vector<MergedName>& blocks,
                         StringView type, const ViewNodes& into)
{
    // Without a type nothing is added, not even the nodes of unreadable packages, which otherwise
    // appear whatever the type is.
    if (type.empty()) return;
    std::vector<MenuNode>& nodes = into.nodes;
    // A source of packaged commands that follows another joins its group: a menu
    // Explorer builds from several types shows each command once.
    std::size_t group = MenuNode::NoParent;
    // Goes back to the last top-level node and stops there, so a top-level node of another kind in
    // between leads to a new group. No top-level node follows a joined group, which is why `shown`
    // can search from it to the end.
    for (std::size_t i = nodes.size(); i-- > 0;) {
        if (nodes[i].parent != MenuNode::NoParent) continue;
        if (nodes[i].kind == NodeKind::PackagedCommands) group = i;
        break;
    }
    // A joined group already has an owner. Its hives are carried over so that the owner written at
    // the end covers old and new nodes.
    bool inMachine = group != MenuNode::NoParent && nodes[group].InMachine();
    bool inUser = group != MenuNode::NoParent && nodes[group].InUser();
    // One class can serve several verbs, and their nodes then share a path, so the name has to
    // match as well.
    const auto shown = [&](StringView name, StringView path) {
        return group != MenuNode::NoParent &&
               std::any_of(nodes.begin() + static_cast<std::ptrdiff_t>(group) + 1, nodes.end(),
                           [&](const MenuNode& node) { return node.name == name && node.path == path; });
    };
    // Creates the group on first use, so a view that no node reaches gets no empty group. The
    // Machine owner is provisional: the function's last statement replaces it once the hives of
    // all nodes are known. The group is kept as an index because adding nodes can move the
    // vector's contents.
    const auto groupIndex = [&](NodeOwner owner) {
        inMachine = inMachine || owner != NodeOwner::User;
        inUser = inUser || owner != NodeOwner::Machine;
        if (group == MenuNode::NoParent) {
            group = nodes.size();
            into.Add(NodeKind::PackagedCommands, NodeOwner::Machine, MenuNode::NoParent,
                     String(PackagedApps::GroupName), Schema::ChildPath(u"", PackagedApps::PackagesKey));
        }
        return group;
    };
    for (const PackageManifest& manifest : manifests) {
        if (manifest.problem != PackageManifest::Problem::None) {
            String name = manifest.UnreadableNodeName();
            String path = PackageNodePath(manifest.fullName);
            if (shown(name, path)) continue;
            // groupIndex is called as an argument, so it finishes before Add appends this node,
            // and a new group comes before its children.
            into.Add(NodeKind::PackagedCommand, manifest.owner, groupIndex(manifest.owner), std::move(name),
                     std::move(path));
            continue;
        }
        for (const PackagedCommand& command : manifest.commands) {
            if (!ReachesView(command.types, type)) continue;
            String name = command.NodeName(manifest.displayName);
            String path = PackagedClassNodePath(manifest.fullName, command.clsid);
            // A node already shown is skipped before groupIndex runs, so it leaves the group and
            // its hives alone.
            if (shown(name, path)) continue;
            into.Add(NodeKind::PackagedCommand, manifest.owner, groupIndex(manifest.owner), std::move(name),
                     std::move(path))
                .switchedOff = IsBlocked(blocks, command.clsid);
        }
    }
    if (group != MenuNode::NoParent) nodes[group].owner = OwnerOfCopies(inMachine, inUser);
}

PackagedCommandFacts ReadPackagedCommand(RegistryStore& store, const ClassesRoots& classes, const MenuNode& node,
                                         const PackageReadServices& services)
{
    PackagedCommandFacts facts;
    const PackagedNodeNames names = NamesOfPackagedNode(node.path);
    // ReadPackageManifest uses only the name and the owner of a package, so the classes are left
    // empty.
    const InstalledPackage package{names.fullName, node.owner, {}};
    facts.manifest = ReadPackageManifest(store, classes, package, services);
    if (names.clsid.empty()) return facts;
    for (const PackagedCommand& command : facts.manifest.commands) {
        // Verbs that share a class are told apart by the name. If the manifest cannot be read, or
        // its display name has changed since the node was made, nothing matches and `command`
        // stays empty.
        if (SameRegistryName(command.clsid, names.clsid) && command.NodeName(facts.manifest.displayName) == node.name) {
            facts.command = command;
            break;
        }
    }
    return facts;
}
