#include "menu/EntryViewRead.h"

#include <span>

#include "platform/forms/Exception.h"
#include "platform/registry/TRegistry.h"
#include "menu/EntryFlags.h"
#include "menu/EntryShown.h"
#include "menu/EntryText.h"
#include "menu/FileAssociations.h"
#include "menu/NewMenu.h"
#include "menu/NodeKey.h"
#include "menu/NodeKinds.h"
#include "menu/PackagedCommands.h"
#include "menu/Schema.h"
#include "menu/Views.h"

namespace {

// Whether the view reads anything of the node's key itself.
bool ReadsKey(const KindView& shows)
{
    return shows.text == TextShown::EntryText || shows.text == TextShown::DefaultValue ||
           shows.icon == IconShown::IconValue || shows.flags == FlagsShown::Entry || shows.lines == LinesShown::Entry;
}

// Whether the view reads what a shell extension names.
bool ReadsShellExtension(const KindView& shows)
{
    return shows.text == TextShown::Clsid || shows.icon == IconShown::Dll || shows.flags == FlagsShown::Block ||
           shows.lines == LinesShown::ShellExtension;
}

// Whether the view reads what a New item is and makes.
bool ReadsNewItem(const KindView& shows)
{
    return shows.name == NameShown::Extension || shows.text == TextShown::NewItemText ||
           shows.icon == IconShown::NewItemIcon || shows.flags == FlagsShown::NewItemSwitch ||
           shows.lines == LinesShown::NewItem;
}

void ShowNewItem(const KindView& shows, const NewItemFacts& facts, EntryView& view)
{
    if (shows.name == NameShown::Extension) view.name = facts.place.extension;
    if (shows.text == TextShown::NewItemText) view.controls.text = facts.text.value_or(String());
    if (shows.icon == IconShown::NewItemIcon) view.controls.icon = facts.icon;
    if (shows.lines == LinesShown::NewItem) {
        // The lines follow one another; a line the item has nothing for is left out.
        std::size_t next = 0;
        for (String line : {facts.MakesLine(), facts.ItemNameLine(), facts.VisibleLine()}) {
            if (!line.empty()) view.lines[next++] = std::move(line);
        }
    }
    if (shows.flags == FlagsShown::NewItemSwitch) {
        // Checked while the key is named so that Explorer passes it over.
        const std::size_t row = EntryFlagRow(SwitchedOffFlagBox);
        view.disabled[row] = false;
        view.controls.checked[row] = facts.place.SwitchedOff();
    }
}

void ShowShellExtension(const KindView& shows, const ShellExtensionFacts& facts, EntryView& view)
{
    if (shows.text == TextShown::Clsid) view.controls.text = facts.clsid;
    if (shows.icon == IconShown::Dll) view.controls.icon = facts.dll;
    if (shows.lines == LinesShown::ShellExtension) {
        view.lines[0] = facts.ExtensionLine();
        view.lines[1] = facts.FileLine();
    }
    if (shows.flags == FlagsShown::Block) {
        // A key that names no class can be removed, not blocked.
        const std::size_t row = EntryFlagRow(SwitchedOffFlagBox);
        view.disabled[row] = facts.clsid.empty();
        view.controls.checked[row] = facts.blocked.Any();
    }
}

// A packaged command: its class, manifest and package, and what the manifest says of
// it; a package whose manifest cannot be read says why.
void ShowPackagedCommand(const PackagedCommandFacts& facts, const BlockedIn& blocked, bool newMenu, EntryView& view)
{
    view.name = facts.manifest.fullName;
    view.controls.icon = facts.manifest.path;
    view.lines[0] = facts.manifest.ApplicationLine();
    const std::size_t row = EntryFlagRow(SwitchedOffFlagBox);
    view.disabled[row] = !facts.command;
    if (!facts.command) return;
    const PackagedCommand& command = *facts.command;
    view.controls.text = command.clsid;
    view.controls.checked[row] = blocked.Any();
    String types;
    for (const String& type : command.types) types += (types.empty() ? u"" : u", ") + type;
    view.lines[1] = u"Dla: " + types;
    if (command.Classic()) {
        view.lines[2] = VisibilityCaption(EntryVisibility{}, newMenu);
    } else {
        view.lines[2] = u"Widoczne: zawsze (tekst podaje aplikacja)";
        if (newMenu) view.lines[2] += u"; w Windows 11 w pierwszym poziomie menu";
    }
}

// Reads the values of an entry's flags into the boxes, in the order the view reads
// them, each through `show`.
template <typename Show>
void ReadFlags(const NodeKey& key, EntryView& view, const Show& show)
{
    const std::span<const EntryFlag> flags = EntryFlags();
    for (const std::span<const EntryFlag> rows : EntryFlagValuesInReadOrder()) {
        show([&] {
            const EntryFlag& first = rows.front();
            RegValue read;
            const RegStatus status = key.Read(first.value, read);
            if (status != RegStatus::Ok) return;
            FlagValueRead flagValue;
            switch (first.kind) {
            case FlagKind::Presence: break;  // the data is never looked at
            case FlagKind::Position:
                flagValue.text = ReadStringOf(first.value, status, read);
                view.position = flagValue.text;
                break;
            case FlagKind::CommandFlags: {
                const std::int32_t number = ReadIntegerOf(first.value, status, read);
                view.commandFlags = number;
                flagValue.number = static_cast<std::uint32_t>(number);
                break;
            }
            }
            // Each box shows its own text or bit: CommandFlags 96 checks both of its boxes.
            for (const EntryFlag& flag : rows) {
                if (ChecksBox(flag, flagValue)) view.controls.checked[static_cast<std::size_t>(&flag - flags.data())] = true;
            }
        });
    }
}

// Why a whole menu's group is there: its key's line of the view's association array.
String SourceLineOf(RegistryStore& store, const ClassesRoots& classes, const MenuNode& group)
{
    const View* view = Views::Find(group.view);
    if (!view || !view->array) return {};
    for (const AssociationKey& key : view->array(store, classes, group.parameter)) {
        if (key.key == group.name) return AssociationSourceLine(key);
    }
    return {};
}

}  // namespace

