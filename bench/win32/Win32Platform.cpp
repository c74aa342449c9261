// The Windows side of the benchmark: the real registry, a real tree-view control, and
// a floor written with bare Win32 calls.
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>

#include "../BenchPlatform.h"
#include "app/Form5.h"
#include "platform/forms/win32/Win32Forms.h"
#include "platform/registry/Win32Store.h"

namespace {

struct WindowDeleter {
    void operator()(HWND hwnd) const noexcept { DestroyWindow(hwnd); }
};
using Window = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter>;

struct BareTree {
    Window frame;
    HWND tree = nullptr;
};
std::unique_ptr<BareTree> g_tree;

BareTree& Tree()
{
    if (!g_tree) {
        g_tree = std::make_unique<BareTree>();
        g_tree->frame.reset(CreateWindowExW(0, L"STATIC", L"Floor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 460, 620,
                                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
        g_tree->tree = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS |
                                                                 TVS_LINESATROOT,
                                       8, 8, 425, 569, g_tree->frame.get(), nullptr, GetModuleHandleW(nullptr),
                                       nullptr);
    }
    return *g_tree;
}

int Fill(HKEY key, HWND tree, HTREEITEM parent)
{
    int count = 0;
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
        DWORD length = 256;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        TVINSERTSTRUCTW insert{};
        insert.hParent = parent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = name;
        auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
        ++count;
        HKEY child = nullptr;
        if (RegOpenKeyExW(key, name, 0, KEY_READ, &child) == ERROR_SUCCESS) {
            count += Fill(child, tree, item);
            RegCloseKey(child);
        }
    }
    return count;
}

}  // namespace

std::unique_ptr<RegistryStore> MakeBenchStore()
{
    return std::make_unique<Win32Store>();
}

void PrepareBenchForm(TForm5& form)
{
    UseWin32Forms();
    form.Show();
}

int LoadFloor(RegistryStore&, StringView rootPath)
{
    HWND tree = Tree().tree;
    SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    int count = 0;
    const std::wstring root(rootPath.begin(), rootPath.end());
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, root.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        count = Fill(key, tree, TVI_ROOT);
        RegCloseKey(key);
    }
    SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, nullptr, TRUE);
    return count;
}

void ReleaseFloor()
{
    g_tree.reset();
}

const char* BenchTargetName()
{
    return "Windows under Wine (real registry, real tree-view control)";
}
