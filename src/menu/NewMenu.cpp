/*
 * Finds the keys below file extensions that offer a new item, adds a menu node for each, and reads
 * what one node shows and makes. AddNewMenuItems merges the extensions of both hives and hands
 * each to ItemLoader, which adds the nodes and judges them with ReadFacts. ReadNewItem runs the
 * same ReadFacts with the services that resolve texts and look for templates, so the tree and the
 * details agree on whether an item is offered. The loader notes raw texts, which NewItemSearchText
 * resolves later for the search index.
 */
#include "menu/NewMenu.h"

#include <array>
#include <string>
#include <utility>

#include "platform/registry/RegKey.h"
#include "platform/registry/RegistryNames.h"
#include "menu/EntryShown.h"
#include "menu/MergedNames.h"
#include "menu/NodeKey.h"
#include "menu/Schema.h"

namespace {

using Makes = NewItemFacts::Makes;

struct MakerRow {
    StringView value;
    Makes makes;
};
// The order decides: ReadFacts stops at the first value the key holds, so a key with both
// NullFileValue and CommandValue counts as Makes::EmptyFile.
constexpr std::array<MakerRow, 5> kMakers{{
    {NewMenu::NullFileValue, Makes::EmptyFile},
    {NewMenu::FileNameValue, Makes::Copy},
    {NewMenu::DataValue, Makes::Data},
    {NewMenu::CommandValue, Makes::Command},
    {NewMenu::HandlerValue, Makes::Object},
}};

// A text value's text; nothing when it holds none (another type, missing, or empty).
std::optional<String> TextIn(const NodeKey& key, StringView name)
{
    String text = key.ReadText(name);
    if (text.empty()) return std::nullopt;
    return text;
}

// A program id that can name a key of its own below the classes.
bool IsProgIdName(StringView progId)
{
    // A separator would turn the id into a path to a deeper key instead of one name directly below
    // the classes.
    return !progId.empty() && progId.find(Schema::Separator) == StringView::npos;
}

// The extension's program id: its default value, the user's over the machine's.
String ProgIdOf(RegistryStore& store, const ClassesRoots& classes, StringView extension)
{
    NodeKey key;
    // An extension without a key gives an empty id, which IsProgIdName then refuses.
    if (NodeKey::OpenInClasses(store, classes, Schema::ChildPath(u"", extension), key) != RegStatus::Ok) return {};
    return key.ReadText(Schema::DefaultValue);
}

// A text as the menu shows it: an indirect text read, its accelerator taken out; the
// raw value when it cannot be read.
String Shown(const String& raw, ResourceTextService* texts)
{
    if (!texts) return raw;
    const std::optional<String> read = ResolvedText(raw, *texts);
    return read ? WithoutAccelerator(*read) : raw;
}

// Looks for a template by the rules its name calls for. A name with a backslash, slash or colon,
// such as "C:\x\a.txt", is checked as it stands; a bare "a.txt" is tried in the templates folder
// below the Windows folder, then in the one Templates() gives. Only an ExpandSz value has its
// variables expanded first.
bool TemplateFound(const RegValue& value, StringView name, const NewItemServices& services)
{
    const String file = value.type == RegType::ExpandSz ? services.programs.ExpandVariables(name) : String(name);
    // An empty name has no file to look for; joined to a folder it would only test the folder.
    if (file.empty()) return false;
    if (file.find_first_of(u"\\/:") != String::npos) return services.programs.FileExists(file);
    const String windows = services.folders.WindowsFolder();
    const String templates = services.folders.Templates();
    if (!windows.empty() &&
        services.programs.FileExists(Schema::ChildPath(Schema::ChildPath(windows, NewMenu::TemplatesFolder), file))) {
        return true;
    }
    return !templates.empty() && services.programs.FileExists(Schema::ChildPath(templates, file));
}

// The facts of `node`. Without `texts` the texts are taken as they stand (as the tree
// needs them, to draw the node); without `files` no template is looked for.
NewItemFacts ReadFacts(RegistryStore& store, const ClassesRoots& classes, const MenuNode& node,
                       ResourceTextService* texts, const NewItemServices* files)
{
    NewItemFacts facts;
    facts.place = NewItemPlaceOf(node);
    facts.progId = ProgIdOf(store, classes, facts.place.extension);
    NodeKey type;
    // The name is tested before it is opened, and typeOpen guards each later read from `type`.
    const bool typeOpen = IsProgIdName(facts.progId) &&
                          NodeKey::OpenInClasses(store, classes, Schema::ChildPath(u"", facts.progId), type) == RegStatus::Ok;
    facts.progIdExists = typeOpen;
    NodeKey item;
    // The text is still unset here, so Offered is false for a node whose key cannot be opened.
    if (NodeKey::Open(store, classes, node, RegAccess::QueryValue, item) != RegStatus::Ok) return facts;

    // The raw text is chosen before it is resolved: the item's own, then the program type's
    // friendly name, then its default value. An indirect text that cannot be read is therefore
    // shown raw and does not fall back to the next source.
    std::optional<String> text = TextIn(item, NewMenu::MenuTextValue);
    if (!text && typeOpen) text = TextIn(type, NewMenu::FriendlyTypeNameValue);
    if (!text && typeOpen) text = TextIn(type, Schema::DefaultValue);
    if (text) facts.text = Shown(*text, texts);

    facts.icon = item.ReadText(NewMenu::IconPathValue);
    if (facts.icon.empty() && typeOpen) {
        if (NodeKey icon; type.OpenSubkey(NewMenu::DefaultIconKey, RegAccess::QueryValue, icon) == RegStatus::Ok) {
            facts.icon = icon.ReadText(Schema::DefaultValue);
        }
    }
    for (const MakerRow& maker : kMakers) {
        RegValue value;
        // Presence alone decides, whatever the value's type or length; a value that is no text
        // leaves `made` empty.
        if (item.Read(maker.value, value) != RegStatus::Ok) continue;
        facts.makes = maker.makes;
        facts.made = value.AsText().value_or(String());
        facts.dataBytes = value.data.size();
        if (maker.makes == Makes::Copy && files) facts.templateExists = TemplateFound(value, facts.made, *files);
        break;
    }
    // A value that is present but holds no text still sets itemName, to an empty string.
    if (RegValue name; item.Read(NewMenu::ItemNameValue, name) == RegStatus::Ok) {
        facts.itemName = Shown(name.AsText().value_or(String()), texts);
    }
    return facts;
}

// Keeps references only, so it must not outlive the store, the classes or `into`; AddNewMenuItems
// makes one for a single walk.
class ItemLoader {
public:
    ItemLoader(RegistryStore& store, const ClassesRoots& classes, const ViewNodes& into)
        : store_(store), classes_(classes), into_(into)
    {
    }

