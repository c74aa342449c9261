// Reload benchmark: seeds a view root with N keys shaped like real context menus,
// in the machine's classes and (a quarter of the entries) in the user's, then times
// ReloadTree against a floor measured in the same run on the same keys of both
// hives; then the search's index of every menu built over the same keys, next to
// the reloads of them, and searches on it; then the main menu's reload with 200
// packaged apps seeded (their keys and a manifest file each, read by the platform's
// package service), next to the same reload without them; then the whole menu of a
// seeded extension whose keys hold 10,000 entries together, against its floor; then
// the reading of a .reg file of 10,000 keys. Prints figures; never fails on time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchPlatform.h"
#include "RegFileBench.h"
#include "app/Form5.h"
#include "menu/MenuSearch.h"
#include "menu/PackagedCommands.h"
#include "menu/Views.h"
#include "platform/system/System.h"

namespace {

// Writes `total` keys: entries with a command subkey, and every eighth entry a
// submenu (its shell key holding four entries, one of them a further submenu). Every
// fourth entry goes to the user's root, the others to the machine's.
int Seed(RegistryStore& store, const KeyRef& machineRoot, const KeyRef& userRoot, int total)
{
    int written = 0;
    auto create = [&](const KeyRef& key) {
        RegistryStore::Handle h = RegistryStore::NoKey;
        RegStatus status = store.OpenKey(RegistryStore::HiveRoot(key.hive), key.path, RegAccess::AllAccess, true, h);
        if (status == RegStatus::Ok) {
            status = store.SetValue(h, u"", RegValue::String(RegType::Sz, u"C:\\Program Files\\Tool\\tool.exe \"%V\""));
            store.Release(h);
        }
        if (status != RegStatus::Ok) {
            throw std::runtime_error("cannot seed " + StringToUtf8(RegistryEditorPath(key)) + ": " + RegStatusName(status));
        }
        ++written;
    };
    auto entry = [&](const KeyRef& parent, const String& name) {
        create(parent.Child(name));
        create(parent.Child(name).Child(u"command"));
    };
    for (int i = 0; written < total; ++i) {
        const KeyRef& root = i % 4 == 1 ? userRoot : machineRoot;
        const std::string n = std::to_string(i);
        const String name = u"Entry " + String(n.begin(), n.end());
        if (i % 8 == 7) {
            const KeyRef sub = root.Child(name);
            create(sub);
            create(sub.Child(u"shell"));
            for (int k = 0; k < 3 && written < total; ++k) {
                entry(sub.Child(u"shell"), u"Item " + String(1, static_cast<char16_t>(u'A' + k)));
            }
            if (written < total) {
                const KeyRef deeper = sub.Child(u"shell\\More");
                create(deeper);
                create(deeper.Child(u"shell"));
                for (int k = 0; k < 2 && written < total; ++k) {
                    entry(deeper.Child(u"shell"), u"Deep " + String(1, static_cast<char16_t>(u'A' + k)));
                }
            }
        } else {
            entry(root, name);
        }
    }
    return written;
}

void DeleteTree(RegistryStore& store, const KeyRef& key)
{
    RegistryStore::Handle h = RegistryStore::NoKey;
    if (store.OpenKey(RegistryStore::HiveRoot(key.hive), key.path, RegAccess::Read, false, h) != RegStatus::Ok) return;
    std::vector<String> names;
    const RegStatus listed = store.EnumKeyNames(h, names);
    store.Release(h);
    for (const String& name : names) DeleteTree(store, key.Child(name));
    const RegStatus deleted = store.DeleteKey(RegistryStore::HiveRoot(key.hive), key.path);
    if (listed != RegStatus::Ok || (deleted != RegStatus::Ok && deleted != RegStatus::NotFound)) {
        throw std::runtime_error("cannot clear " + StringToUtf8(RegistryEditorPath(key)));
    }
}

template <class Fn>
double Seconds(Fn&& fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The registry half of a reload on its own: the accessor walks every key by its
// path, without a tree (one hive; the benchmark walks both).
int WalkWithAccessor(TRegistry& registry, const String& path)
{
    TStringList names;
    int count = 0;
    if (registry.OpenKeyReadOnly(path)) {
        registry.GetKeyNames(names);
        for (const String& name : names.Items()) count += 1 + WalkWithAccessor(registry, path + u"\\" + name);
    }
    registry.CloseKey();
    return count;
}

// Seeds `count` packages: each a PackagedCom key with two classes, a repository key
// naming its folder, and an AppxManifest.xml there declaring a background command and
// a file command.
void SeedPackages(RegistryStore& store, const std::filesystem::path& folder, int count)
{
    const ClassesRoots classes;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        String fullName(u"Kx.Bench");
        fullName.append(n.begin(), n.end()).append(u"_1.0.0.0_x64__kxbench");  // (gcc's -Wrestrict at -O3 on "+")
        const std::string hex = std::string(4 - std::min<std::size_t>(4, n.size()), '0') + n;
        const std::string clsidA = "4B0C" + hex + "-0000-4000-8000-0000000000A1";
        const std::string clsidB = "4B0C" + hex + "-0000-4000-8000-0000000000B2";
        const std::filesystem::path packageFolder = folder / StringToUtf8(fullName);
        std::filesystem::create_directories(packageFolder);
        std::ofstream(packageFolder / "AppxManifest.xml", std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<Package xmlns=\"http://schemas.microsoft.com/appx/manifest/foundation/windows10\" "
               "xmlns:desktop4=\"http://schemas.microsoft.com/appx/manifest/desktop/windows10/4\">\n"
               "<Properties><DisplayName>Bench " << n << "</DisplayName></Properties>\n"
               "<Applications><Application Id=\"App\"><Extensions>\n"
               "<desktop4:Extension Category=\"windows.fileExplorerContextMenus\"><desktop4:FileExplorerContextMenus>\n"
               "<desktop4:ItemType Type=\"Directory\\Background\"><desktop4:Verb Id=\"Here\" Clsid=\"" << clsidA
            << "\"/></desktop4:ItemType>\n"
               "<desktop4:ItemType Type=\"*\"><desktop4:Verb Id=\"Edit\" Clsid=\"" << clsidB
            << "\"/></desktop4:ItemType>\n"
               "</desktop4:FileExplorerContextMenus></desktop4:Extension>\n"
               "</Extensions></Application></Applications></Package>\n";
        for (const std::string& clsid : {clsidA, clsidB}) {
            const KeyRef key = classes.machine.Child(PackagedApps::PackagesKey)
                                   .Child(fullName)
                                   .Child(PackagedApps::ClassesKey)
                                   .Child(Utf8ToString("{" + clsid + "}"));
            RegistryStore::Handle h = RegistryStore::NoKey;
            if (store.OpenKey(RegistryStore::HiveRoot(key.hive), key.path, RegAccess::AllAccess, true, h) != RegStatus::Ok) {
                throw std::runtime_error("cannot seed " + StringToUtf8(RegistryEditorPath(key)));
            }
            store.Release(h);
        }
        const KeyRef repository = classes.user.Child(PackagedApps::RepositoryKey).Child(fullName);
        RegistryStore::Handle h = RegistryStore::NoKey;
        if (store.OpenKey(RegistryStore::HiveRoot(repository.hive), repository.path, RegAccess::AllAccess, true, h) !=
                RegStatus::Ok ||
            store.SetValue(h, PackagedApps::RootFolderValue,
                           RegValue::String(RegType::Sz, packageFolder.u16string())) != RegStatus::Ok) {
            throw std::runtime_error("cannot seed " + StringToUtf8(RegistryEditorPath(repository)));
        }
        store.Release(h);
    }
}

class QuietSystem final : public BeepService {
public:
    bool MessageBeep(std::uint32_t) override { return true; }
};

}  // namespace

int main(int argc, char** argv)
{
    if (const char* refusal = RegistryRefusal()) {
        std::fprintf(stderr, "%s\n", refusal);
        return 2;
    }
    std::vector<int> sizes = {1000, 10000, 100000};
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc && sizes.size() < 3; ++i) sizes.push_back(std::atoi(argv[i]));
    }

    QuietSystem quiet;
    ScopedServices services(SystemServices{nullptr, &quiet, nullptr, nullptr, nullptr, nullptr});
    Application->SetSystemServices(Services());
    auto store = MakeBenchStore();
    ScopedRegistryStore storeScope(*store);

    // Each size gets a view of its own, so that all sizes are measured side by side:
    // a change in the machine's speed during the run touches every size alike.
    struct Case {
        int size = 0;
        int view = 0;
        std::vector<KeyRef> roots;  // the machine's, then the user's
        int keys = 0;
        std::unique_ptr<TForm5> form;
        double reload = 1e30, floor = 1e30, walk = 1e30;
        int nodes = 0, floorNodes = 0;
    };
    const std::pair<int, String> views[] = {{1, u"Directory\\Background\\shell"}, {2, u"*\\shell"}, {3, u"Folder\\shell"}};
    std::vector<Case> cases;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        Case c;
        c.size = sizes[i];
        c.view = views[i].first;
        const ClassesRoots classes;
        c.roots = {classes.machine.Child(views[i].second), classes.user.Child(views[i].second)};
        for (const KeyRef& root : c.roots) DeleteTree(*store, root);
        c.keys = Seed(*store, c.roots[0], c.roots[1], c.size);
        c.form = std::make_unique<TForm5>(nullptr);
        PrepareBenchForm(*c.form);
        c.form->CurrentView = c.view;
        // The first load pays for loading fonts, classes and the like; every timed
        // reload after it replaces a loaded tree, as reloads after the first do.
        c.form->ReloadTree(c.view);
        LoadFloor(*store, c.roots, static_cast<int>(i));
        cases.push_back(std::move(c));
    }

    // The reload, the floor and the accessor's walk take turns; the fastest run of
    // each counts.
    TRegistry accessor(RegAccess::Read);
    int runs = sizes.back() >= 100000 ? 5 : 9;
    if (const char* wanted = std::getenv("KX_BENCH_RUNS")) runs = std::max(1, std::atoi(wanted));
    for (int r = 0; r < runs; ++r) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            Case& c = cases[i];
            c.reload = std::min(c.reload, Seconds([&] { c.form->ReloadTree(c.view); }));
            c.floor = std::min(c.floor, Seconds([&] { c.floorNodes = LoadFloor(*store, c.roots, static_cast<int>(i)); }));
            c.walk = std::min(c.walk, Seconds([&] {
                for (const KeyRef& root : c.roots) {
                    accessor.SetRootKey(root.hive);
                    WalkWithAccessor(accessor, u"\\" + root.path + u"\\");
                }
            }));
            c.nodes = c.form->TreeView1->Items().GetCount();
        }
    }
    ReleaseFloor();

    // The search window's index: every menu read once (the seeded views and whatever
    // else the registry holds), next to the reloads of the same keys, and searches on it.
    double index = 1e30;
    std::size_t indexRows = 0;
    const char16_t* const queries[] = {u"entry 1234", u"ITEM C", u"tool.exe", u"nothing like this"};
    std::vector<double> searches(std::size(queries), 1e30);
    std::vector<std::size_t> hits(std::size(queries));
    for (int r = 0; r < runs; ++r) {
        std::optional<MenuSearchIndex> built;
        index = std::min(index, Seconds([&] {
            built = MenuSearchIndex::Build(*store, ClassesRoots{}, *Services().resourceTexts, *Services().programs);
        }));
        indexRows = built->Rows().size();
        for (std::size_t q = 0; q < std::size(queries); ++q) {
            searches[q] = std::min(searches[q], Seconds([&] { hits[q] = built->Find(queries[q]).size(); }));
        }
    }
    double reloads = 0;
    int keys = 0;
    for (const Case& c : cases) {
        reloads += c.reload;
        keys += c.keys;
    }

    std::printf("reload benchmark on %s, fastest of %d runs\n", BenchTargetName(), runs);
    std::printf("%8s %12s %12s %12s %12s %7s %12s\n", "N", "reload ms", "us/key", "floor ms", "floor us/key", "ratio",
                "accessor ms");
    for (const Case& c : cases) {
        if (c.nodes != c.keys || c.floorNodes != c.keys) {
            std::printf("warning: seeded %d keys, reload shows %d, floor %d\n", c.keys, c.nodes, c.floorNodes);
        }
        std::printf("%8d %12.2f %12.3f %12.2f %12.3f %7.2f %12.2f\n", c.keys, c.reload * 1e3, c.reload / c.keys * 1e6,
                    c.floor * 1e3, c.floor / c.keys * 1e6, c.reload / c.floor, c.walk * 1e3);
    }
    if (cases.size() > 1) {
        const Case& first = cases.front();
        const Case& last = cases.back();
        std::printf("time per key at N=%d / at N=%d: reload %.2f, floor %.2f\n", last.keys, first.keys,
                    (last.reload / last.keys) / (first.reload / first.keys),
                    (last.floor / last.keys) / (first.floor / first.keys));
    }
    std::printf("search index of every menu: %zu nodes (%d seeded) in %.2f ms; the reloads of the seeded keys "
                "%.2f ms; ratio %.2f\n",
                indexRows, keys, index * 1e3, reloads * 1e3, index / reloads);
    for (std::size_t q = 0; q < std::size(queries); ++q) {
        std::printf("search \"%s\": %zu found in %.3f ms\n", StringToUtf8(queries[q]).c_str(), hits[q],
                    searches[q] * 1e3);
    }

    // The main menu's reload (the first size's view) with 200 packages seeded, next to
    // the same reload without them.
    {
        Case& c = cases.front();
        const int packages = 200;
        const ClassesRoots classes;
        const KeyRef packageKeys = classes.machine.Child(PackagedApps::PackagesKey);
        const KeyRef repositoryKeys = classes.user.Child(PackagedApps::RepositoryKey);
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kontekstor-bench-packages";
        DeleteTree(*store, packageKeys);
        DeleteTree(*store, repositoryKeys);
        std::filesystem::remove_all(folder);
        double without = 1e30;
        double with = 1e30;
        for (int r = 0; r < runs; ++r) without = std::min(without, Seconds([&] { c.form->ReloadTree(c.view); }));
        const int nodesWithout = c.form->TreeView1->Items().GetCount();
        SeedPackages(*store, folder, packages);
        c.form->ReloadTree(c.view);
        for (int r = 0; r < runs; ++r) with = std::min(with, Seconds([&] { c.form->ReloadTree(c.view); }));
        const int nodesWith = c.form->TreeView1->Items().GetCount();
        const bool parsed = Services().packages->ReadXmlFile((folder / "Kx.Bench0_1.0.0.0_x64__kxbench" / "AppxManifest.xml").u16string())
                                .status == XmlDocument::Status::Read;
        std::printf("main menu of %d keys with %d packaged apps: %.2f ms (%d nodes), without them %.2f ms (%d nodes); "
                    "%.3f ms per package\n",
                    c.keys, packages, with * 1e3, nodesWith, without * 1e3, nodesWithout,
                    (with - without) / packages * 1e3);
        if (!parsed) {
            std::printf("note: the manifests were not read here (no XML reader on this target): only the keys' walk "
                        "and one node per package (\"nie można odczytać manifestu\") are counted\n");
        }
        DeleteTree(*store, packageKeys);
        DeleteTree(*store, repositoryKeys);
        std::filesystem::remove_all(folder);
    }
    for (Case& c : cases) {
        c.form.reset();
        for (const KeyRef& root : c.roots) DeleteTree(*store, root);
    }
    // The whole menu of a file of a seeded extension: its program type, its own key and
    // its perceived type's, holding 10,000 entries together, next to the floor (the
    // same keys read by bare calls into a bare tree).
    {
        const ClassesRoots classes;
        const String extension = u".kxbench";
        const StringView keysOfMenu[] = {u"kxbenchfile", u"SystemFileAssociations\\.kxbench",
                                         u"SystemFileAssociations\\kxbenchtype"};
        const int shares[] = {4000, 3000, 3000};
        const KeyRef extensionKey = classes.machine.Child(extension);
        DeleteTree(*store, extensionKey);
        {
            RegistryStore::Handle h = RegistryStore::NoKey;
            if (store->OpenKey(RegistryStore::HiveRoot(extensionKey.hive), extensionKey.path, RegAccess::AllAccess, true,
                               h) != RegStatus::Ok ||
                store->SetValue(h, u"", RegValue::String(RegType::Sz, u"kxbenchfile")) != RegStatus::Ok ||
                store->SetValue(h, u"PerceivedType", RegValue::String(RegType::Sz, u"kxbenchtype")) != RegStatus::Ok) {
                throw std::runtime_error("cannot seed " + StringToUtf8(RegistryEditorPath(extensionKey)));
            }
            store->Release(h);
        }
        std::vector<KeyRef> roots;
        int seeded = 0;
        for (std::size_t k = 0; k < std::size(keysOfMenu); ++k) {
            const KeyRef machine = classes.machine.Child(keysOfMenu[k]);
            const KeyRef user = classes.user.Child(keysOfMenu[k]);
            DeleteTree(*store, machine);
            DeleteTree(*store, user);
            seeded += Seed(*store, machine.Child(u"shell"), user.Child(u"shell"), shares[k]);
            roots.push_back(machine.Child(u"shell"));
            roots.push_back(user.Child(u"shell"));
        }
        TForm5 form(nullptr);
        PrepareBenchForm(form);
        form.CurrentFileType = extension;
        form.CurrentView = Views::WholeFileMenu;
        form.ReloadTree(Views::WholeFileMenu);
        LoadFloor(*store, roots, 0);
        double reload = 1e30, floor = 1e30;
        int floorNodes = 0;
        for (int r = 0; r < runs; ++r) {
            reload = std::min(reload, Seconds([&] { form.ReloadTree(Views::WholeFileMenu); }));
            floor = std::min(floor, Seconds([&] { floorNodes = LoadFloor(*store, roots, 0); }));
        }
        const int nodes = form.TreeView1->Items().GetCount();
        ReleaseFloor();
        std::printf("whole menu of %s: %d keys in %zu keys of its array, %.2f ms (%d nodes, its groups and "
                    "whatever else the array's other keys hold included); floor %.2f ms (%d keys); ratio %.2f\n",
                    StringToUtf8(extension).c_str(), seeded, std::size(keysOfMenu), reload * 1e3, nodes, floor * 1e3,
                    floorNodes, reload / floor);
        DeleteTree(*store, extensionKey);
        for (const KeyRef& root : roots) DeleteTree(*store, root);
        for (const StringView key : keysOfMenu) {
            DeleteTree(*store, classes.machine.Child(key));
            DeleteTree(*store, classes.user.Child(key));
        }
    }
    RunRegFileBench(10000, runs);
    return 0;
}
