#pragma once
// Importing a .reg file: where each key it names will be written, whether the file
// stays inside the places the program edits, what it would change (the preview's
// lines) and the change itself, made through the journal.
//
// The places a file may touch, below the machine's or the user's classes:
// - the `shell` and `shellex\ContextMenuHandlers` keys (and all below them) of the
//   classes the views show (Directory\Background, *, Folder, ...), of
//   `SystemFileAssociations\<type>` and of a ProgID that an extension names, except a
//   ProgID named by an executable extension (.exe, .bat, .reg, ...) and a class with
//   a "URL Protocol" value;
// - the `ShellNew` and `_ShellNew` keys of an extension (".txt\ShellNew");
// - `CLSID\{86ca1aa0-34aa-4e8b-a509-50c905bae2a2}` and its `InprocServer32`, with no
//   value but an empty default value (Windows 11's classic menu);
// and the values of the machine's and the user's Blocked lists (not the lists' keys).
// A key line names such a key by the hive it lives in: HKEY_LOCAL_MACHINE\Software\Classes
// for the machine's classes, HKEY_CURRENT_USER\Software\Classes for the user's, or
// HKEY_CLASSES_ROOT, which is written into the user's classes when the key exists
// there and else into the machine's (a key neither holds yet goes where the nearest key
// above it is, the user's first, so an entry's new "command" key joins its entry). A path with an empty component (a doubled, leading
// or trailing separator) or a "." or ".." component is outside every place.
#include <cstddef>
#include <optional>
#include <vector>

#include "menu/MenuNode.h"
#include "menu/Views.h"
#include "ops/Change.h"
#include "platform/registry/RegFileReader.h"
#include "platform/system/BoxText.h"
#include "platform/system/System.h"

// Where a file's keys land and whether it may be applied.
struct ImportCheck {
    // The document with each key as the key it is written to (folded); only complete
    // when `outside` is empty.
    RegFileDocument resolved;
    // Each operation's kind of menu, for the command-line check (nothing where no
    // menu is known); parallel to resolved.operations.
    std::vector<std::optional<MenuKind>> menus;
    // The length of each operation's path above its place (the classes, or the key that
    // holds the Blocked list): making a key never makes that part; parallel too.
    std::vector<std::size_t> floors;
    // The keys outside the places, each once, as the file names them, in its order.
    std::vector<KeyRef> outside;

    bool Allowed() const noexcept { return outside.empty(); }
};

// Checks every operation of `document` against the places in `classes` and `blocked`,
// reading `store` only (the ProgIDs the extensions name, whether a class holds "URL
// Protocol", which classes hold a key of HKEY_CLASSES_ROOT).
ImportCheck CheckImportPlaces(RegistryStore& store, const ClassesRoots& classes, const BlockedLists& blocked,
                              const RegFileDocument& document);

// What the command-line check is asked with.
struct CommandLineServices {
    KnownFolderService& folders;
    ProgramSearchService& programs;
};

// The lines of the preview of a checked file (check.Allowed()), one per key it changes,
// in the file's order, each key named as RegistryEditorPath names where it is written:
// "+ <key>" for a key it makes, "~ <key>: <values>" for a key whose values it changes
// (the names, "(domyślna)" for the default value, separated by ", "), "- <key>" for a
// key it deletes; after the line of its key, "! polecenie: <command line>" for every
// command line it writes (the default value of a "command" key), followed by " (<the
// check's reasons, separated by "; ">)" when the command-line check would ask about it.
// Empty when the file changes nothing.
std::vector<String> ImportPreviewLines(RegistryStore& store, const ImportCheck& check,
                                       const CommandLineServices& services);

// The change a checked file makes: the record ("Import: <file name>"), the keys it
// touches (for each key of the file, the highest of it and the keys above it that do
// not exist yet, since making it makes them; none below another) and the document to
// apply.
struct ImportPlan {
    ChangeRecord record;
    std::vector<KeyRef> keys;
    RegFileDocument document;
};
ImportPlan PlanImport(RegistryStore& store, const ImportCheck& check, StringView fileName);

// Runs `plan` through `journal`: a backup of every key first, the file applied whole
// or put back.
ChangeResult RunImport(ChangeJournal& journal, const ImportPlan& plan);

// The name of a file without its folder: "C:\\a\\b.reg" is "b.reg".
String FileNameOf(StringView path);

// A file read and checked, before anything is written.
struct ImportReading {
    enum class Kind : std::uint8_t {
        NotRegFile,       // it cannot be read, or is no .reg file: `error` says where and why
        Outside,          // a key outside the places: check.outside names them
        NothingToChange,  // every key already holds what it says
        Ready,            // `lines` is the preview, `check` what to apply
    };
    Kind kind = Kind::NotRegFile;
    RegFileError error;  // NotRegFile; line 0 when the file itself could not be read
    ImportCheck check;
    std::vector<String> lines;
};

// What an import needs besides the store: where the classes and the Blocked lists are,
// and the services that read the file and check its command lines.
struct ImportServices {
    ClassesRoots classes;
    BlockedLists blocked;
    FileService& files;
    AnsiCodePageService& ansi;
    CommandLineServices commandLines;
};
ImportServices ImportServicesOf(const SystemServices& services, const ClassesRoots& classes,
                                const BlockedLists& blocked);

// Reads the file at `path` whole (at most MaxRegFileBytes), and checks it.
ImportReading ReadImport(RegistryStore& store, const ImportServices& services, StringView path);

// The boxes of a file not applied: "Błędny plik ....", "Niedozwolony klucz ....",
// "Informacja ...." (nothing to change).
BoxText ImportRefusalBox(const ImportReading& reading, StringView path);

// The first argument that imports without the window, and its exit codes.
inline constexpr StringView ImportArgument = u"/importuj";
namespace ImportExit {
inline constexpr int Done = 0;         // applied, or nothing to change
inline constexpr int Refused = 1;      // not a .reg file, or a key outside the places; nothing written
inline constexpr int PutBack = 2;      // a write failed; everything put back (or nothing written)
inline constexpr int PartlyLeft = 3;   // a write failed and not everything could be put back
}  // namespace ImportExit

// `kontekstor.exe /importuj <file>`: applies the file with the same checks, no box and no
// window, with a backup as every change has, into the classes of the account it runs
// as. Nothing when the first argument is not ImportArgument; else the exit code.
std::optional<int> ImportFromCommandLine(RegistryStore& store, const SystemServices& services);
