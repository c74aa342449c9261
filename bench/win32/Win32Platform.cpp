// The Windows side of the benchmark: the real registry, a real tree-view control, and
// a floor written with bare Win32 calls.
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../BenchPlatform.h"
#include "app/Form5.h"
#include "platform/forms/win32/Win32Forms.h"
#include "platform/registry/win32/SystemStore.h"
#include "platform/win32/Handles.h"
#include "platform/win32/WideText.h"

namespace {

struct BareTree {
    UniqueHwnd frame;
    HWND tree = nullptr;
};
std::unique_ptr<BareTree> g_trees[3];

BareTree& Tree(int slot)
{
    std::unique_ptr<BareTree>& bare = g_trees[slot];
    if (!bare) {
        bare = std::make_unique<BareTree>();
        bare->frame.Reset(CreateWindowExW(0, L"STATIC", L"Floor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 460, 620,
                                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
        bare->tree = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS |
                                                                 TVS_LINESATROOT,
                                       8, 8, 425, 569, bare->frame.Get(), nullptr, GetModuleHandleW(nullptr),
                                       nullptr);
    }
    return *bare;
}

struct BareNode {
    std::wstring name;
    int parent;  // index into the list, -1 for the first level
    int level;
    int image = 0;  // 1: an entry key never shown, 2: shown only with Shift
};

// Enumerates the subtree depth-first with bare registry calls, each key opened
// relative to its parent.
void Walk(HKEY key, int parent, int level, std::vector<BareNode>& nodes)
{
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
        DWORD length = 256;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        nodes.push_back({std::wstring(name, length), parent, level});
        const int self = static_cast<int>(nodes.size()) - 1;
        UniqueHkey child;
        if (RegOpenKeyExW(key, name, 0, KEY_READ, child.Put()) == ERROR_SUCCESS) {
            // The values the tree reads of an entry key, in the tree's order up to the
            // first found: never shown (two values), then Shift only.
            const std::wstring_view read(name, length);
            if (read != L"shell" && read != L"command") {
                const std::pair<const wchar_t*, int> drawn[] = {
                    {L"LegacyDisable", 1}, {L"ProgrammaticAccessOnly", 1}, {L"Extended", 2}};
                for (const auto& [valueName, image] : drawn) {
                    if (RegQueryValueExW(child.Get(), valueName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
                        nodes[static_cast<std::size_t>(self)].image = image;
                        break;
                    }
                }
            }
            Walk(child.Get(), self, level + 1, nodes);
        }
    }
}

// Inserts level by level, parents before children and siblings in order: Wine's
// tree control finds a parent item by a search from the oldest item, so this is the
// cheapest order for it.
void Insert(HWND tree, std::vector<BareNode>& nodes)
{
    std::vector<HTREEITEM> items(nodes.size(), nullptr);
    for (int level = 0;; ++level) {
        bool any = false;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].level != level) continue;
            any = true;
            TVINSERTSTRUCTW insert{};
            insert.hParent = nodes[i].parent < 0 ? TVI_ROOT : items[static_cast<std::size_t>(nodes[i].parent)];
            insert.hInsertAfter = TVI_LAST;
            insert.item.mask = TVIF_TEXT | TVIF_IMAGE;
            insert.item.pszText = nodes[i].name.data();
            insert.item.iImage = nodes[i].image;
            items[i] = reinterpret_cast<HTREEITEM>(
                SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
        }
        if (!any) break;
    }
}

}  // namespace

std::unique_ptr<RegistryStore> MakeBenchStore()
{
    return MakeSystemRegistryStore();
}

void PrepareBenchForm(TForm5& form)
{
    UseWin32Forms();
    form.Show();
    // The window is up and painted before the user asks for a load: paint it now,
    // then handle what showing it queued.
    RedrawWindow(static_cast<HWND>(form.Handle()), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ProcessPendingMessages();
}

int LoadFloor(RegistryStore&, std::span<const KeyRef> roots, int slot)
{
    // The system's root keys, in the order of Hive.
    static const HKEY hives[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS};
    HWND tree = Tree(slot).tree;
    SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    std::vector<BareNode> nodes;
    for (const KeyRef& rootKey : roots) {
        const std::wstring root = ToWide(rootKey.path);
        UniqueHkey key;
        if (RegOpenKeyExW(hives[static_cast<int>(rootKey.hive)], root.c_str(), 0, KEY_READ, key.Put()) ==
            ERROR_SUCCESS) {
            Walk(key.Get(), -1, 0, nodes);
        }
    }
    Insert(tree, nodes);
    const int count = static_cast<int>(nodes.size());
    SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, nullptr, TRUE);
    return count;
}

void ReleaseFloor()
{
    for (auto& tree : g_trees) tree.reset();
}

const char* BenchTargetName()
{
    return "Windows under Wine (real registry, real tree-view control)";
}

const char* RegistryRefusal()
{
    const char* throwaway = std::getenv("KX_THROWAWAY_REGISTRY");
    if (throwaway && std::string(throwaway) == "1") return nullptr;
    return "This benchmark rewrites the three view roots in the machine's and the user's classes; "
           "run it only in a throwaway Wine prefix (KX_THROWAWAY_REGISTRY=1).";
}