EntryViewRead ReadEntryView(RegistryStore& store, const ClassesRoots& classes, const BlockedLists& blocked,
                            const MenuNode& node, StringView accountName, const EntryViewServices& services)
{
    EntryViewRead read;
    EntryView& view = read.view;
    const KindView& shows = RowOf(node).view;
    view.path = node.path;
    view.owner = OwnerCaption(node.owner, accountName);
    if (shows.name == NameShown::KeyName) view.name = node.name;
    view.textReadOnly = view.iconReadOnly = view.nameReadOnly = shows.readOnly;
    // The flags are an entry's: on any other node nothing would write them.
    if (shows.flags != FlagsShown::Entry) {
        for (std::size_t row = 0; row < EntryFlags().size(); ++row) view.disabled.set(row);
    }
    if (ReadsShellExtension(shows)) {
        ShowShellExtension(shows, ReadShellExtension(store, classes, blocked, node, services.files), view);
    }
    if (shows.lines == LinesShown::PackagedCommand) {
        const PackagedCommandFacts facts =
            ReadPackagedCommand(store, classes, node, {services.packages, services.texts});
        const BlockedIn inLists = facts.command ? ReadBlocked(store, blocked, facts.command->clsid) : BlockedIn{};
        ShowPackagedCommand(facts, inLists, facts.command && services.newMenuIsOn(), view);
    }
    if (shows.lines == LinesShown::Source) view.lines[0] = SourceLineOf(store, classes, node);
    if (ReadsNewItem(shows)) {
        ShowNewItem(shows,
                    ReadNewItem(store, classes, node, {services.texts, services.files.programs, services.files.folders}),
                    view);
    }
    if (!ReadsKey(shows)) return read;

    // The key is read once, both copies merged as Explorer merges them; a key gone
    // since the tree was loaded shows only its path and name.
    NodeKey key;
    if (NodeKey::Open(store, classes, node, RegAccess::QueryValue, key) != RegStatus::Ok) return read;
    // What Explorer shows of an entry: its row's text, when the row shows, and the
    // object of the system that runs it.
    if (shows.lines == LinesShown::Entry) {
        view.lines[0] = u"W menu: " + ShownEntryTextOf(key, node.name, services.texts);
        EntryVisibility visibility = ReadEntryVisibility(key, node.name);
        visibility.overriddenBy = node.overriddenBy;
        visibility.defaultItem = node.defaultItem;
        view.lines[1] = VisibilityCaption(visibility, services.newMenuIsOn());
        if (const std::optional<String> object = CommandObjectOf(key)) view.lines[2] = CommandObjectCaption(*object);
    }

    // Every value that can be read is shown. The reads keep their order; the first
    // one that fails is kept, as the accessor words it.
    const auto show = [&read](auto&& step) {
        try {
            step();
        } catch (const Exception&) {
            if (!read.failure) read.failure = std::current_exception();
        }
    };
    if (shows.text == TextShown::EntryText || shows.text == TextShown::DefaultValue) {
        // An entry shows its "MUIVerb" when that holds text; another key its default value.
        const EntryTextSource text = shows.text == TextShown::EntryText ? ReadEntryTextSource(key) : EntryTextSource{};
        const StringView textValue =
            text.from == EntryTextSource::From::MUIVerb ? Schema::MUIVerbValue : Schema::DefaultValue;
        show([&] {
            RegValue value;
            const RegStatus status = key.Read(textValue, value);
            view.controls.text = ReadStringOf(textValue, status, value);
        });
        // A text value that holds no text is never written: nothing can be typed over it.
        if (text.from == EntryTextSource::From::FixedDefault) view.textReadOnly = true;
    }
    if (shows.icon == IconShown::IconValue) {
        show([&] {
            RegValue value;
            if (const RegStatus status = key.Read(Schema::IconValue, value); status == RegStatus::Ok) {
                view.controls.icon = ReadStringOf(Schema::IconValue, status, value);
            }
        });
    }
    if (shows.flags == FlagsShown::Entry) ReadFlags(key, view, show);
    return read;
}
