// Reload benchmark: seeds the main-menu view root with N keys shaped like real
// context menus, then times ReloadTree against a floor measured in the same run on
// the same keys. Prints figures; never fails on time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchPlatform.h"
#include "app/Form5.h"
#include "platform/system/System.h"

namespace {

const String Root = u"Directory\\Background\\shell";

// Writes `total` keys: entries with a command subkey, and every eighth entry a
// submenu (its shell key holding four entries, one of them a further submenu).
int Seed(RegistryStore& store, int total)
{
    int written = 0;
    auto create = [&](const String& path) {
        RegistryStore::Handle h = RegistryStore::NoKey;
        if (store.OpenKey(RegistryStore::NoKey, path, RegAccess::AllAccess, true, h) == RegStatus::Ok) {
            store.SetValue(h, u"", RegValue::String(RegType::Sz, u"C:\\Program Files\\Tool\\tool.exe \"%V\""));
            store.CloseKey(h);
        }
        ++written;
    };
    auto entry = [&](const String& parent, const String& name) {
        create(parent + u"\\" + name);
        create(parent + u"\\" + name + u"\\command");
    };
    for (int i = 0; written < total; ++i) {
        const std::string n = std::to_string(i);
        const String name = u"Entry " + String(n.begin(), n.end());
        if (i % 8 == 7) {
            const String sub = Root + u"\\" + name;
            create(sub);
            create(sub + u"\\shell");
            for (int k = 0; k < 3 && written < total; ++k) {
                entry(sub + u"\\shell", u"Item " + String(1, static_cast<char16_t>(u'A' + k)));
            }
            if (written < total) {
                const String deeper = sub + u"\\shell\\More";
                create(deeper);
                create(deeper + u"\\shell");
                for (int k = 0; k < 2 && written < total; ++k) {
                    entry(deeper + u"\\shell", u"Deep " + String(1, static_cast<char16_t>(u'A' + k)));
                }
            }
        } else {
            entry(Root, name);
        }
    }
    return written;
}

void DeleteTree(RegistryStore& store, const String& path)
{
    RegistryStore::Handle h = RegistryStore::NoKey;
    if (store.OpenKey(RegistryStore::NoKey, path, RegAccess::Read, false, h) != RegStatus::Ok) return;
    std::vector<String> names;
    store.EnumKeyNames(h, names);
    store.CloseKey(h);
    for (const String& name : names) DeleteTree(store, path + u"\\" + name);
    store.DeleteKey(RegistryStore::NoKey, path);
}

template <class Fn>
double Seconds(Fn&& fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The registry half of a reload on its own: the accessor walks every key by its
// path, as the reload does, without a tree.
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

class QuietSystem final : public BeepService {
public:
    bool MessageBeep(std::uint32_t) override { return true; }
};

}  // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    const char* throwaway = std::getenv("KX_THROWAWAY_REGISTRY");
    if (!throwaway || std::string(throwaway) != "1") {
        std::fprintf(stderr, "This benchmark rewrites HKEY_CLASSES_ROOT\\Directory\\Background\\shell; "
                             "run it only in a throwaway Wine prefix (KX_THROWAWAY_REGISTRY=1).\n");
        return 2;
    }
#endif
    std::vector<int> sizes = {1000, 10000, 100000};
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    }

    QuietSystem quiet;
    ScopedServices services(SystemServices{nullptr, &quiet, nullptr, nullptr, nullptr, nullptr});
    auto store = MakeBenchStore();
    ScopedRegistryStore storeScope(*store);

    std::printf("reload benchmark on %s\n", BenchTargetName());
    std::printf("%8s %8s %12s %12s %12s %12s %7s %12s\n", "N", "nodes", "reload ms", "us/key", "floor ms",
                "floor us/key", "ratio", "accessor ms");
    // Warm-up: the first window of the process pays for loading fonts, classes and
    // the like, which no reload after it does.
    {
        DeleteTree(*store, Root);
        Seed(*store, 200);
        TForm5 warm(nullptr);
        PrepareBenchForm(warm);
        for (int i = 0; i < 3; ++i) warm.ReloadTree(1);
        LoadFloor(*store, Root);
        ReleaseFloor();
    }
    double perKeyFirst = 0, perKeyLast = 0;
    double floorPerKeyFirst = 0, floorPerKeyLast = 0;
    for (int n : sizes) {
        DeleteTree(*store, Root);
        const int keys = Seed(*store, n);
        TForm5 form(nullptr);
        PrepareBenchForm(form);
        form.CurrentView = 1;
        const int runs = n >= 100000 ? 3 : 7;
        // Each timed reload replaces a loaded tree, as every reload after the first
        // does. The reload, the floor and the accessor's walk take turns, so a change
        // in the machine's speed during the run touches all three alike; the fastest
        // run of each counts.
        form.ReloadTree(1);
        int floorNodes = LoadFloor(*store, Root);
        TRegistry accessor(RegAccess::Read);
        double reload = 1e30, floor = 1e30, walk = 1e30;
        for (int r = 0; r < runs; ++r) {
            reload = std::min(reload, Seconds([&] { form.ReloadTree(1); }));
            floor = std::min(floor, Seconds([&] { floorNodes = LoadFloor(*store, Root); }));
            walk = std::min(walk, Seconds([&] { WalkWithAccessor(accessor, u"\\" + Root + u"\\"); }));
        }
        ReleaseFloor();
        const int nodes = form.TreeView1->Items().GetCount();
        if (nodes != keys || floorNodes != keys) {
            std::printf("warning: seeded %d keys, reload shows %d, floor %d\n", keys, nodes, floorNodes);
        }
        const double perKey = reload / keys * 1e6;
        const double floorPerKey = floor / keys * 1e6;
        if (n == sizes.front()) {
            perKeyFirst = perKey;
            floorPerKeyFirst = floorPerKey;
        }
        perKeyLast = perKey;
        floorPerKeyLast = floorPerKey;
        std::printf("%8d %8d %12.2f %12.3f %12.2f %12.3f %7.2f %12.2f\n", n, nodes, reload * 1e3, perKey,
                    floor * 1e3, floorPerKey, reload / floor, walk * 1e3);
        std::fflush(stdout);
    }
    DeleteTree(*store, Root);
    if (sizes.size() > 1) {
        std::printf("time per key at N=%d / at N=%d: reload %.2f, floor %.2f\n", sizes.back(), sizes.front(),
                    perKeyLast / perKeyFirst, floorPerKeyLast / floorPerKeyFirst);
    }
    return 0;
}
