#include "menu/MenuSearch.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>

#include "platform/registry/RegKey.h"
#include "platform/registry/RegistryNames.h"
#include "menu/EntryShown.h"
#include "menu/FileAssociations.h"
#include "menu/FileType.h"
#include "menu/LoadReads.h"
#include "menu/MergedNames.h"
#include "menu/NewMenu.h"
#include "menu/NodeKey.h"
#include "menu/NodeKinds.h"
#include "menu/PackagedCommands.h"
#include "menu/Schema.h"
#include "menu/ShellExtensions.h"
#include "menu/Views.h"

namespace {

// Reads each distinct indirect text once: an index of many entries of one program
// names the same few resources many times.
class OnceEachTexts final : public ResourceTextService {
public:
    explicit OnceEachTexts(ResourceTextService& texts) : texts_(texts) {}

    std::optional<String> StringResource(StringView file, std::uint32_t id) override
    {
        auto [at, added] = resources_.try_emplace({String(file), id});
        if (added) at->second = texts_.StringResource(file, id);
        return at->second;
    }
    std::optional<String> PackageText(StringView indirect) override
    {
        auto [at, added] = packages_.try_emplace(String(indirect));
        if (added) at->second = texts_.PackageText(indirect);
        return at->second;
    }

private:
    ResourceTextService& texts_;
    std::map<std::pair<String, std::uint32_t>, std::optional<String>> resources_;
    std::map<String, std::optional<String>> packages_;
};

// The file types below SystemFileAssociations in either classes that have a menu
// key ("shell") or handlers ("shellex"), in the registry's order of names, each
// spelt as the user's classes spell it when both hold it.
std::vector<String> FileTypesWithMenus(RegistryStore& store, const ClassesRoots& classes)
{
    // Each hive's types, opened to look below them.
    const auto typesOf = [&store](const KeyRef& classesKey, RegKey& all) {
        std::vector<String> names;
        if (RegKey::Open(store, classesKey.Child(Schema::FileTypesKey).Folded(), RegAccess::Read, all) != RegStatus::Ok ||
            all.SubkeyNames(names) != RegStatus::Ok) {
            names.clear();
        }
        return names;
    };
    RegKey machine;
    RegKey user;
    std::vector<String> machineNames = typesOf(classes.machine, machine);
    std::vector<String> userNames = typesOf(classes.user, user);
    // Whether the copy of `type` below `all` has a menu key.
    const auto hasMenu = [](const RegKey& all, StringView type) {
        RegKey key;
        if (all.OpenSubkey(type, RegAccess::Read, key) != RegStatus::Ok) return false;
        for (const StringView menu : {Schema::ShellKey, Schema::ShellexKey}) {
            if (RegKey below; key.OpenSubkey(menu, RegAccess::QueryValue, below) == RegStatus::Ok) return true;
        }
        return false;
    };
    std::vector<String> withMenus;
    ForEachMergedName(machineNames, userNames, [&](MergedName&& type) {
        if ((type.user && hasMenu(user, type.name)) || (type.machine && hasMenu(machine, type.name))) {
            withMenus.push_back(std::move(type.name));
        }
    });
    return withMenus;
}

// A key a whole file's menu begins with that no menu of one key shows, and the first
// extension (in the registry's order, both classes merged) whose menu that is.
struct ProgramType {
    String key;        // below the classes: a ProgID's key, an extension's own key, "Unknown"
    String extension;  // as the type window keeps it
};

// Whether a key of this role in an extension's array is shown by no menu of one key.
bool BeginsWholeMenuOnly(AssociationRole role)
{
    switch (role) {
    case AssociationRole::UserChoice:
    case AssociationRole::ProgId:
    case AssociationRole::ExtensionKey:
    case AssociationRole::Unknown: return true;
    default: return false;
    }
}

// The keys whole file menus begin with: the program types that an extension's user's
// choice or default value names and whose key the classes hold, and without one the
// extension's own key and "Unknown", each once.
std::vector<ProgramType> ProgramTypesOfExtensions(RegistryStore& store, const ClassesRoots& classes)
{
    const auto namesOf = [&store](const KeyRef& classesKey) {
        std::vector<String> names;
        RegKey all;
        if (RegKey::Open(store, classesKey.Folded(), RegAccess::Read, all) != RegStatus::Ok ||
            all.SubkeyNames(names) != RegStatus::Ok) {
            names.clear();
        }
        return names;
    };
    std::vector<String> machineNames = namesOf(classes.machine);
    std::vector<String> userNames = namesOf(classes.user);
    std::vector<ProgramType> found;
    ForEachMergedName(machineNames, userNames, [&](MergedName&& name) {
        const std::optional<String> extension = FileType::Parse(name.name);
        if (!extension || !FileType::IsExtension(*extension)) return;
        for (const AssociationKey& key : FileAssociationArray(store, classes, classes.userRoot, *extension)) {
            if (!BeginsWholeMenuOnly(key.role)) break;
            const bool seen = std::any_of(found.begin(), found.end(),
                                          [&](const ProgramType& type) { return SameRegistryName(type.key, key.key); });
            if (!seen) found.push_back({key.key, *extension});
        }
    });
    return found;
}

// What a node shows in a result, and what else a search finds it by besides its
// name and that text.
struct NodeTexts {
    String shown;  // an entry's text as the menu shows it, a command line, a handler's display name
    String more;   // a handler's DLL
};

// The texts of `node`, whose own key's text the loader noted as `keyText`: only a
// handler's class, beyond the node's key, is read here.
NodeTexts TextsOf(RegistryStore& store, const ClassesRoots& classes, const MenuNode& node, String keyText,
                  ResourceTextService& texts, ProgramSearchService& programs)
{
    switch (RowOf(node).search) {
    case SearchTexts::NotListed:
    case SearchTexts::NameOnly: return {};
    case SearchTexts::ExtensionClass: {
        // A block is named by its CLSID.
        String clsid = RowOf(node).blockValue ? node.name : std::move(keyText);
        ShellExtensionFacts facts = ReadShellExtensionClassOf(store, classes, std::move(clsid), programs);
        return {facts.displayName.value_or(String()), std::move(facts.dll)};
    }
    case SearchTexts::PackagedCommand: {
        PackagedNodeNames names = NamesOfPackagedNode(node.path);
        return {PackageNameOf(names.fullName), std::move(names.clsid)};
    }
    case SearchTexts::NewItemText: return {NewItemSearchText(keyText, texts), {}};
    case SearchTexts::EntryText: return {ShownEntryText(node.name, keyText, texts), {}};
    case SearchTexts::DefaultValue: return {std::move(keyText), {}};
    }
    return {};
}

}  // namespace

