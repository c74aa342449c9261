/*
 * Builds what the tests need of an installed package: registry keys as FixtureKey values and a
 * manifest as XML text. Nothing here writes to a store or a disk; the keys come back in the form
 * WriteFixture takes. Machine and user packages share one key builder, and the user's differ by a
 * last step that moves the keys into the user's classes. Manifests are put together from the
 * inside out: an extension function makes the inner elements, and ManifestXml wraps them in a
 * package that declares their prefix.
 */
#include "support/PackageFixture.h"

#include "menu/Schema.h"

namespace Packages {
namespace {

// Gives a key without values per class. The package's own key is left out when there are classes,
// because writing a class key also creates the keys on its path.
std::vector<FixtureKey> PackageKeys(StringView fullName, const std::vector<String>& classes, bool user)
{
    std::vector<FixtureKey> keys;
    const String package = String(PackagedApps::PackagesKey) + u"\\" + String(fullName);
    // With no classes the package key has to be listed itself, or the fixture would be empty and
    // the package would not appear in the store.
    if (classes.empty()) keys.push_back({package, {}});
    for (const String& clsid : classes) {
        keys.push_back({package + u"\\" + String(PackagedApps::ClassesKey) + u"\\" + clsid, {}});
    }
    if (user) {
        // Runs last and once per key: it puts the classes path in front of the key's path, so a
        // second pass would put it there twice.
        for (FixtureKey& key : keys) key = InUserClasses(std::move(key));
    }
    return keys;
}

}  // namespace

std::vector<FixtureKey> MachinePackage(StringView fullName, const std::vector<String>& classes)
{
    return PackageKeys(fullName, classes, false);
}

std::vector<FixtureKey> UserPackage(StringView fullName, const std::vector<String>& classes)
{
    return PackageKeys(fullName, classes, true);
}

FixtureKey RepositoryEntry(StringView fullName, StringView folder, StringView displayName)
{
    FixtureKey key{String(PackagedApps::RepositoryKey) + u"\\" + String(fullName),
                   {{String(PackagedApps::RootFolderValue), Sz(folder)}}};
    // An empty name leaves the value out altogether instead of storing an empty string.
    if (!displayName.empty()) key.values.emplace_back(String(PackagedApps::DisplayNameValue), Sz(displayName));
    return InUserClasses(std::move(key));
}

// The texts go in as they are, so they must already be valid XML: an ampersand is passed as an
// entity. `prefix` is both the namespace's name and the end of its URI, and must be the one the
// extension functions were given. `extensions` should end with a line break, as theirs does.
std::string ManifestXml(const std::string& prefix, const std::string& displayName, const std::string& extensions)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<Package xmlns=\"http://schemas.microsoft.com/appx/manifest/foundation/windows10\"\n"
           "  xmlns:" + prefix + "=\"http://schemas.microsoft.com/appx/manifest/desktop/windows10/" + prefix + "\"\n"
           "  xmlns:com=\"http://schemas.microsoft.com/appx/manifest/com/windows10\">\n"
           "  <Identity Name=\"Kx.Test\" Version=\"1.0.0.0\"/>\n"
           "  <Properties>\n"
           "    <DisplayName>" + displayName + "</DisplayName>\n"
           "  </Properties>\n"
           "  <Applications>\n"
           "    <Application Id=\"App\">\n"
           "      <Extensions>\n" + extensions +
           "      </Extensions>\n"
           "    </Application>\n"
           "  </Applications>\n"
           "</Package>\n";
}

std::string MenusExtension(const std::string& prefix, const std::vector<ItemTypeXml>& itemTypes)
{
    std::string xml = "        <" + prefix + ":Extension Category=\"windows.fileExplorerContextMenus\">\n"
                      "          <" + prefix + ":FileExplorerContextMenus>\n";
    for (const ItemTypeXml& itemType : itemTypes) {
        xml += "            <" + prefix + ":ItemType Type=\"" + itemType.type + "\">\n";
        // An item type without verbs still gets its element, just an empty one.
        for (const auto& [id, clsid] : itemType.verbs) {
            xml += "              <" + prefix + ":Verb Id=\"" + id + "\" Clsid=\"" + clsid + "\"/>\n";
        }
        xml += "            </" + prefix + ":ItemType>\n";
    }
    xml += "          </" + prefix + ":FileExplorerContextMenus>\n"
           "        </" + prefix + ":Extension>\n";
    return xml;
}

std::string ClassicExtension(const std::string& prefix, const std::vector<std::pair<std::string, std::string>>& handlers)
{
    std::string xml = "        <" + prefix + ":Extension Category=\"windows.fileExplorerClassicContextMenuHandler\">\n"
                      "          <" + prefix + ":FileExplorerClassicContextMenuHandler>\n";
    for (const auto& [type, clsid] : handlers) {
        xml += "            <" + prefix + ":ExtensionHandler Type=\"" + type + "\" Clsid=\"" + clsid + "\"/>\n";
    }
    xml += "          </" + prefix + ":FileExplorerClassicContextMenuHandler>\n"
           "        </" + prefix + ":Extension>\n";
    return xml;
}

std::string NotepadManifestXml()
{
    // The edit class is named under two item types, so a reader of this manifest meets the same
    // verb and class twice.
    return ManifestXml("desktop4", "Notatnik Kx",
                       MenusExtension("desktop4", {{"*", {{"EditInNotepad", EditClsidBare}}},
                                                   {".txt", {{"EditInNotepad", EditClsidBare}}},
                                                   {"Directory\\Background", {{"OpenHere", BackgroundClsidBare}}}}));
}

}  // namespace Packages
