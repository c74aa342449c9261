// Modify ("Modyfikuj"): writes what the user changed in the property controls back
// into the entry shown in Label1, or the command line into a "command" key, after
// backing up the key it writes to.
#include <optional>
#include <vector>

#include "app/Form5.h"
#include "ops/Change.h"
#include "ops/CommandLineCheck.h"
#include "ops/MessageBoxes.h"
#include "platform/registry/RegKey.h"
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

// A text value of the type the stored one has: REG_EXPAND_SZ stays REG_EXPAND_SZ.
RegValue TextValue(StringView text, bool expand)
{
    return RegValue::String(expand ? RegType::ExpandSz : RegType::Sz, text);
}

// What the key holds now and the controls cannot show, read before writing (a
// KEY_WRITE handle cannot read).
struct StoredEntry {
    bool defaultExists = false;
    bool defaultExpands = false;
    bool iconExpands = false;
    std::optional<std::uint32_t> commandFlags;  // a four-byte REG_DWORD only
    EntryTextSource text;                       // where the entry's text comes from
    std::vector<String> valueNames;
};

bool Expands(const RegKey& key, StringView name)
{
    RegValue value;
    return key.Read(name, value) == RegStatus::Ok && value.type == RegType::ExpandSz;
}

// What the entry at `key` holds; a key that cannot be read holds nothing.
StoredEntry ReadStored(RegistryStore& store, const KeyRef& key)
{
    StoredEntry stored;
    RegKey entry;
    if (RegKey::Open(store, key, RegAccess::QueryValue, entry) != RegStatus::Ok) return stored;
    RegValue line;
    stored.defaultExists = entry.Read(Schema::DefaultValue, line) == RegStatus::Ok;
    stored.defaultExpands = stored.defaultExists && line.type == RegType::ExpandSz;
    stored.iconExpands = Expands(entry, Schema::IconValue);
    RegValue flags;
    if (entry.Read(Schema::CommandFlagsValue, flags) == RegStatus::Ok) stored.commandFlags = flags.AsDword();
    stored.text = ReadEntryTextSource(entry);
    static_cast<void>(entry.ValueNames(stored.valueNames));  // unread: none known
    return stored;
}

// Deletes a value of the entry; a value the key did not hold is no failure.
RegStatus DeleteStoredValue(const RegKey& entry, const StoredEntry& stored, StringView name)
{
    const RegStatus status = entry.Delete(name);
    if (status == RegStatus::Ok) return status;
    for (const String& held : stored.valueNames) {
        if (SameRegistryName(held, name)) return status;
    }
    return RegStatus::Ok;
}

// The writes that bring the entry key in line with the controls: the entry's text,
// the icon and each flag value whose controls differ from what the view showed, in a
// fixed order (the flag table's for the flags); everything else stays as it is.
RegStatus WriteEntry(const RegKey& entry, const StoredEntry& stored, const TEntryControls& now,
                     const TEntryControls& shown)
{
    const bool submenu = now.checked[EntryFlagRow(&TForm5::CheckBox6)];
    if (const std::optional<EntryTextWrite> text = EntryTextWriteOf(stored.text, shown.text, now.text, submenu)) {
        const RegStatus s = text->remove ? DeleteStoredValue(entry, stored, text->value)
                                         : entry.Write(text->value, TextValue(text->text, text->expands));
        if (s != RegStatus::Ok) return s;
    }
    if (now.icon != shown.icon) {
        const RegStatus s = now.icon.empty()
                                ? DeleteStoredValue(entry, stored, Schema::IconValue)
                                : entry.Write(Schema::IconValue, TextValue(now.icon, stored.iconExpands));
        if (s != RegStatus::Ok) return s;
    }
    for (const FlagWrite& write : FlagWrites(now, shown, stored.commandFlags)) {
        RegStatus s = RegStatus::Ok;
        switch (write.action) {
        case FlagWrite::Action::Delete: s = DeleteStoredValue(entry, stored, write.value); break;
        case FlagWrite::Action::Text: s = entry.Write(write.value, RegValue::String(RegType::Sz, write.text)); break;
        case FlagWrite::Action::Number: s = entry.Write(write.value, RegValue::Dword(write.number)); break;
        }
        if (s != RegStatus::Ok) return s;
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
        RegKey::Exists(Store, SelectedKey) != RegStatus::Ok) {
        ShowNothingModified();
        return;
    }

    const KeyRef key = SelectedKey;
    const bool commandKey = AsciiLower(LastPathComponent(path)) == Schema::CommandKey;
    if (!commandKey && IsReservedName(path, GuardedOperation::Modify)) {
        ShowNothingModified();
        return;
    }
    const StoredEntry stored = ReadStored(Store, key);
    if (commandKey && stored.defaultExists && Edit1->Text() == ShownCommandLine) {
        ReloadTree(CurrentView);  // the line as it was shown: nothing to write, so nothing to back up
        return;
    }
    // A command line that will not run as it stands is written only when the user
    // says so; otherwise Edit1 stays as typed, to be corrected.
    if (commandKey && !ConfirmCommandLine(Edit1->Text(), stored.defaultExpands, Views::MenuOf(CurrentView),
                                          *System.knownFolders, *System.programs)) {
        return;
    }
    if (RegKey writable; RegKey::Open(Store, key, Schema::WriteAccess, writable) != RegStatus::Ok) {
        ShowAccessDenied();  // nothing can be written, so nothing is backed up either
        return;
    }

    const ChangeRecord record{ChangeKind::Modify, key, {}, {}};
    ChangeResult result;
    if (commandKey) {
        // A "command" key: its command line, changed or missing.
        const RegValue line = TextValue(Edit1->Text(), stored.defaultExpands);
        result = Changes.Run(record, {key}, BackupOperation::Modify, [&](RegistryStore& store) {
            RegKey command;
            if (const RegStatus s = RegKey::Create(store, key, Schema::WriteAccess, command); s != RegStatus::Ok) {
                return s;
            }
            return command.Write(Schema::DefaultValue, line);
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
        const KeyRef shell = key.Child(Schema::ShellKey);
        const bool makeShell = CheckBox6->Checked() && RegKey::Exists(Store, shell) != RegStatus::Ok;
        // Every control the view fills is one that Modify writes.
        if (now == ShownControls && !makeShell) {
            ReloadTree(CurrentView);  // nothing to write, so nothing to back up
            return;
        }
        result = Changes.Run(record, {key}, BackupOperation::Modify, [&](RegistryStore& store) {
            {
                RegKey entry;
                if (const RegStatus s = RegKey::Create(store, key, Schema::WriteAccess, entry); s != RegStatus::Ok) {
                    return s;
                }
                if (const RegStatus s = WriteEntry(entry, stored, now, ShownControls); s != RegStatus::Ok) return s;
            }
            if (!makeShell) return RegStatus(RegStatus::Ok);
            RegKey made;
            return RegKey::Create(store, shell, Schema::WriteAccess, made);
        });
    }
    ShowChangeResult(result);
}