String FoldedForSearch(StringView text)
{
    String folded(text);
    for (char16_t& unit : folded) unit = FoldRegistryCase(unit);
    return folded;
}

MenuSearchIndex MenuSearchIndex::Build(RegistryStore& store, const ClassesRoots& classes, ResourceTextService& texts,
                                       ProgramSearchService& programs, PackageService* packages)
{
    MenuSearchIndex index;
    OnceEachTexts once(texts);
    // The Blocked lists, the packages and their manifests, read once for every view.
    const BlockedLists blocked;
    LoadReads reads(store, classes, blocked);
    // A whole menu gathers keys that the views of one key show already.
    for (const View& view : Views::All()) {
        if (!view.TakesParameter() && !view.array) index.AddView(store, classes, view, {}, once, programs, packages, reads);
    }
    for (const String& type : FileTypesWithMenus(store, classes)) {
        // Kept as the type window keeps a type it accepts, so the view's title reads the same.
        index.AddView(store, classes, *Views::Find(Views::FileTypeMenu), FileType::Parse(type).value_or(type), once,
                      programs, packages, reads);
    }
    // A program type's entries and handlers, found in the whole menu of its first
    // extension, where they show as that menu shows them (its other keys are found in
    // their own menus above).
    const View& whole = *Views::Find(Views::WholeFileMenu);
    for (const ProgramType& type : ProgramTypesOfExtensions(store, classes)) {
        const String key = Schema::ChildPath(u"", type.key);
        const std::array<MenuSource, 2> sources = {EntriesOf({key}), HandlersOf({key})};
        const View program{whole.number, sources, whole.title, whole.itemCaption, whole.menu};
        index.AddView(store, classes, program, type.extension, once, programs, nullptr, reads);
    }
    return index;
}

void MenuSearchIndex::AddView(RegistryStore& store, const ClassesRoots& classes, const View& view,
                              StringView parameter, ResourceTextService& texts, ProgramSearchService& programs,
                              PackageService* packages)
{
    const BlockedLists blocked;
    LoadReads reads(store, classes, blocked);
    AddView(store, classes, view, parameter, texts, programs, packages, reads);
}

void MenuSearchIndex::AddView(RegistryStore& store, const ClassesRoots& classes, const View& view,
                              StringView parameter, ResourceTextService& texts, ProgramSearchService& programs,
                              PackageService* packages, LoadReads& reads)
{
    const String title = view.title.Of(parameter);
    std::optional<PackageReadServices> packageServices;
    if (packages) packageServices.emplace(PackageReadServices{*packages, texts});
    std::vector<String> keyTexts;
    const IndexLoad load{keyTexts, reads};
    MenuNodes loaded = LoadMenuNodes(store, classes, view, parameter, {}, BlockedLists{},
                                     packageServices ? &*packageServices : nullptr, &load);
    rows_.reserve(rows_.size() + loaded.nodes.size());
    for (std::size_t i = 0; i < loaded.nodes.size(); ++i) {
        MenuNode& node = loaded.nodes[i];
        // A part of what an entry runs is no entry of the menu.
        if (RowOf(node).search == SearchTexts::NotListed) continue;
        SearchRow row;
        row.view = view.number;
        row.parameter = String(parameter);
        const NodeTexts text = TextsOf(store, classes, node, std::move(keyTexts[i]), texts, programs);
        row.line = title + u" " + node.path;
        if (!text.shown.empty()) row.line += u" — " + text.shown;
        row.searched = FoldedForSearch(node.name);
        for (const String* searched : {&text.shown, &text.more}) {
            row.searched.push_back(u'\0');
            row.searched += FoldedForSearch(*searched);
        }
        row.searched.push_back(u'\0');
        row.path = std::move(node.path);
        rows_.push_back(std::move(row));
    }
}

std::vector<std::size_t> MenuSearchIndex::Find(StringView query) const
{
    std::vector<std::size_t> found;
    if (query.empty()) return found;
    const String folded = FoldedForSearch(query);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].searched.find(folded) != String::npos) found.push_back(i);
    }
    return found;
}
