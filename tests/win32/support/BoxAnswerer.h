#pragma once
// Answers real message boxes shown on this thread while it lives: a WH_CBT hook
// sees each box (a dialog of class "#32770") become active, records its caption
// and text, and presses the next button of the script by posting the button's
// click to the box. Only one answerer may be active per thread. Claims the desktop
// meanwhile.
#include <windows.h>

#include <deque>
#include <vector>

#include "platform/String.h"
#include "platform/UniqueHandle.h"
#include "win32/support/DesktopClaim.h"

struct AnsweredBox {
    String caption;
    String text;
    int button = 0;  // the button pressed: IDOK, IDYES, IDNO, ...
    HWND owner = nullptr;  // the window the box belongs to
};

class BoxAnswerer {
public:
    // `buttons`: the button to press in each coming box, in order. A box that
    // finds the script used up, or lacks the button, is dismissed with Cancel, No
    // or OK (the first it has), so a test fails instead of hanging.
    explicit BoxAnswerer(std::deque<int> buttons);
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    const std::vector<AnsweredBox>& Boxes() const noexcept { return boxes_; }

private:
    struct HookDeleter {
        void operator()(HHOOK hook) const noexcept { UnhookWindowsHookEx(hook); }
    };
    static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);
    void Answer(HWND dialog);

    DesktopClaim claim_;
    std::deque<int> buttons_;
    std::vector<AnsweredBox> boxes_;
    std::vector<HWND> answered_;  // a box may become active more than once
    UniqueHandle<HHOOK, HookDeleter> hook_;
};
