#pragma once
// The program's hint window: sized and painted from HintStyle.
#include "platform/forms/HintWindow.h"

class TMyHintWindow : public THintWindow {
public:
    TMyHintWindow();
    ~TMyHintWindow() override;

    // The platform's place for the hint shifted by HintStyle's offset, with
    // HintStyle's size; the text's own size plays no part.
    TRect CalcHintRect(int maxWidth, const String& hint, void* data) override;
    // The background in BackColor and the text on one line at (TextX, TextY); then
    // a plain rectangle on top of the others.
    void Paint() override;
};
