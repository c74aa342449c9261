/*
 * Fills each optional on its first request and returns a reference into it; the class list and the
 * manifests both build on the package list.
 */
#include "menu/LoadReads.h"

const std::vector<MergedName>& LoadReads::BlockedNames()
{
    if (!blockedNames_) blockedNames_ = ReadBlockedNames(store_, blocked_);
    return *blockedNames_;
}

const std::vector<InstalledPackage>& LoadReads::Packages()
{
    if (!packages_) packages_ = ReadInstalledPackages(store_, classes_);
    return *packages_;
}

const std::vector<String>& LoadReads::DeclaredClasses()
{
    // Without the leading :: the name would find this member, which takes no argument.
    if (!declared_) declared_ = ::DeclaredClasses(Packages());
    return *declared_;
}

const std::vector<PackageManifest>& LoadReads::Manifests(const PackageReadServices& services)
{
    // Only the first call's `services` count; later calls get the manifests already kept.
    if (!manifests_) {
        const std::vector<InstalledPackage>& installed = Packages();
        manifests_.emplace();
        manifests_->reserve(installed.size());
        for (const InstalledPackage& package : installed) {
            manifests_->push_back(ReadPackageManifest(store_, classes_, package, services));
        }
    }
    return *manifests_;
}