    // The items of the extension `name`, whose key is open in the copies that hold it.
    void AddExtension(const String& name, const NodeKey& extension)
    {
        const String path = Schema::ChildPath(u"", name);
        // The extension's own items come first, as "\.txt\ShellNew", then those below its program
        // id, as "\.txt\txtfile\ShellNew".
        AddItems(extension.Machine(), extension.User(), name, path);
        // The extension's program id, the user's over the machine's (as ProgIdOf reads it).
        const String progId = extension.ReadText(Schema::DefaultValue);
        // With a separator in the id the path would have more than the three parts from which
        // NewItemPlaceOf reads a program id.
        if (!IsProgIdName(progId)) return;
        RegKey machineType;
        RegKey userType;
        // The statuses are dropped because a copy that does not open is simply one without items:
        // AddItems asks IsOpen before looking below it.
        if (extension.Machine().IsOpen()) (void)extension.Machine().OpenSubkey(progId, RegAccess::Read, machineType);
        if (extension.User().IsOpen()) (void)extension.User().OpenSubkey(progId, RegAccess::Read, userType);
        AddItems(machineType, userType, name + u"\\" + progId, Schema::ChildPath(path, progId));
    }

private:
    // The ShellNew and _ShellNew keys of the key at `path`, open in `machine` and `user`.
    void AddItems(const RegKey& machine, const RegKey& user, const String& shownName, const String& path)
    {
        // Both names are tried, so an extension holding both keys gets two nodes.
        for (const StringView keyName : {NewMenu::KeyName, NewMenu::OffKeyName}) {
            const auto has = [keyName](const RegKey& copy) {
                RegKey key;
                return copy.IsOpen() && copy.OpenSubkey(keyName, RegAccess::QueryValue, key) == RegStatus::Ok;
            };
            const bool inMachine = has(machine);
            const bool inUser = has(user);
            if (!inMachine && !inUser) continue;
            MenuNode& node = into_.Add(NodeKind::NewItem, OwnerOfCopies(inMachine, inUser), MenuNode::NoParent,
                                       shownName, Schema::ChildPath(path, keyName));
            // Its texts as they stand: the search reads an indirect one later, once.
            const NewItemFacts facts = ReadFacts(store_, classes_, node, nullptr, nullptr);
            // Covers more than the key's name: an item with no existing program type, no text or
            // no maker value is marked off as well.
            node.switchedOff = !facts.Offered();
            // Noted even when empty, since MenuSearchIndex::AddView pairs texts with nodes by
            // index.
            into_.NoteKeyText(facts.text.value_or(String()));
        }
    }

    RegistryStore& store_;
    const ClassesRoots& classes_;
    const ViewNodes& into_;
};

}  // namespace

