#pragma once
// Puts the application's hint settings back when the scope ends (the hint window
// class, the pauses, the clock) and closes any hint still open, so a failing test
// leaves no hint state to the next one.
#include <cstdint>

#include "platform/forms/Forms.h"
#include "ui/HintStyle.h"

class ScopedHintState {
public:
    ScopedHintState()
        : windowClass_(HintWindowClass), pause_(Application->HintPause), hidePause_(Application->HintHidePause),
          clock_(Application->GetHintClock()), style_(HintStyle)
    {
    }
    ~ScopedHintState()
    {
        Application->CancelHint();
        HintWindowClass = windowClass_;
        Application->HintPause = pause_;
        Application->HintHidePause = hidePause_;
        Application->SetHintClock(clock_);
        HintStyle = style_;
    }
    ScopedHintState(const ScopedHintState&) = delete;
    ScopedHintState& operator=(const ScopedHintState&) = delete;

private:
    THintWindowClass windowClass_;
    int pause_, hidePause_;
    HintClock* clock_;
    THintStyle style_;
};

// A clock that moves only when told to.
class ManualClock final : public HintClock {
public:
    std::int64_t NowMs() override { return now; }
    void Advance(std::int64_t ms) { now += ms; }
    std::int64_t now = 1'000'000;
};
