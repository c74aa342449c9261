// Modify ("Modyfikuj"): writes what the user changed in the property controls back
// into the entry shown in Label1, or the command line into a "command" key, after
// backing up the key it writes to.
#include <optional>

#include "app/Form5.h"
#include "ops/Backup.h"
#include "ops/CommandLineCheck.h"
#include "ops/MessageBoxes.h"
#include "platform/system/System.h"
#include "registry/Schema.h"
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

// A presence flag: written as an empty REG_SZ when checked, deleted when not.
void WritePresence(TRegistry& registry, StringView name, bool checked)
{
    if (checked) {
        registry.WriteString(name, u"");
    } else {
        registry.DeleteValue(name);  // false only when it is gone already
    }
}

// What the key holds now and the controls cannot show, read before writing (a
// KEY_WRITE handle cannot read).
struct StoredEntry {
    bool defaultExpands = false;
    bool iconExpands = false;
    std::optional<std::uint32_t> commandFlags;  // a four-byte REG_DWORD only
};

StoredEntry ReadStored(TRegistry& registry, StringView path)
{
    StoredEntry stored;
    if (!registry.OpenKeyReadOnly(path)) return stored;
    stored.defaultExpands = registry.GetDataType(Schema::DefaultValue) == TRegDataType::rdExpandString;
    stored.iconExpands = registry.GetDataType(Schema::IconValue) == TRegDataType::rdExpandString;
    if (registry.GetDataType(Schema::CommandFlagsValue) == TRegDataType::rdInteger &&
        registry.GetDataSize(Schema::CommandFlagsValue) == 4) {
        stored.commandFlags = static_cast<std::uint32_t>(registry.ReadInteger(Schema::CommandFlagsValue));
    }
    registry.CloseKey();
    return stored;
}

// Opens `path` for writing and backs it up before anything is written; when either
// fails, the user has been told so, the key is closed and nothing has changed.
bool OpenForWriting(TRegistry& registry, StringView path)
{
    registry.SetAccess(Schema::WriteAccess);
    if (!registry.OpenKey(path, true)) {
        ShowAccessDenied();
        return false;
    }
    if (!BackUpKey(registry.Store(), {BackupOperation::Modify, String(path), BackupEntryName(path), {}})) {
        registry.CloseKey();
        return false;
    }
    return true;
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

    // A "command" key: its command line, always written.
    if (AsciiLower(LastPathComponent(path)) == Schema::CommandKey) {
        const StoredEntry stored = ReadStored(*Registry, path);
        if (!ConfirmCommandLine(Edit1->Text(), stored.defaultExpands, CurrentView)) return;
        if (!OpenForWriting(*Registry, path)) return;
        WriteText(*Registry, Schema::DefaultValue, Edit1->Text(), stored.defaultExpands);
        Registry->CloseKey();
        ReloadTree(CurrentView);
        return;
    }

    if (IsReservedName(path, GuardedOperation::Modify)) {
        ShowNothingModified();
        return;
    }

    // An entry key: each property whose controls differ from what the view showed, in
    // a fixed order; everything else stays as it is.
    const StoredEntry stored = ReadStored(*Registry, path);
    if (!OpenForWriting(*Registry, path)) return;
    const TEntryControls now = EntryControlsNow();
    const TEntryControls& shown = ShownControls;
    if (now.icon != shown.icon) {
        if (now.icon.empty()) {
            Registry->DeleteValue(Schema::IconValue);
        } else {
            WriteText(*Registry, Schema::IconValue, now.icon, stored.iconExpands);
        }
    }
    if (now.subcommands != shown.subcommands) WritePresence(*Registry, Schema::SubcommandsValue, now.subcommands);
    if (now.extended != shown.extended) WritePresence(*Registry, Schema::ExtendedWriteValue, now.extended);
    if (now.separatorBefore != shown.separatorBefore) {
        WritePresence(*Registry, Schema::SeparatorBeforeValue, now.separatorBefore);
    }
    if (now.separatorAfter != shown.separatorAfter) {
        WritePresence(*Registry, Schema::SeparatorAfterValue, now.separatorAfter);
    }
    if (CommandFlagsBoxesDiffer(now, shown)) {
        const std::uint32_t flags = MergeCommandFlags(stored.commandFlags, now);
        if (flags == 0) {
            Registry->DeleteValue(Schema::CommandFlagsValue);
        } else {
            Registry->WriteInteger(Schema::CommandFlagsValue, static_cast<std::int32_t>(flags));
        }
    }
    if (PositionBoxesDiffer(now, shown)) {
        const StringView position = PositionText(now);
        if (position.empty()) {
            Registry->DeleteValue(Schema::PositionValue);
        } else {
            Registry->WriteString(Schema::PositionValue, position);
        }
    }
    Registry->CloseKey();

    // A submenu keeps its entries in the "shell" key, made here when it is missing.
    if (CheckBox6->Checked()) {
        Registry->CreateKey(Schema::ChildPath(path, Schema::ShellKey));
    }
    ReloadTree(CurrentView);
}
