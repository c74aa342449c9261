#pragma once
// Reading a .reg file as the registry editor reads it, into the list of what the file
// does, and applying that list to a store. Reading writes nothing: a file is read whole
// and checked before anything it says is applied.
//
// The formats read:
// - "Windows Registry Editor Version 5.00" in UTF-16LE with its byte-order mark (as
//   RegFileBytes writes it), in UTF-16LE without the mark, or in UTF-8 with or without
//   its mark;
// - "REGEDIT4", whose text is in the system's ANSI code page, and so are the bytes of
//   its hex(2): and hex(7): values (the registry holds them as UTF-16 texts).
// Inside: key lines "[HKEY_...\path]" (the hive's full name, as the editor writes it),
// deletions "[-HKEY_...\path]", values `"name"=` or `@=` (the default value) with data
// "text", dword:xxxxxxxx, hex:, hex(N): (bytes as two hexadecimal digits each,
// separated by commas, continued on the next line after a "\" at the end of a line),
// value deletions `"name"=-`, comment lines (";") and blank lines. In quoted names
// and texts \\ is "\", \" the quote, \n a line feed and \r a carriage return, as
// RegValueLine writes them; a "\" before any other character stands for itself.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/registry/RegistryStore.h"

class AnsiCodePageService;

// One thing a .reg file does, on the line it starts on (1-based, the header is line 1).
struct RegFileOperation {
    enum class Kind : std::uint8_t {
        Key,          // [KEY]: the key is made where missing; values below are its
        DeleteKey,    // [-KEY]: the key and everything below it are deleted
        SetValue,     // "name"=data: the value of the last [KEY] gets `value`
        DeleteValue,  // "name"=-: the value of the last [KEY] is deleted
    };
    Kind kind = Kind::Key;
    std::size_t line = 0;
    // The key by its hive and its path as the file writes it (not folded, so doubled
    // separators stay visible); for a value, the key of its block.
    KeyRef key;
    String name;     // SetValue and DeleteValue: the value's name (empty: the default value)
    RegValue value;  // SetValue: the type and the exact bytes
    bool operator==(const RegFileOperation&) const = default;
};

enum class RegFileFormat : std::uint8_t {
    Version5,  // "Windows Registry Editor Version 5.00"
    Regedit4,  // "REGEDIT4"
};

struct RegFileDocument {
    RegFileFormat format = RegFileFormat::Version5;
    std::vector<RegFileOperation> operations;  // in the file's order
};

// Why a file is not a .reg file: the 1-based line and what is wrong there, in words
// for the user ("nieparzysta liczba cyfr szesnastkowych").
struct RegFileError {
    std::size_t line = 0;
    String what;
    bool operator==(const RegFileError&) const = default;
};

// The largest file read (a .reg file of the registry's context menus is far smaller).
inline constexpr std::size_t MaxRegFileBytes = std::size_t{256} << 20;

// Reads the bytes of a whole file into `out`: nothing when they are a .reg file, else
// the first thing wrong in them, and `out` is left as it was. `ansi` decodes the text
// of a "REGEDIT4" file; no other file asks it anything.
[[nodiscard]] std::optional<RegFileError> ReadRegFile(std::span<const std::uint8_t> bytes, AnsiCodePageService& ansi,
                                                      RegFileDocument& out);

// Does what `document` says in `store`, one operation after the other in the file's
// order: a key line makes the key (and the keys missing above it), a deletion line
// deletes the key with everything below it (a missing key is no failure; a hive's
// root is refused with AccessDenied), a value is set with its type and bytes, and a
// value deletion deletes it (a value the key does not hold is no failure). Stops at
// the first call that fails and gives its status, with the index of the operation in
// `failedAt` when given; what was done until then stays done.
[[nodiscard]] RegStatus ApplyRegFile(RegistryStore& store, const RegFileDocument& document,
                                     std::size_t* failedAt = nullptr);
