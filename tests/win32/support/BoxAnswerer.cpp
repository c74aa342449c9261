/*
 * Presses buttons in the message boxes of one thread from inside a window hook. The constructor
 * sets a WH_CBT hook for the current thread and publishes the object in a thread-local pointer,
 * because a hook procedure is given no user data. Each activation then runs from HookProc to
 * Answer, which records the box and posts the click. Create and destroy the object on the same
 * thread, since the pointer belongs to it.
 */
#include "win32/support/BoxAnswerer.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/win32/WideText.h"

namespace {

thread_local BoxAnswerer* t_answerer = nullptr;

// The id of a message box's text on Windows (a static control).
constexpr int kBoxTextId = 0xFFFF;

std::wstring ClassName(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

String TextOf(HWND window)
{
    return window ? WindowText(window) : String();
}

// The box's text control: id 0xFFFF, else the first static control with text that
// is not the icon.
HWND BoxTextControl(HWND dialog)
{
    if (HWND text = GetDlgItem(dialog, kBoxTextId)) return text;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
        // SS_ICON is one value of the type field, not a flag of its own, so the masked type is
        // compared as a whole.
        if (_wcsicmp(ClassName(child).c_str(), L"Static") == 0 && (style & SS_TYPEMASK) != SS_ICON &&
            GetWindowTextLengthW(child) > 0) {
            return child;
        }
    }
    return nullptr;
}

}  // namespace

BoxAnswerer::BoxAnswerer(std::deque<int> buttons) : buttons_(std::move(buttons))
{
    // Thrown before anything is set: no destructor runs for this object, so the active answerer
    // keeps its pointer and hook.
    if (t_answerer) throw std::logic_error("a BoxAnswerer is active on this thread already");
    hook_.Reset(SetWindowsHookExW(WH_CBT, HookProc, nullptr, GetCurrentThreadId()));
    if (!hook_) throw std::runtime_error("the message box hook could not be installed");
    t_answerer = this;
}

BoxAnswerer::~BoxAnswerer()
{
    t_answerer = nullptr;
    hook_.Reset();
}

LRESULT CALLBACK BoxAnswerer::HookProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && t_answerer) t_answerer->Answer(reinterpret_cast<HWND>(wParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void BoxAnswerer::Answer(HWND dialog)
{
    if (ClassName(dialog) != L"#32770") return;
    for (HWND seen : answered_) {
        if (seen == dialog) return;
    }
    // Remembered before the script is read, so a second activation of the same box uses up no
    // further button.
    answered_.push_back(dialog);

    AnsweredBox box;
    box.caption = TextOf(dialog);
    box.text = TextOf(BoxTextControl(dialog));
    box.owner = GetWindow(dialog, GW_OWNER);
    int button = 0;
    if (!buttons_.empty()) {
        button = buttons_.front();
        buttons_.pop_front();
    }
    // The script entry is spent even when the box lacks it: IDOK for a box with only Yes and No
    // finds no Cancel, then takes No.
    if (button == 0 || !GetDlgItem(dialog, button)) {
        button = 0;
        for (int fallback : {IDCANCEL, IDNO, IDOK}) {
            if (GetDlgItem(dialog, fallback)) {
                button = fallback;
                break;
            }
        }
    }
    box.button = button;
    boxes_.push_back(std::move(box));
    // Posted: the box handles it in its own message loop, once it is up.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}
