#pragma once
// The global Application as a fresh start of the program has it, for one scope:
// its forms destroyed, no hint pending or shown, not terminated and its settings
// at their defaults, the default pointer shown, both when the scope begins and when
// it ends, however the test in between ended.
#include "platform/forms/Forms.h"

class ScopedApplication {
public:
    ScopedApplication() noexcept { Reset(); }
    ~ScopedApplication() { Reset(); }
    ScopedApplication(const ScopedApplication&) = delete;
    ScopedApplication& operator=(const ScopedApplication&) = delete;

    // True when Application is as a fresh start has it.
    static bool IsFresh() noexcept
    {
        const TApplication fresh;
        return Application->MainForm() == nullptr && !Application->Terminated() &&
               Application->HintWindow() == nullptr && Application->GetHintClock() == nullptr &&
               Application->ModalForm() == nullptr && !Application->ModalDriver() &&
               Application->HintPause == fresh.HintPause && Application->HintHidePause == fresh.HintHidePause &&
               Application->MainFormOnTaskBar == fresh.MainFormOnTaskBar && Application->Title == fresh.Title &&
               Screen->Cursor() == crDefault;
    }

    static void Reset() noexcept
    {
        Application->HideHint();  // forgets the control under the mouse, too
        Application->SetHintClock(nullptr);
        Application->SetModalDriver(nullptr);
        Application->DestroyForms();
        Application->Initialize();
        const TApplication fresh;
        Application->HintPause = fresh.HintPause;
        Application->HintHidePause = fresh.HintHidePause;
        Application->MainFormOnTaskBar = fresh.MainFormOnTaskBar;
        Application->Title = fresh.Title;
        Screen->SetCursor(crDefault);
    }
};
