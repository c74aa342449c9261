#pragma once
// The Win32 binding of the forms: native windows for forms and controls, and the
// message loop. Windows only.
#include "platform/forms/Forms.h"

class Win32Backend final : public FormsBackend {
public:
    // Creates the form's window (hidden until the form is shown) and a native
    // window for every control of form.Controls().
    void CreatePeers(TForm& form) override;
    // Runs the message loop (with dialog keys: Tab, Shift+Tab, ...) until
    // QuitMessageLoop.
    void RunMessageLoop(TApplication& app) override;
    void QuitMessageLoop() override;
    // The same loop for a modal form, until it has a modal result.
    void RunModalLoop(TApplication& app, TForm& form) override;
    void CreateHintPeer(THintWindow& window) override;
    void ScheduleHintTimer(int delayMs) override;
    // The system's wait pointer for crHourGlass, else the pointer of the window
    // under the mouse (WM_SETCURSOR of the forms' windows keeps the wait pointer).
    void ShowCursor(TCursor cursor) override;
};

// Installs the Win32 backend for every form shown from now on.
void UseWin32Forms();

// Handles every message waiting in this thread's queue as the message loop would,
// then returns without waiting. A quit request stays queued.
void ProcessPendingMessages();
