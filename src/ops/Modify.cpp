// Modify ("Modyfikuj"): writes what the user changed in the property controls back
// into the entry shown in Label1, or the command line into a "command" key, after
// backing up the key it writes to.
#include <optional>

#include "app/Form5.h"
#include "ops/Change.h"
#include "ops/CommandLineCheck.h"
#include "ops/MessageBoxes.h"
#include "platform/system/System.h"
#include "registry/EntryFlags.h"
#include "registry/EntryText.h"
#include "registry/Schema.h"
#include "registry/Views.h"
#include "util/Text.h"

namespace {

void ShowNothingModified()
{
    ShowMessageBox(u"Informacja ....",
                   u"\nŻadna wartość nie została zmodyfikowana.\n\nEwentualne nazwy cmd i Powershell są zastrzeżone "
                   u"i nie mogą zostać zmodyfikowane !\n",
                   Win::MbIconInformation);
}

// Writes a text value, keeping REG_EXPAND_SZ when the stored value has that type.
void WriteText(TRegistry& registry, StringView name, StringView text, bool expand)
{
    if (expand) {
        registry.WriteExpandString(name, text);
    } else {
        registry.WriteString(name, text);
    }
}

// What the key holds now and the controls cannot show, read before writing (a
// KEY_WRITE handle cannot read).
struct StoredEntry {
    bool defaultExists = false;
    bool defaultExpands = false;
    bool iconExpands = false;
    std::optional<std::uint32_t> commandFlags;  // a four-byte REG_DWORD only
    EntryTextSource text;                       // where the entry's text comes from
    TStringList valueNames;
};

StoredEntry ReadStored(TRegistry& registry, StringView path)
{
    StoredEntry stored;
    if (!registry.OpenKeyReadOnly(path)) return stored;
    stored.defaultExists = registry.ValueExists(Schema::DefaultValue);
    stored.defaultExpands = registry.GetDataType(Schema::DefaultValue) == TRegDataType::rdExpandString;
    stored.iconExpands = registry.GetDataType(Schema::IconValue) == TRegDataType::rdExpandString;
    if (registry.GetDataType(Schema::CommandFlagsValue) == TRegDataType::rdInteger &&
        registry.GetDataSize(Schema::CommandFlagsValue) == 4) {
        stored.commandFlags = static_cast<std::uint32_t>(registry.ReadInteger(Schema::CommandFlagsValue));
    }
    stored.text = ReadEntryTextSource(registry);
    registry.GetValueNames(stored.valueNames);
    registry.CloseKey();
    return stored;
}

// Deletes a value of the current key; a value the key did not hold is no failure.
RegStatus DeleteStoredValue(TRegistry& registry, const StoredEntry& stored, StringView name)
{
    if (registry.DeleteValue(name)) return RegStatus::Ok;
    for (const String& held : stored.valueNames.Items()) {
        if (SameRegistryName(held, name)) return RegStatus::Failed;
    }
    return RegStatus::Ok;
}

// The writes that bring the entry key in line with the controls: the entry's text,
// the icon and each flag value whose controls differ from what the view showed, in a
// fixed order (the flag table's for the flags); everything else stays as it is.
RegStatus WriteEntry(TRegistry& registry, const StoredEntry& stored, const TEntryControls& now,
                     const TEntryControls& shown)
{
    const bool submenu = now.checked[EntryFlagRow(&TForm5::CheckBox6)];
    if (const std::optional<EntryTextWrite> text = EntryTextWriteOf(stored.text, shown.text, now.text, submenu)) {
        if (text->remove) {
            if (const RegStatus s = DeleteStoredValue(registry, stored, text->value); s != RegStatus::Ok) return s;
        } else {
            WriteText(registry, text->value, text->text, text->expands);
        }
    }
    if (now.icon != shown.icon) {
        if (now.icon.empty()) {
            if (const RegStatus s = DeleteStoredValue(registry, stored, Schema::IconValue); s != RegStatus::Ok) {
                return s;
            }
        } else {
            WriteText(registry, Schema::IconValue, now.icon, stored.iconExpands);
        }
    }
    for (const FlagWrite& write : FlagWrites(now, shown, stored.commandFlags)) {
        switch (write.action) {
        case FlagWrite::Action::Delete:
            if (const RegStatus s = DeleteStoredValue(registry, stored, write.value); s != RegStatus::Ok) return s;
            break;
        case FlagWrite::Action::Text: registry.WriteString(write.value, write.text); break;
        case FlagWrite::Action::Number:
            registry.WriteInteger(write.value, static_cast<std::int32_t>(write.number));
            break;
        }
    }
    return RegStatus::Ok;
}

}  // namespace