void AddNewMenuItems(RegistryStore& store, const ClassesRoots& classes, const ViewNodes& into)
{
    RegKey machine;
    RegKey user;
    std::vector<String> machineNames;
    std::vector<String> userNames;
    // Each hive is read on its own, so a failure in one drops its names, even a partly filled
    // list, and leaves the other's items.
    if (RegKey::Open(store, classes.machine, RegAccess::Read, machine) != RegStatus::Ok ||
        machine.SubkeyNames(machineNames) != RegStatus::Ok) {
        machineNames.clear();
    }
    if (RegKey::Open(store, classes.user, RegAccess::Read, user) != RegStatus::Ok ||
        user.SubkeyNames(userNames) != RegStatus::Ok) {
        userNames.clear();
    }
    ItemLoader loader(store, classes, into);
    ForEachMergedName(machineNames, userNames, [&](MergedName&& name) {
        // Passes over names that are no extension, such as "txtfile" or a lone ".", and the
        // shortcut extension in any letter case.
        if (name.name.size() < 2 || name.name.front() != u'.' || SameRegistryName(name.name, NewMenu::ShortcutExtension)) {
            return;
        }
        RegKey machineExtension;
        RegKey userExtension;
        if (name.machine) (void)machine.OpenSubkey(name.name, RegAccess::Read, machineExtension);
        if (name.user) (void)user.OpenSubkey(name.name, RegAccess::Read, userExtension);
        loader.AddExtension(name.name, NodeKey(std::move(machineExtension), std::move(userExtension)));
    });
}

// Applies the same two tests as progIdExists in ReadFacts: the id must be a single name, and its
// key must open in the classes.
std::optional<String> ExistingProgIdOf(RegistryStore& store, const ClassesRoots& classes, StringView extension)
{
    String progId = ProgIdOf(store, classes, extension);
    NodeKey type;
    if (!IsProgIdName(progId) || NodeKey::OpenInClasses(store, classes, Schema::ChildPath(u"", progId), type) != RegStatus::Ok) {
        return std::nullopt;
    }
    return progId;
}

bool NewItemPlace::SwitchedOff() const
{
    return SameRegistryName(keyName, NewMenu::OffKeyName);
}

NewItemPlace NewItemPlaceOf(const MenuNode& node)
{
    // "\.txt\ShellNew" or "\.txt\txtfile\ShellNew".
    std::vector<String> parts;
    // Empty parts are skipped, so the leading separator adds none. For "\.txt\ShellNew" (14 units)
    // `at` goes 0, 1, 6, 15, giving ".txt" and "ShellNew"; the step past the end stops the loop.
    for (std::size_t at = 0; at <= node.path.size();) {
        std::size_t end = node.path.find(Schema::Separator, at);
        if (end == String::npos) end = node.path.size();
        if (end > at) parts.push_back(node.path.substr(at, end - at));
        at = end + 1;
    }
    NewItemPlace place;
    if (parts.empty()) return place;
    place.extension = parts.front();
    place.keyName = parts.back();
    // Only a path of three parts has a program id in the middle; otherwise progId stays empty.
    if (parts.size() == 3) place.progId = parts[1];
    return place;
}

// VisibleLine tests the same four conditions to name the reason, so a change here must be made
// there too.
bool NewItemFacts::Offered() const noexcept
{
    return !place.SwitchedOff() && progIdExists && text && makes != Makes::Nothing;
}

String NewItemFacts::MakesLine() const
{
    switch (makes) {
    case Makes::Nothing: return {};
    case Makes::EmptyFile: return u"Tworzy: pusty plik";
    case Makes::Copy:
        // templateExists is looked up only when ReadFacts gets file services, so this line needs
        // facts from ReadNewItem.
        return u"Tworzy: kopię pliku " + made + (templateExists ? u" (istnieje)" : u" (nie istnieje)");
    case Makes::Data: return u"Tworzy: plik z danymi (bajtów: " + Utf8ToString(std::to_string(dataBytes)) + u")";
    case Makes::Command: return u"Uruchamia: " + made;
    case Makes::Object: return u"Tworzy: obiekt " + made;
    }
    return {};
}

String NewItemFacts::ItemNameLine() const
{
    return itemName ? u"Nazwa pliku: " + *itemName : String();
}

// Gives only the first reason that applies: a switched-off key whose program type is also missing
// reads "wyłączone".
String NewItemFacts::VisibleLine() const
{
    String why;
    if (place.SwitchedOff()) {
        why = u"wyłączone";
    } else if (!progIdExists) {
        why = progId.empty() ? String(u"brak typu pliku") : u"brak typu pliku " + progId;
    } else if (!text) {
        why = u"brak tekstu";
    } else if (makes == Makes::Nothing) {
        why = u"brak wartości NullFile, FileName, Data, Command ani Handler";
    } else {
        return u"Widoczne: zawsze";
    }
    return u"Widoczne: nigdy (" + why + u")";
}

NewItemFacts ReadNewItem(RegistryStore& store, const ClassesRoots& classes, const MenuNode& node,
                         const NewItemServices& services)
{
    return ReadFacts(store, classes, node, &services.texts, &services);
}

// `noted` is the raw text the loader kept, so it gets the same resolving and accelerator removal
// as the text in ReadNewItem.
String NewItemSearchText(const String& noted, ResourceTextService& texts)
{
    return Shown(noted, &texts);
}
