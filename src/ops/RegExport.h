#pragma once
// Keeping the menu in a file: the keys "Eksportuj ...." writes (a node's copies with
// everything below them, or every node of a view) and the net effect of this run's
// changes that "Zapisz zmiany z tej sesji ...." writes, both as .reg files that fit
// another machine.
#include <vector>

#include "menu/MenuNode.h"
#include "ops/Change.h"
#include "platform/registry/RegFile.h"

struct View;

// `key` as a file for another machine names it: a key of the user's classes (wherever
// the desktop user's are, HKEY_USERS\<SID>\Software\Classes say) below
// HKEY_CURRENT_USER\Software\Classes, one of the user's Blocked list below
// HKEY_CURRENT_USER; every other key as it is.
KeyRef PortableKey(const KeyRef& key, const ClassesRoots& classes, const BlockedLists& blocked);

// The name the Save dialog offers for an export: the node's key name, or with no node
// the view's title without its " ...." (of `parameter`'s title for a file type's
// view), each of \/:*?"<>| as "_", then ".reg".
String ExportFileName(const MenuNode* node, const View& view, StringView parameter);

// What an export writes: for each of `nodes` each copy that exists (the machine's,
// then the user's) with its whole subtree, named by PortableKey; a value of a Blocked
// list (a node whose row is a block's) has no key and is left out. On failure `out` is
// empty, the status names the read that failed and `unreadable` the key.
[[nodiscard]] RegStatus ReadExportKeys(RegistryStore& store, const ClassesRoots& classes, const BlockedLists& blocked,
                                       const std::vector<const MenuNode*>& nodes, std::vector<KeyAtPath>& out,
                                       KeyRef& unreadable);

// The net effect of `records` (oldest first, as the journal keeps them): each key any
// of them touched, none below another, with the state it had before the first change
// that touched it (every part of it from the oldest record that holds it) and the
// state it has now, named by PortableKey; keys whose state is unchanged are left out.
// On failure to read a key as it is now, `out` is empty, the status names the read and
// `unreadable` the key.
[[nodiscard]] RegStatus ReadSessionChanges(RegistryStore& store, const ClassesRoots& classes,
                                           const BlockedLists& blocked, const std::vector<ChangeRecord>& records,
                                           std::vector<KeyChange>& out, KeyRef& unreadable);

// The name the Save dialog offers for this session's changes.
inline constexpr StringView SessionFileName = u"Zmiany z tej sesji.reg";
