#pragma once
// Reading what the entry view shows of a node (EntryView, EntryControls.h) from the
// registry, by what the node's row (NodeKinds.h) says it shows, without the window.
#include <exception>
#include <functional>
#include <optional>

#include "platform/String.h"
#include "platform/registry/RegistryStore.h"
#include "platform/system/System.h"
#include "menu/EntryControls.h"
#include "menu/MenuNode.h"
#include "menu/ShellExtensions.h"

// What the view is read with besides the registry.
struct EntryViewServices {
    ResourceTextService& texts;         // an entry's indirect text
    ShellExtensionFileServices files;   // whether a shell extension's DLL is there
    // Whether Explorer shows the new menu of Windows 11 (asked only for an entry's
    // lines and a packaged command's).
    std::function<bool()> newMenuIsOn;
    PackageService& packages;  // a packaged command's manifest
};

// The view of a node, and the first value that could not be read.
struct EntryViewRead {
    EntryView view;
    // The accessor's exception for the first value that could not be read: everything
    // else is read and shown, and this one then reported.
    std::exception_ptr failure;
};

// The view of `node`, read as its row says: its key opened once, both copies merged
// as Explorer merges them, the values read in the order of the controls (Edit1,
// Edit2, then the flags in EntryFlagValuesInReadOrder), each that cannot be read left
// unset. A key gone since the tree was loaded shows only its path, owner and name.
// `accountName` names the user in the owner's line.
EntryViewRead ReadEntryView(RegistryStore& store, const ClassesRoots& classes, const BlockedLists& blocked,
                            const MenuNode& node, StringView accountName, const EntryViewServices& services);
