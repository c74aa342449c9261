#include "ops/Backup.h"

#include <string>

#include "ops/MessageBoxes.h"
#include "platform/registry/RegFile.h"
#include "menu/Schema.h"
#include "util/Text.h"

namespace {

constexpr std::size_t MaxNamePart = 64;
constexpr int MaxAttempts = 999;  // files of one entry and operation in one second

bool IsForbiddenInFileName(char16_t c)
{
    return c < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'/' || c == u'\\' || c == u'|' ||
           c == u'?' || c == u'*';
}

// Pads with zeros but never cuts: 7 at width 2 gives "07", 123 gives "123".
void AppendNumber(String& out, int number, std::size_t width)
{
    const std::string digits = std::to_string(number);
    for (std::size_t i = digits.size(); i < width; ++i) out += u'0';
    for (const char d : digits) out += static_cast<char16_t>(d);
}

bool KeyExists(RegistryStore& store, const KeyRef& key)
{
    return ScopedKey(store, key, RegAccess::QueryValue, false).Status() == RegStatus::Ok;
}

}  // namespace

StringView BackupOperationWord(BackupOperation operation)
{
    switch (operation) {
    case BackupOperation::Modify: return u"modyfikacja";
    case BackupOperation::Delete: return u"usuniecie";
    case BackupOperation::Rename: return u"zmiana-nazwy";
    case BackupOperation::Undo: return u"cofniecie";
    case BackupOperation::Import: return u"import";
    }
    return u"zmiana";
}

// The result refers to the services without owning them, so they must outlive it.
BackupServices BackupServicesOf(const SystemServices& services)
{
    return {*services.knownFolders, *services.files, *services.clock};
}

String BackupFolder(KnownFolderService& folders)
{
    String base = folders.LocalAppData();
    if (base.empty()) base = u"%LOCALAPPDATA%";
    while (!base.empty() && (base.back() == u'\\' || base.back() == u'/')) base.pop_back();
    return base + u"\\Kontekstor\\Kopie";
}

String BackupNamePart(StringView entryName)
{
    String part;
    for (std::size_t i = 0; i < entryName.size(); ++i) {
        const char16_t c = entryName[i];
        if (IsHighSurrogate(c) && i + 1 < entryName.size() && IsLowSurrogate(entryName[i + 1])) {
            // A pair goes in whole or not at all: with 63 units already taken, the name ends at
            // 63.
            if (part.size() + 2 > MaxNamePart) break;
            part += c;
            part += entryName[++i];
            continue;
        }
        if (part.size() + 1 > MaxNamePart) break;
        // The low half of a proper pair was consumed above, so a surrogate that gets here has no
        // partner.
        const bool alone = IsHighSurrogate(c) || IsLowSurrogate(c);
        part += alone || IsForbiddenInFileName(c) ? u'_' : c;
    }
    return part;
}

String BackupFileName(const LocalTime& time, BackupOperation operation, StringView entryName, int attempt)
{
    const struct {
        int value;
        std::size_t width;
        char16_t after;
    } stamp[] = {{time.year, 4, u'-'},  {time.month, 2, u'-'},  {time.day, 2, u'_'},
                 {time.hour, 2, u'-'},  {time.minute, 2, u'-'}, {time.second, 2, u'_'}};
    String name;
    // A month of 3 adds "03-", a second of 9 adds "09_".
    for (const auto& part : stamp) {
        AppendNumber(name, part.value, part.width);
        name += part.after;
    }
    name += BackupOperationWord(operation);
    name += u'_';
    name += BackupNamePart(entryName);
    if (attempt > 1) {
        name += u'-';
        AppendNumber(name, attempt, 1);
    }
    return name + u".reg";
}

String BackupEntryName(StringView nodePath)
{
    // Key names may hold "/": only "\" separates them here.
    const String folded = NormaliseRegistryPath(nodePath);
    // Without a backslash rfind gives npos, and npos + 1 wraps to 0: the whole path is the name.
    const auto lastName = [](StringView path) { return String(path.substr(path.rfind(u'\\') + 1)); };
    String name = lastName(folded);
    // "directory\shell\open\command" has 28 units; taking off the 7 of the name and 1 separator
    // leaves "directory\shell\open", hence "open". A path that is the command key alone has no
    // parent and keeps its name.
    if (AsciiLower(name) == Schema::CommandKey && folded.size() > name.size()) {
        name = lastName(StringView(folded).substr(0, folded.size() - name.size() - 1));
    }
    return name;
}

BackupResult BackUpStates(const BackupServices& services, const std::vector<KeyAtPath>& keys,
                          BackupOperation operation, StringView entryName)
{
    // The folder is filled in first, so that every failure below can name it.
    BackupResult result{false, {}, BackupFolder(services.folders)};
    if (!services.files.CreateFolders(result.folder)) return result;
    const std::vector<std::uint8_t> bytes = RegFileBytes(RegFileText(keys));
    // Read once, so that all attempts share one time stamp and differ only in their suffix.
    const LocalTime now = services.clock.Now();
    for (int attempt = 1; attempt <= MaxAttempts; ++attempt) {
        String file = result.folder + u"\\" + BackupFileName(now, operation, entryName, attempt);
        const FileWriteResult written = services.files.WriteNewFile(file, bytes);
        if (written == FileWriteResult::Written) {
            result.saved = true;
            result.file = std::move(file);
            return result;
        }
        // Another name is tried only when this one was taken; any other failure ends the search,
        // as does running out of attempts.
        if (written == FileWriteResult::Failed) break;
    }
    return result;
}

BackupResult BackUpKey(RegistryStore& store, const BackupServices& services, const BackupRequest& request)
{
    std::vector<KeyAtPath> keys(1);
    keys[0].key = request.key;
    // A missing key has no state to save and counts as a failure here, although BackUpStates
    // itself accepts such states.
    if (ReadKeyState(store, request.key, keys[0].state) != RegStatus::Ok || !keys[0].state) {
        return {false, {}, BackupFolder(services.folders)};
    }
    // The empty state stands for a deletion: without it, importing the file after the rename would
    // leave the key under both names.
    if (request.renamed && !KeyExists(store, *request.renamed)) keys.push_back({*request.renamed, std::nullopt});
    return BackUpStates(services, keys, request.operation, request.entryName);
}

// The text says that nothing was changed, so the caller must stop before its first write.
void ShowBackupFailure(const BackupResult& result)
{
    ShowMessageBox(u"Błąd kopii zapasowej !",
                   u"\nNie udało się zapisać kopii zapasowej klucza. Nic nie zostało zmienione.\n\n"
                   u"Sprawdź, czy można zapisywać pliki w folderze " +
                       result.folder + u" !\n",
                   Win::MbIconWarning);
}
