#pragma once
// What one load of a view's nodes reads at most once, however many of its sources ask
// for it, each when a source first does: the names of both Blocked lists, the
// installed packages (one walk of PackagedCom\Package) and their manifests (one read
// each). A source that needs none of them reads none.
#include <optional>
#include <vector>

#include "platform/String.h"
#include "platform/registry/RegistryStore.h"
#include "menu/MenuNode.h"
#include "menu/MergedNames.h"
#include "menu/PackagedCommands.h"
#include "menu/ShellExtensions.h"

class LoadReads final : public ShellExtensionReads {
public:
    LoadReads(RegistryStore& store, const ClassesRoots& classes, const BlockedLists& blocked)
        : store_(store), classes_(classes), blocked_(blocked)
    {
    }

    // The value names of both Blocked lists, merged (ReadBlockedNames).
    const std::vector<MergedName>& BlockedNames() override;
    // The packages of both classes (ReadInstalledPackages).
    const std::vector<InstalledPackage>& Packages();
    // The CLSIDs they declare, in the registry's order (DeclaredClasses).
    const std::vector<String>& DeclaredClasses() override;
    // Each package's manifest, in the packages' order, read with `services`.
    const std::vector<PackageManifest>& Manifests(const PackageReadServices& services);

private:
    RegistryStore& store_;
    const ClassesRoots& classes_;
    const BlockedLists& blocked_;
    std::optional<std::vector<MergedName>> blockedNames_;
    std::optional<std::vector<InstalledPackage>> packages_;
    std::optional<std::vector<String>> declared_;
    std::optional<std::vector<PackageManifest>> manifests_;
};
