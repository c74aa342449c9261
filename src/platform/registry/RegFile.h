#pragma once
// .reg files in the registry editor's own format ("Windows Registry Editor Version
// 5.00"): the text that puts keys with their whole subtrees back exactly as they are
// now, each named by its own hive ("[HKEY_CLASSES_ROOT\...]", RegistryEditorPath), and
// its bytes on disk (UTF-16LE with a byte-order mark, CRLF line ends).
#include <cstdint>
#include <vector>

#include "platform/registry/KeySnapshot.h"
#include "platform/registry/RegistryStore.h"

// The first line of every file the editor reads in this format.
inline constexpr char16_t RegFileHeader[] = u"Windows Registry Editor Version 5.00";

// One value in the editor's notation, without the final line end: `"name"=` (`@=` for
// the default value, the one with the empty name; in the name "\" and the quote are
// escaped, a line feed is written \n and a carriage return \r) and the data:
// - REG_SZ as a quoted string ("\" and the quote escaped) when its bytes are a text
//   with one terminating null and nothing the quoted form cannot carry (no other null,
//   no line break); otherwise hex(1): with the exact bytes;
// - REG_DWORD of exactly 4 bytes as dword:xxxxxxxx; of any other length hex(4):;
// - REG_BINARY as hex:, REG_EXPAND_SZ as hex(2):, REG_MULTI_SZ as hex(7):, REG_QWORD
//   as hex(b):, any other type N as hex(N): (N in lower-case hexadecimal), each with
//   its bytes as two lower-case digits separated by commas. Like the editor, a line
//   that would run past 80 characters ends after a comma with "\" and goes on in the
//   next line after two spaces (CRLF in between).
String RegValueLine(StringView name, const RegValue& value);

// True for a text value (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) with data that does not
// end in a null character: an odd number of bytes, or no terminating null. Importers
// complete such data (Wine's reg import adds a null, and fails on a single byte).
bool IsUnterminatedText(const RegValue& value);

// The text of a .reg file that gives each of `keys` the state it holds: the header,
// a deletion line "[-HKEY_CLASSES_ROOT\...]" (the key's own hive) for every key (so importing the file
// removes what a key has gained since, and a key whose state is nothing), then each key
// that has a state with its whole subtree, parents before their subkeys, each with all
// its values, keys and values in the snapshot's order. Unterminated texts (above)
// follow at the end in blocks of their own, so an importer that stumbles on one has
// restored everything else by then. A key whose path holds a carriage return or a line
// feed cannot be named in a header line: its deletion line, or its block with its
// whole subtree, gives way to one comment line "; Klucz <path> pominięty: znak nowego
// wiersza w nazwie." (the line breaks shown as \r and \n). Lines end in CRLF; an empty
// line follows every block, as in the editor's files.
String RegFileText(const std::vector<KeyAtPath>& keys);

// The text of a .reg file that restores `key` with its whole subtree: the header, a
// deletion line "[-HKEY_CLASSES_ROOT\...]" (the key's own hive) for the key and then
// one for each key of `alsoDelete` (so importing the file removes what the key has
// gained meanwhile, or the
// key under a new name), then the key and every key below it, parents before their
// subkeys, each with all its values, keys and values in the registry's enumeration
// order. Unterminated texts (above) follow at the end in blocks of their own, so an
// importer that stumbles on one has restored everything else by then. Lines end in
// CRLF; an empty line follows every block, as in the editor's files. On failure `text`
// is empty and the status names the first read that failed (NotFound when the key
// does not exist).
[[nodiscard]] RegStatus ExportRegKey(RegistryStore& store, const KeyRef& key, const std::vector<KeyRef>& alsoDelete,
                                     String& text);

// The text of a .reg file that makes each of `keys` that has a state (each named by
// its own hive) with its whole subtree, as RegFileText writes them, without a single
// deletion line: importing it into another registry adds and overwrites, and keeps
// whatever else is there. Keys without a state are left out.
String RegExportText(const std::vector<KeyAtPath>& keys);

// A key as it was and as it is now.
struct KeyChange {
    KeyRef key;  // as the file names it (its own hive)
    KeyState before;
    KeyState now;
};

// The text of a .reg file that brings each key of `changes` from its state before to
// its state now: a key gone now is one deletion line "[-KEY]" (none when it was not
// there before either); a key there now is written as it is, every key below it with
// all its values, followed in its block by a value deletion `"name"=-` for each value
// it held before and holds no more, and a deletion line for each key below it that
// was there before and is no more. Keys and values are matched by name as the registry
// matches them. Unterminated texts follow at the end, as in RegFileText.
String RegChangesText(const std::vector<KeyChange>& changes);

// The bytes of the file: a byte-order mark and the text in UTF-16LE.
std::vector<std::uint8_t> RegFileBytes(StringView text);
// `text` in UTF-16LE, without a byte-order mark.
std::vector<std::uint8_t> Utf16LeBytes(StringView text);
