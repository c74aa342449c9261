#pragma once
// Installed packages for the tests: a package's PackagedCom key with its classes, its
// repository key in the user's classes, and manifests written as XML text.
#include <string>
#include <vector>

#include "menu/PackagedCommands.h"
#include "support/RegistryFixture.h"

namespace Packages {
// A package of the tests, by its full name, and its folder.
inline const String NotepadName = u"Kx.Notatnik_1.2.0.0_x64__kx0test0000";
inline const String NotepadFolder = u"C:\\Program Files\\WindowsApps\\Kx.Notatnik_1.2.0.0_x64__kx0test0000";
inline const String NotepadManifest = NotepadFolder + u"\\AppxManifest.xml";
// The classes its manifest declares, written as the manifest writes them (no braces)
// and as the program writes them.
inline constexpr const char* EditClsidBare = "4B0C0101-0000-4000-8000-00000000C0DE";
inline const String EditClsid = u"{4B0C0101-0000-4000-8000-00000000C0DE}";
inline constexpr const char* BackgroundClsidBare = "4B0C0102-0000-4000-8000-00000000C0DE";
inline const String BackgroundClsid = u"{4B0C0102-0000-4000-8000-00000000C0DE}";

// The key PackagedCom\Package\<full name>\Class\<clsid> of each class, in the
// machine's classes or the user's.
std::vector<FixtureKey> MachinePackage(StringView fullName, const std::vector<String>& classes);
std::vector<FixtureKey> UserPackage(StringView fullName, const std::vector<String>& classes);
// The package's repository key in the user's classes, naming its folder (and its
// display name when one is given).
FixtureKey RepositoryEntry(StringView fullName, StringView folder, StringView displayName = u"");

// A manifest: the Package element with the namespaces of `prefix` ("desktop4", ...)
// declared, Properties\DisplayName `displayName`, and `extensions` inside
// Applications\Application\Extensions.
std::string ManifestXml(const std::string& prefix, const std::string& displayName, const std::string& extensions);
// The extension of Windows 11's menu with one ItemType per entry, each holding its
// verbs: {type, {{id, clsid}, ...}}.
struct ItemTypeXml {
    std::string type;
    std::vector<std::pair<std::string, std::string>> verbs;
};
std::string MenusExtension(const std::string& prefix, const std::vector<ItemTypeXml>& itemTypes);
// The classic handler extension: {type, clsid} per ExtensionHandler.
std::string ClassicExtension(const std::string& prefix, const std::vector<std::pair<std::string, std::string>>& handlers);
// Notepad's manifest of the tests: Verb "EditInNotepad" (EditClsid) for "*" and
// ".txt", and Verb "OpenHere" (BackgroundClsid) for "Directory\Background".
std::string NotepadManifestXml();
}  // namespace Packages
