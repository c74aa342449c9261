#pragma once
// The backup that Modify, Delete and Rename write before they change the registry: a
// .reg file that puts the key they change (and its whole subtree) back as it was. It
// goes to a folder of the program's own under the user's local application data; when
// it cannot be written, the operation must change nothing. Writing it shows nothing:
// a failure comes back as a result, and the form shows its box
// (ShowBackupFailure).
#include <cstdint>
#include <optional>

#include "platform/registry/KeySnapshot.h"
#include "platform/registry/RegistryStore.h"
#include "platform/system/System.h"

enum class BackupOperation : std::uint8_t { Modify, Delete, Rename, Undo, Import };

// The word a file name gives the operation: "modyfikacja", "usuniecie", "zmiana-nazwy",
// "cofniecie", "import".
StringView BackupOperationWord(BackupOperation operation);

// The system services a backup is written with.
struct BackupServices {
    KnownFolderService& folders;  // where the user's local application data is
    FileService& files;
    ClockService& clock;  // the time in the file's name
};
// The backup services among `services`.
BackupServices BackupServicesOf(const SystemServices& services);

// The folder of the backups: the local application-data folder followed by
// "\Kontekstor\Kopie", without a trailing separator. When the system names no such
// folder, "%LOCALAPPDATA%\Kontekstor\Kopie", which no write can reach.
String BackupFolder(KnownFolderService& folders);

// The entry's name as a file name holds it: every character a file name cannot hold
// (< > : " / \ | ? *, the control characters, half of a surrogate pair standing alone)
// becomes "_", and the result is cut to 64 code units, never between the halves of a
// pair.
String BackupNamePart(StringView entryName);

// "YYYY-MM-DD_HH-MM-SS_<operation>_<entry>.reg"; attempt 2, 3, ... adds "-2", "-3", ...
// before ".reg" (attempt 1 adds nothing).
String BackupFileName(const LocalTime& time, BackupOperation operation, StringView entryName, int attempt);

// The name the file gives the entry whose node path (or path below its hive) is
// `nodePath`: its key name (all of it, "/" included), or for a `command` subkey the
// name of the entry it belongs to.
String BackupEntryName(StringView nodePath);

struct BackupRequest {
    BackupOperation operation = BackupOperation::Modify;
    KeyRef key;                    // the key the operation changes
    String entryName;              // names the file (BackupEntryName)
    std::optional<KeyRef> renamed; // Rename only: the key under its new name
};

struct [[nodiscard]] BackupResult {
    bool saved = false;
    String file;    // full path of the file written
    String folder;  // the backups' folder (BackupFolder), also when nothing was saved
    explicit operator bool() const noexcept { return saved; }
};

// Writes a backup that gives each of `keys` the state it holds (RegFileText), in a
// file named after the operation and `entryName`. The file never replaces another (a
// second one in the same second gets "-2", "-3", ...). When it cannot be written, the
// result is false: the caller then changes nothing and shows ShowBackupFailure.
BackupResult BackUpStates(const BackupServices& services, const std::vector<KeyAtPath>& keys,
                          BackupOperation operation, StringView entryName);

// Writes the backup of the request's key: the key and its subtree, and for a rename a
// deletion of the key under its new name when no key of that name exists yet (an
// existing one is somebody else's, and the rename will not touch it). The file never
// replaces another (a second one in the same second gets "-2", "-3", ...). When the
// key cannot be read or the file cannot be written, the result is false: the caller
// then changes nothing and shows ShowBackupFailure.
BackupResult BackUpKey(RegistryStore& store, const BackupServices& services, const BackupRequest& request);

// The box "Błąd kopii zapasowej !" for a backup that could not be written, naming the
// folder of the backups.
void ShowBackupFailure(const BackupResult& result);