void TForm5::Button3Click(TObject* /*sender*/)
{
    const String path = Label1->Caption();
    if (path.empty() ||
        !ConfirmYesNo(u"Potwierdź modyfikację",
                      u"\nNa pewno chcesz zmodyfikować tą wartość ?\n\nPamietaj, program musi być uruchomiony jako "
                      u"administrator !\n",
                      Win::MbIconWarning) ||
        !Registry->KeyExists(path)) {
        ShowNothingModified();
        return;
    }

    const bool commandKey = AsciiLower(LastPathComponent(path)) == Schema::CommandKey;
    if (!commandKey && IsReservedName(path, GuardedOperation::Modify)) {
        ShowNothingModified();
        return;
    }
    const StoredEntry stored = ReadStored(*Registry, path);
    if (commandKey && stored.defaultExists && Edit1->Text() == ShownCommandLine) {
        ReloadTree(CurrentView);  // the line as it was shown: nothing to write, so nothing to back up
        return;
    }
    // A command line that will not run as it stands is written only when the user
    // says so; otherwise Edit1 stays as typed, to be corrected.
    if (commandKey && !ConfirmCommandLine(Edit1->Text(), stored.defaultExpands, Views::MenuOf(CurrentView))) return;
    if (ScopedKey(Registry->Store(), RegistryStore::NoKey, path, Schema::WriteAccess, false).Status() !=
        RegStatus::Ok) {
        ShowAccessDenied();  // nothing can be written, so nothing is backed up either
        return;
    }

    const ChangeRecord record{ChangeKind::Modify, path, {}, {}};
    ChangeResult result;
    if (commandKey) {
        // A "command" key: its command line, changed or missing.
        const String line = Edit1->Text();
        result = Changes.Run(*Registry, record, {path}, BackupOperation::Modify, [&](TRegistry& registry) {
            registry.SetAccess(Schema::WriteAccess);
            if (!registry.OpenKey(path, true)) return RegStatus(RegStatus::AccessDenied);
            WriteText(registry, Schema::DefaultValue, line, stored.defaultExpands);
            return RegStatus(RegStatus::Ok);
        });
    } else {
        // An entry key. A submenu keeps its entries in the "shell" key, made here when
        // it is missing.
        TEntryControls now = EntryControlsNow();
        // An edit of a text that is never written (a default value of another type)
        // counts as no change.
        if (!EntryTextWriteOf(stored.text, ShownControls.text, now.text, CheckBox6->Checked())) {
            now.text = ShownControls.text;
        }
        const String shellPath = Schema::ChildPath(path, Schema::ShellKey);
        const bool makeShell = CheckBox6->Checked() && !Registry->KeyExists(shellPath);
        // Every control the view fills is one that Modify writes.
        if (now == ShownControls && !makeShell) {
            ReloadTree(CurrentView);  // nothing to write, so nothing to back up
            return;
        }
        result = Changes.Run(*Registry, record, {path}, BackupOperation::Modify, [&](TRegistry& registry) {
            registry.SetAccess(Schema::WriteAccess);
            if (!registry.OpenKey(path, true)) return RegStatus(RegStatus::AccessDenied);
            if (const RegStatus s = WriteEntry(registry, stored, now, ShownControls); s != RegStatus::Ok) return s;
            registry.CloseKey();
            if (makeShell) registry.CreateKey(shellPath);
            return RegStatus(RegStatus::Ok);
        });
    }
    ShowChangeResult(result);
}
