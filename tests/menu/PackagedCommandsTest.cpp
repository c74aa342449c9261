// The packaged apps' commands: manifests read as data through the fake reader (the
// commands, whatever the namespace prefix; a manifest that cannot be read and why),
// the package's folder and display name, which view shows which command, and the
// blocks a package declares.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>

#include "platform/registry/MemoryStore.h"
#include "menu/EntryFlags.h"
#include "menu/EntryViewRead.h"
#include "menu/MenuSearch.h"
#include "menu/PackagedCommands.h"
#include "menu/ShellExtensions.h"
#include "menu/Views.h"
#include "support/FakeSystem.h"
#include "support/PackageFixture.h"
#include "support/ShellExtensionFixture.h"

namespace {

using namespace Packages;

// The class of the classic handlers below. The manifests spell it bare, without braces and in
// either letter case, while the expected results hold it braced and in capitals, so a match also
// shows that the reader turns one form into the other.
const String OtherClsid = u"{4B0C0103-0000-4000-8000-00000000C0DE}";

// Flattens commands into one line, so a single comparison covers their order, kinds, classes and
// types. The first manifest below gives "EditInNotepad {4B0C0101-0000-4000-8000-00000000C0DE} for
// * .txt; OpenHere ...", and a list without commands gives the empty string.
std::string Describe(const std::vector<PackagedCommand>& commands)
{
    std::string text;
    for (const PackagedCommand& command : commands) {
        if (!text.empty()) text += "; ";
        // The word "classic" takes the verb's place, so a classic handler and a verb of the same
        // class give different texts.
        text.append(command.Classic() ? std::string("classic") : StringToUtf8(command.verb));
        text.append(" ").append(StringToUtf8(command.clsid)).append(" for");
        for (const String& type : command.types) text.append(" ").append(StringToUtf8(type));
    }
    return text;
}

// Each case parses a manifest text, collects its commands and compares their flattened form. An
// empty expected text means that the manifest is well formed but declares nothing that counts as a
// command.
TEST(PackagedCommands, AManifestsCommandsAreReadWhateverItsPrefix)
{
    // One class for two types, in capitals for "*" and in small letters for "Directory". The
    // expected result is a single command for both types, so classes have to be compared without
    // regard to letter case.
    const std::string classic = ClassicExtension("desktop9", {{"*", "4B0C0103-0000-4000-8000-00000000C0DE"},
                                                              {"Directory", "4b0c0103-0000-4000-8000-00000000c0de"}});
    const struct {
        const char* label;
        std::string xml;
        std::string commands;
    } cases[] = {
        {"desktop4: several item types, several verbs, one verb for two types is one command", NotepadManifestXml(),
         "EditInNotepad {4B0C0101-0000-4000-8000-00000000C0DE} for * .txt; "
         "OpenHere {4B0C0102-0000-4000-8000-00000000C0DE} for Directory\\Background"},
        {"desktop5: two verbs of one item type",
         ManifestXml("desktop5", "A", MenusExtension("desktop5", {{"Directory", {{"One", EditClsidBare},
                                                                                {"Two", BackgroundClsidBare}}}})),
         "One {4B0C0101-0000-4000-8000-00000000C0DE} for Directory; "
         "Two {4B0C0102-0000-4000-8000-00000000C0DE} for Directory"},
        {"desktop9: a classic handler, its class in other letter case for a second type", ManifestXml("desktop9", "A", classic),
         "classic {4B0C0103-0000-4000-8000-00000000C0DE} for * Directory"},
        {"both kinds in one manifest",
         ManifestXml("desktop4", "A", MenusExtension("desktop4", {{"*", {{"Edit", EditClsidBare}}}}) + classic),
         "Edit {4B0C0101-0000-4000-8000-00000000C0DE} for *; classic {4B0C0103-0000-4000-8000-00000000C0DE} for * "
         "Directory"},
        {"no prefix at all", ManifestXml("x", "A", MenusExtension("x", {{"*", {{"Edit", EditClsidBare}}}})).replace(
                                 0, 0, ""),
         "Edit {4B0C0101-0000-4000-8000-00000000C0DE} for *"},
        {"a manifest without the extension", ManifestXml("desktop4", "A", ""), ""},
        {"a verb outside an extension of its category",
         ManifestXml("desktop4", "A",
                     "<desktop4:Extension Category=\"windows.fileTypeAssociation\"><desktop4:FileExplorerContextMenus>"
                     "<desktop4:ItemType Type=\"*\"><desktop4:Verb Id=\"X\" Clsid=\"" +
                         std::string(EditClsidBare) + "\"/></desktop4:ItemType></desktop4:FileExplorerContextMenus>"
                                                      "</desktop4:Extension>\n"),
         ""},
        {"a verb without its class is left out",
         ManifestXml("desktop4", "A", MenusExtension("desktop4", {{"*", {{"NoClass", ""}, {"Edit", EditClsidBare}}}})),
         "Edit {4B0C0101-0000-4000-8000-00000000C0DE} for *"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const XmlDocument document = ParseXmlText(c.xml);
        // A fatal check, because an empty command list is the right answer in some cases: a text
        // that failed to parse could otherwise pass as one that declares no commands.
        ASSERT_EQ(document.status, XmlDocument::Status::Read);
        EXPECT_EQ(Describe(CommandsOf(document)), c.commands);
    }
}

// A package as the loader meets it: its keys, its folder and its manifest.
struct PackageCase {
    const char* label;
    // Registry keys written to the store before the packages are walked.
    std::vector<FixtureKey> keys;
    std::map<String, String> folders;                // the system's package query
    std::map<String, std::string> files;             // manifests by path
    std::map<String, String> texts;                  // indirect texts the system reads
    // Why the manifest gave no commands, or None when it was read. None can still go with zero
    // commands, as in the cases about names, whose manifests declare no extension.
    PackageManifest::Problem problem;
    // The line the user sees: the app's display name after a successful read, otherwise the reason
    // for the failure.
    String applicationLine;
    String path;  // the manifest's
    // How many commands the manifest yields, counted after one verb for two types is merged: the
    // Notepad manifest gives 2.
    std::size_t commands;
};

// Follows a package from its keys to its manifest. The cases fix two orders of fallback: the
// folder comes from the system's query, then from the repository key; the display name comes from
// the manifest, then from the repository key, then from the package's own name.
TEST(PackagedCommands, APackagesFolderNameAndManifestAreReadOrItsProblemIsSaid)
{
    // The keys name one class while the Notepad manifest declares two commands, so an expected
    // count of 2 shows that the commands come from the manifest and not from the registered
    // classes.
    const std::vector<FixtureKey> package = MachinePackage(NotepadName, {EditClsid});
    // Puts the package's own keys in front of those a case adds. The parameter is a copy, so the
    // shared list stays as it is for the next case.
    const auto with = [&](std::vector<FixtureKey> more) {
        more.insert(more.begin(), package.begin(), package.end());
        return more;
    };
    const FixtureKey repository = RepositoryEntry(NotepadName, NotepadFolder);
    // Ends with a separator on purpose: the expected manifest path has a single one before the
    // file name, so joining without dropping it would miss the file in the fake.
    const String otherFolder = u"D:\\Apps\\Notatnik\\";
    // The indirect text that a manifest's short "ms-resource:AppName" must become: the package's
    // full name, then its name without the version, then "Resources". The fake is given a text for
    // exactly this string, so another spelling finds nothing and the name falls back to the next
    // source.
    const String resource = u"@{" + NotepadName + u"?ms-resource://Kx.Notatnik/Resources/AppName}";
    const std::string named = ManifestXml("desktop4", "ms-resource:AppName", "");
    // A valid manifest followed by as many spaces as the limit allows bytes, so the text exceeds
    // the limit by the manifest's own length. Its content is sound, which leaves the size as the
    // reason for refusing it.
    const std::string huge = NotepadManifestXml() + std::string(XmlFileLimit, ' ');
    // Properties is still open when the closing tag of Package arrives. That tag stands on the
    // fourth line, after the declaration, Package and Properties, hence "wiersz 4" in the expected
    // message.
    const std::string broken = "<?xml version=\"1.0\"?>\n<Package>\n  <Properties>\n  </Package>\n";
    using Problem = PackageManifest::Problem;
    // In the case of the unreadable name the manifest asks for "Brak", which has no text, and the
    // repository key asks for "AppName", which has one: the result is "Notatnik z rejestru". When
    // neither has a text, the line ends with "Kx.Notatnik".
    const PackageCase cases[] = {
        {"the folder from the repository key", with({repository}), {}, {{NotepadManifest, NotepadManifestXml()}}, {},
         Problem::None, u"Aplikacja: Notatnik Kx", NotepadManifest, 2},
        {"the system's query first, its trailing separator dropped", with({repository}), {{NotepadName, otherFolder}},
         {{u"D:\\Apps\\Notatnik\\AppxManifest.xml", NotepadManifestXml()}}, {}, Problem::None,
         u"Aplikacja: Notatnik Kx", u"D:\\Apps\\Notatnik\\AppxManifest.xml", 2},
        {"an ms-resource name read through the system", with({repository}), {}, {{NotepadManifest, named}},
         {{resource, u"Notatnik"}}, Problem::None, u"Aplikacja: Notatnik", NotepadManifest, 0},
        {"an absolute ms-resource name as it stands", with({repository}), {},
         {{NotepadManifest, ManifestXml("desktop4", "ms-resource://Kx.Inny/Napisy/Nazwa", "")}},
         {{u"@{" + NotepadName + u"?ms-resource://Kx.Inny/Napisy/Nazwa}", u"Inny"}}, Problem::None,
         u"Aplikacja: Inny", NotepadManifest, 0},
        {"an unreadable name: the repository key's, read the same way",
         with({RepositoryEntry(NotepadName, NotepadFolder, u"ms-resource:AppName")}), {}, {{NotepadManifest, ManifestXml("desktop4", "ms-resource:Brak", "")}},
         {{resource, u"Notatnik z rejestru"}}, Problem::None, u"Aplikacja: Notatnik z rejestru", NotepadManifest, 0},
        {"neither readable: the package's name", with({RepositoryEntry(NotepadName, NotepadFolder, u"ms-resource:Brak")}),
         {}, {{NotepadManifest, named}}, {}, Problem::None, u"Aplikacja: Kx.Notatnik", NotepadManifest, 0},
        {"no folder", package, {}, {}, {}, Problem::NoFolder, u"Aplikacja: brak folderu pakietu", u"", 0},
        {"no file", with({repository}), {}, {}, {}, Problem::NoFile, u"Aplikacja: brak pliku", NotepadManifest, 0},
        {"broken XML: the line the reader stopped at", with({repository}), {}, {{NotepadManifest, broken}}, {},
         Problem::Malformed, u"Aplikacja: błędny XML (wiersz 4)", NotepadManifest, 0},
        {"larger than 4 MiB", with({repository}), {}, {{NotepadManifest, huge}}, {}, Problem::TooLarge,
         u"Aplikacja: plik większy niż 4 MiB", NotepadManifest, 0},
    };
    for (const PackageCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new store and a new fake for each case, so that a folder, file or text set for one
        // cannot answer for another.
        MemoryStore store;
        FakeSystem system;
        system.packageFolders = c.folders;
        system.xmlFiles = c.files;
        system.packageTexts = c.texts;
        WriteFixture(store, c.keys);
        const std::vector<InstalledPackage> installed = ReadInstalledPackages(store, ClassesRoots{});
        // Fatal, since the lines below index the first package. It also shows that the repository
        // key, which names the same package, does not add a second one.
        ASSERT_EQ(installed.size(), 1u);
        EXPECT_EQ(installed[0].fullName, NotepadName);
        EXPECT_EQ(installed[0].classes, std::vector<String>{EditClsid});
        const PackageManifest manifest =
            ReadPackageManifest(store, ClassesRoots{}, installed[0], {*Services().packages, *Services().resourceTexts});
        EXPECT_EQ(manifest.problem, c.problem);
        EXPECT_EQ(manifest.ApplicationLine(), c.applicationLine);
        // The path is filled in even when the file is absent, broken or too large, so the user can
        // be told which file was meant. It stays empty when no folder was found.
        EXPECT_EQ(manifest.path, c.path);
        EXPECT_EQ(manifest.commands.size(), c.commands);
        // The same text is expected in each case, including those whose manifest was read, so it
        // has to come from the package's name and not from the problem.
        EXPECT_EQ(manifest.UnreadableNodeName(), u"Kx.Notatnik: (nie można odczytać manifestu)");
        // The early ways out, such as a missing folder or a broken file, must close their registry
        // keys too.
        EXPECT_EQ(store.OpenHandleCount(), 0u);
    }
}

// The tree's nodes below the group of a view, as "<name> [off] (owner)".
std::vector<std::string> PackagedNodes(const MenuNodes& loaded)
{
    std::vector<std::string> names;
    for (const MenuNode& node : loaded.nodes) {
        if (node.kind == NodeKind::PackagedCommands) names.push_back("group " + StringToUtf8(node.name));
        // Entries that come from ordinary registry keys are dropped here, so the expected lists
        // hold just the packaged part of a tree.
        if (node.kind != NodeKind::PackagedCommand) continue;
        // The marks come in a fixed order, "[off]" before "(user)". A command owned by the machine
        // carries no owner mark.
        names.push_back(StringToUtf8(node.name) + (node.switchedOff ? " [off]" : "") +
                        (node.owner == NodeOwner::User ? " (user)" : ""));
    }
    return names;
}

// One registry with three packages is loaded through many views. Notepad is installed for the
// machine, Pakowacz for the user, and Zepsuty has keys but no folder, so it can appear just as an
// unreadable package.
TEST(PackagedCommands, EachViewShowsTheCommandsItsTypeReachesLast)
{
    MemoryStore store;
    FakeSystem system;
    const String classicFolder = u"C:\\Apps\\Pakowacz";
    system.xmlFiles[NotepadManifest] = NotepadManifestXml();
    system.xmlFiles[classicFolder + u"\\AppxManifest.xml"] =
        ManifestXml("desktop5", "Pakowacz", ClassicExtension("desktop5", {{"*", "4B0C0103-0000-4000-8000-00000000C0DE"}}));
    std::vector<FixtureKey> keys = MachinePackage(NotepadName, {EditClsid, BackgroundClsid});
    for (FixtureKey& key : UserPackage(u"Kx.Pakowacz_2.0_x64__kx", {OtherClsid})) keys.push_back(std::move(key));
    // No repository entry is added for this package and the fake is given no folder for it, so its
    // manifest cannot be located. Its node then appears in each view that has the group, whatever
    // type the view is for.
    for (FixtureKey& key : MachinePackage(u"Kx.Zepsuty_1.0_x64__kx", {})) keys.push_back(std::move(key));
    keys.push_back(RepositoryEntry(NotepadName, NotepadFolder));
    keys.push_back(RepositoryEntry(u"Kx.Pakowacz_2.0_x64__kx", classicFolder));
    // The source of the "[off]" mark on EditInNotepad in the cases below. OpenHere has no block
    // and is listed without the mark.
    keys.push_back(Extensions::UserBlock(EditClsid));
    // An ordinary entry for files, so that the check for the group standing last has something
    // that could wrongly follow it.
    keys.push_back({u"*\\shell\\Open\\command", {{u"", Sz(u"run.exe")}}});
    WriteFixture(store, keys);
    const PackageReadServices packages{*Services().packages, *Services().resourceTexts};
    const std::string group = "group Aplikacje (menu Windows 11)";
    const std::string broken = "Kx.Zepsuty: (nie można odczytać manifestu)";
    // EditInNotepad is declared for both "*" and ".txt". In the whole menu of a .txt file it comes
    // with the extension's commands, before the broken package, and is not repeated among those of
    // "*". For .log the extension has no command, so the broken package comes first and
    // EditInNotepad follows from "*". The parameter ".TXT" still finds the type ".txt".
    const struct {
        std::int32_t view;
        String parameter;
        std::vector<std::string> nodes;
    } cases[] = {
        {Views::MainMenu, u"", {group, "Notatnik Kx: OpenHere", broken}},
        {2, u"", {group, "Notatnik Kx: EditInNotepad [off]", "Pakowacz: " + StringToUtf8(OtherClsid) + " (user)", broken}},
        {5, u"", {group, broken}},
        {Views::FileTypeMenu, u".TXT", {group, "Notatnik Kx: EditInNotepad [off]", broken}},
        {Views::FileTypeMenu, u".log", {group, broken}},
        // A whole menu's group follows its keys' groups: a file's holds its extension's
        // commands, then every file's, each once; a folder's and the desktop's their types'.
        {Views::WholeFileMenu, u".txt",
         {group, "Notatnik Kx: EditInNotepad [off]", broken, "Pakowacz: " + StringToUtf8(OtherClsid) + " (user)"}},
        {Views::WholeFileMenu, u".log",
         {group, broken, "Notatnik Kx: EditInNotepad [off]", "Pakowacz: " + StringToUtf8(OtherClsid) + " (user)"}},
        {Views::WholeFolderMenu, u"", {group, broken}},
        {Views::WholeDesktopMenu, u"", {group, "Notatnik Kx: OpenHere", broken}},
        {3, u"", {}},
        {4, u"", {}},
        {6, u"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        // The fake records reads across loads, so the list is emptied to count those of this view
        // alone.
        system.xmlReads.clear();
        const MenuNodes loaded =
            LoadMenuNodes(store, ClassesRoots{}, c.view, c.parameter, {}, BlockedLists{}, &packages);
        EXPECT_EQ(PackagedNodes(loaded), c.nodes);
        // One manifest read per package, where the commands show.
        EXPECT_EQ(system.xmlReads.size(), c.nodes.empty() ? 0u : 2u) << "the broken one has no folder";
        if (c.nodes.empty()) continue;
        // The group ends the tree; its commands' node paths are their classes' keys.
        const auto first = std::find_if(loaded.nodes.begin(), loaded.nodes.end(),
                                        [](const MenuNode& n) { return n.kind == NodeKind::PackagedCommands; });
        // The distance from the group to the end of the tree equals the number of expected nodes,
        // so no node of another kind stands among the commands or after them.
        EXPECT_EQ(static_cast<std::size_t>(loaded.nodes.end() - first), c.nodes.size());
        EXPECT_EQ(first->path, u"\\PackagedCom\\Package");
        // Owned as the packages of its nodes are: the user's package shows only in the file menu.
        const bool userPackageShows = c.view == 2 || c.view == Views::WholeFileMenu;
        // Both arises from mixing Notepad of the machine with Pakowacz of the user. Where Pakowacz
        // does not show, the remaining packages, the broken one included, belong to the machine.
        EXPECT_EQ(first->owner, userPackageShows ? NodeOwner::Both : NodeOwner::Machine);
    }
    // Without the packages' service no manifest is read and no command is shown.
    system.xmlReads.clear();
    // View 2 shows commands when it is given the services, as the table above expects, so the
    // empty list here comes from leaving that argument out.
    EXPECT_EQ(PackagedNodes(LoadMenuNodes(store, ClassesRoots{}, 2, {})), std::vector<std::string>{});
    EXPECT_TRUE(system.xmlReads.empty());
    EXPECT_EQ(store.OpenHandleCount(), 0u);
}

// A menu Explorer builds from several types (a row made here, its sources of packaged
// commands one after another) shows one group with each command once, and its load
// walks the packages and reads each manifest once however many sources ask.
TEST(PackagedCommands, SourcesOfSeveralTypesShareOneGroupAndOneRead)
{
    MemoryStore store;
    FakeSystem system;
    system.xmlFiles[NotepadManifest] = NotepadManifestXml();
    std::vector<FixtureKey> keys = MachinePackage(NotepadName, {EditClsid, BackgroundClsid});
    keys.push_back(RepositoryEntry(NotepadName, NotepadFolder));
    // Blocks the background command for the machine, so OpenHere carries "[off]" below while
    // EditInNotepad does not.
    keys.push_back(Extensions::MachineBlock(BackgroundClsid));
    WriteFixture(store, keys);
    const PackageReadServices packages{*Services().packages, *Services().resourceTexts};
    const std::string group = "group Aplikacje (menu Windows 11)";
    // These arrays are named variables because the cases and the view hold them as spans, which do
    // not own their elements. They must outlive the loop.
    const MenuSource fileAndText[] = {PackagedCommandsOf({u"*"}), PackagedCommandsOf({u".txt"})};
    // The third source asks for ".TXT" and reaches EditInNotepad again, in other letter case. The
    // tree must still list it once, at the place where "*" first brought it.
    const MenuSource fileAndBackground[] = {PackagedCommandsOf({u"*"}), PackagedCommandsOf({u"Directory\\Background"}),
                                            PackagedCommandsOf({u".TXT"})};
    // The manifest has to be read before it is known that nothing matches. This case therefore
    // expects one read although it shows no node, not even the group.
    const MenuSource none[] = {PackagedCommandsOf({u".log"}), PackagedCommandsOf({u"Directory"})};
    const struct {
        const char* label;
        std::span<const MenuSource> sources;
        std::vector<std::string> nodes;
    } cases[] = {
        {"one command declared for both types", fileAndText, {group, "Notatnik Kx: EditInNotepad"}},
        {"a command of each, then the first again",
         fileAndBackground,
         {group, "Notatnik Kx: EditInNotepad", "Notatnik Kx: OpenHere [off]"}},
        {"types no command is declared for", none, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        system.xmlReads.clear();
        // The row is passed to the load itself instead of a view's number. Its own number, 42,
        // must come back on each node.
        const View row{42, c.sources, {u"Menu ...."}, u"Menu", MenuKind::Items};
        const MenuNodes loaded = LoadMenuNodes(store, ClassesRoots{}, row, {}, {}, BlockedLists{}, &packages);
        EXPECT_EQ(PackagedNodes(loaded), c.nodes);
        // Comparing the whole list checks the path and the count together: a second read of the
        // same manifest would add a second element.
        EXPECT_EQ(system.xmlReads, std::vector<String>{NotepadManifest}) << "one read for every source";
        for (const MenuNode& node : loaded.nodes) {
            // A command's parent is given as a position among the nodes. The store holds no
            // ordinary menu entries here, so the group is the first node and its commands point to
            // 0; the group itself has no parent.
            EXPECT_EQ(node.view, 42);
            EXPECT_EQ(node.parent, node.kind == NodeKind::PackagedCommands ? MenuNode::NoParent : 0u);
        }
    }
    EXPECT_EQ(store.OpenHandleCount(), 0u);
}

// The search's index loads every view in a row: the packages are walked and each
// manifest read once for all of them, and each view still shows its commands.
TEST(PackagedCommands, TheSearchsIndexReadsEachManifestOnceForAllItsViews)
{
    MemoryStore store;
    FakeSystem system;
    system.xmlFiles[NotepadManifest] = NotepadManifestXml();
    std::vector<FixtureKey> keys = MachinePackage(NotepadName, {EditClsid, BackgroundClsid});
    keys.push_back(RepositoryEntry(NotepadName, NotepadFolder));
    WriteFixture(store, keys);
    // The services are handed over once for the whole build, so what was learned about the
    // packages for one view has to be kept for the next.
    const MenuSearchIndex index = MenuSearchIndex::Build(store, ClassesRoots{}, *Services().resourceTexts,
                                                         *Services().programs, Services().packages);
    EXPECT_EQ(system.xmlReads, std::vector<String>{NotepadManifest});
    // The background's command in the main menu, the files' command in the files' menu.
    std::vector<std::int32_t> views;
    // The search text is in small letters while the app is called "Notatnik Kx", so a hit depends
    // on ignoring letter case. The "\Class\" part of the path picks out the rows of commands and
    // leaves out other rows that match.
    for (const std::size_t row : index.Find(u"notatnik kx")) {
        if (index.Rows()[row].path.find(u"\\Class\\") != String::npos) views.push_back(index.Rows()[row].view);
    }
    // The whole list is compared: each command appears under one view, and the main menu's row
    // comes before that of view 2.
    EXPECT_EQ(views, (std::vector<std::int32_t>{Views::MainMenu, 2}));
    EXPECT_EQ(store.OpenHandleCount(), 0u);
}

// The path is how a node carries its package and class to the code that later opens it, so
// building a path and taking it apart must give back the same two names.
TEST(PackagedCommands, ANodePathNamesItsPackageAndClass)
{
    EXPECT_EQ(PackagedClassNodePath(NotepadName, EditClsid), u"\\PackagedCom\\Package\\" + NotepadName + u"\\Class\\" + EditClsid);
    const PackagedNodeNames command = NamesOfPackagedNode(PackagedClassNodePath(NotepadName, EditClsid));
    EXPECT_EQ(command.fullName, NotepadName);
    EXPECT_EQ(command.clsid, EditClsid);
    const PackagedNodeNames package = NamesOfPackagedNode(PackageNodePath(NotepadName));
    EXPECT_EQ(package.fullName, NotepadName);
    // A path that stops at the package yields an empty class. Nodes of unreadable manifests have
    // such paths, which is how they differ from commands.
    EXPECT_EQ(package.clsid, u"");
    EXPECT_EQ(PackageNameOf(NotepadName), u"Kx.Notatnik");
    // A full name without an underscore has nothing to cut off and is returned whole.
    EXPECT_EQ(PackageNameOf(u"BezPodkreślnika"), u"BezPodkreślnika");
    // Manifests write classes bare and registry keys write them in braces. Braces are added when
    // missing and not doubled when present, so either form can be passed in.
    EXPECT_EQ(BracedClsid(u"abc"), u"{abc}");
    EXPECT_EQ(BracedClsid(u"{abc}"), u"{abc}");
}

// A block whose class a package declares is the package's command switched off, not
// a block left behind; a block whose class no package declares and no CLSID key
// holds stays one.
TEST(PackagedCommands, AClassAPackageDeclaresIsNoLeftoverBlock)
{
    MemoryStore store;
    FakeSystem system;
    std::vector<FixtureKey> keys = UserPackage(NotepadName, {BackgroundClsid});
    // In small letters on purpose, while the package's class is in capitals: the block must still
    // be recognised as the package's.
    keys.push_back(Extensions::MachineBlock(u"{4b0c0102-0000-4000-8000-00000000c0de}"));
    keys.push_back(Extensions::MachineBlock(Extensions::ClsidGone));
    WriteFixture(store, keys);
    // Loaded without the packages' services, so no manifest is at hand. The classes a package
    // declares have to be known from its registry keys alone.
    const MenuNodes loaded = LoadMenuNodes(store, ClassesRoots{}, Views::MainMenu, {});
    std::vector<String> leftovers;
    for (const MenuNode& node : loaded.nodes) {
        if (node.kind == NodeKind::Block) leftovers.push_back(node.name);
    }
    EXPECT_EQ(leftovers, std::vector<String>{Extensions::ClsidGone});
}

// What the view shows of a command, read only: its class, its manifest, its package,
// the app, the types and when it shows; "Wyłącz to menu" as either list blocks it.
TEST(PackagedCommands, ACommandsViewSaysWhatTheManifestSays)
{
    const String classicFolder = u"C:\\Apps\\Pakowacz";
    const String classicName = u"Kx.Pakowacz_2.0_x64__kx";
    const struct {
        const char* label;
        String path;   // the node's
        String name;   // the node's
        // Whether the Windows 11 menu is on. It changes the last line: a verb gains a note that it
        // stands on the first level, a classic handler that it is under "Pokaż więcej opcji".
        bool newMenu;
        bool blocked;  // in the user's list
        std::array<String, 3> text;  // Edit1 to Edit3
        std::array<String, 3> lines;
        // False for the unreadable manifest, whose node names no class and so gives a block
        // nothing to refer to.
        bool blockable;
    } cases[] = {
        {"a verb, the new menu off", PackagedClassNodePath(NotepadName, BackgroundClsid), u"Notatnik Kx: OpenHere",
         false, false, {BackgroundClsid, NotepadManifest, NotepadName},
         {u"Aplikacja: Notatnik Kx", u"Dla: Directory\\Background", u"Widoczne: zawsze (tekst podaje aplikacja)"}, true},
        {"a verb of two types, the new menu on, blocked for the user", PackagedClassNodePath(NotepadName, EditClsid),
         u"Notatnik Kx: EditInNotepad", true, true, {EditClsid, NotepadManifest, NotepadName},
         {u"Aplikacja: Notatnik Kx", u"Dla: *, .txt",
          u"Widoczne: zawsze (tekst podaje aplikacja); w Windows 11 w pierwszym poziomie menu"},
         true},
        {"a classic handler shows under the entries' suffix", PackagedClassNodePath(classicName, OtherClsid),
         u"Pakowacz: " + OtherClsid, true, false, {OtherClsid, classicFolder + u"\\AppxManifest.xml", classicName},
         {u"Aplikacja: Pakowacz", u"Dla: *", u"Widoczne: zawsze; w Windows 11 pod „Pokaż więcej opcji”"}, true},
        {"a manifest that cannot be read says why", PackageNodePath(u"Kx.Brak_1_x64__kx"),
         u"Kx.Brak: (nie można odczytać manifestu)", true, false, {u"", u"C:\\Apps\\Brak\\AppxManifest.xml", u"Kx.Brak_1_x64__kx"},
         {u"Aplikacja: brak pliku", u"", u""}, false},
    };
    MemoryStore store;
    FakeSystem system;
    system.xmlFiles[NotepadManifest] = NotepadManifestXml();
    system.xmlFiles[classicFolder + u"\\AppxManifest.xml"] =
        ManifestXml("desktop5", "Pakowacz", ClassicExtension("desktop5", {{"*", "4B0C0103-0000-4000-8000-00000000C0DE"}}));
    std::vector<FixtureKey> keys = MachinePackage(NotepadName, {EditClsid, BackgroundClsid});
    keys.push_back(RepositoryEntry(NotepadName, NotepadFolder));
    // This package and the next get a repository entry but no package keys, so the view must find
    // the folder from the full name in the node's path, without relying on the list of installed
    // packages.
    keys.push_back(RepositoryEntry(classicName, classicFolder));
    // The folder is known but the fake holds no file in it, hence "brak pliku" together with a
    // full manifest path in the expected texts.
    keys.push_back(RepositoryEntry(u"Kx.Brak_1_x64__kx", u"C:\\Apps\\Brak"));
    WriteFixture(store, keys);
    const std::size_t box = EntryFlagRow(SwitchedOffFlagBox);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The store is shared by the cases, so this block stays for those that follow. They use
        // another class or none, and the earlier case uses the background class, so their
        // unchecked boxes are not affected. The small letters again test a match without regard to
        // case.
        if (c.blocked) WriteFixture(store, {Extensions::UserBlock(u"{4b0c0101-0000-4000-8000-00000000c0de}")});
        MenuNode node;
        node.kind = NodeKind::PackagedCommand;
        node.path = c.path;
        node.name = c.name;
        // The state of the new menu is passed as a function that refers to the current case. That
        // is sound because the view is read within the same turn of the loop.
        const EntryViewServices services{*Services().resourceTexts,
                                         {*Services().programs, *Services().knownFolders},
                                         [&] { return c.newMenu; },
                                         *Services().packages};
        const EntryView view = ReadEntryView(store, ClassesRoots{}, BlockedLists{}, node, u"tester", services).view;
        EXPECT_EQ(view.controls.text, c.text[0]);
        EXPECT_EQ(view.controls.icon, c.text[1]);
        EXPECT_EQ(view.name, c.text[2]);
        EXPECT_TRUE(view.textReadOnly && view.iconReadOnly && view.nameReadOnly);
        EXPECT_EQ(view.lines, c.lines);
        // The owner line speaks of the command and not of its block: the case blocked in the
        // user's list still says that it is for all users.
        EXPECT_EQ(view.owner, u"Dla: wszystkich użytkowników");
        EXPECT_EQ(view.controls.checked[box], c.blocked);
        EXPECT_EQ(view.disabled[box], !c.blockable);
        // Walks the whole table of flags, so a flag added later is covered too: unless it is the
        // switch-off box, it must be disabled for a packaged command.
        for (std::size_t row = 0; row < EntryFlags().size(); ++row) {
            if (row != box) {
                EXPECT_TRUE(view.disabled[row]) << StringToUtf8(EntryFlags()[row].box);
            }
        }
    }
    EXPECT_EQ(store.OpenHandleCount(), 0u);
}

}  // namespace
