// The hints of the main window's controls: each control's mouse handler sets the
// size of its hint box in HintStyle; leaving a control clears it.
//
// When the pointer crosses the gap between two controls in one step, the system may
// report the leave of the old control after the first move on the new one. So the
// box belongs to the control that set it: only that control's leave clears it, and
// a move on another control first clears what the old one set (its offset), as the
// old control's leave would have.
#include "app/Form5.h"
#include "ui/HintStyle.h"

namespace {

// Gives `control` the hint box: the look every box has, with this control's width;
// `owner` keeps which control set it.
void SetHintBox(TObject*& owner, TObject* control, int width)
{
    if (owner != control) ResetHintSize(HintStyle);
    owner = control;
    SetHintStyle(HintStyle, width, 40, RGBColor(233, 236, 243), 20, 10, 12, RGBColor(68, 102, 136),
                 TFontStyles{TFontStyle::fsBold});
}

}  // namespace

// clang-format off
void TForm5::Edit1MouseMove(TObject* s, TShiftState, int, int) { SetHintBox(HintBoxOwner, s, 340); }
void TForm5::Edit2MouseMove(TObject* s, TShiftState, int, int) { SetHintBox(HintBoxOwner, s, 140); }
void TForm5::Edit3MouseMove(TObject* s, TShiftState, int, int) { SetHintBox(HintBoxOwner, s, 200); }
void TForm5::CheckBox1MouseMove(TObject* s, TShiftState, int, int) { SetHintBox(HintBoxOwner, s, 300); }
void TForm5::CheckBox2MouseMove(TObject* s, TShiftState, int, int) { SetHintBox(HintBoxOwner, s, 280); }
void TForm5::CheckBox3MouseMove(TObject* s, TShiftState, int, int) { SetHintBox(HintBoxOwner, s, 350); }
void TForm5::CheckBox4MouseMove(TObject* s, TShiftState, int, int) { SetHintBox(HintBoxOwner, s, 360); }
void TForm5::CheckBox5MouseMove(TObject* s, TShiftState, int, int) { SetHintBox(HintBoxOwner, s, 340); }
void TForm5::CheckBox6MouseMove(TObject* s, TShiftState, int, int) { SetHintBox(HintBoxOwner, s, 240); }
void TForm5::CheckBox7MouseMove(TObject* s, TShiftState, int, int) { SetHintBox(HintBoxOwner, s, 210); }
void TForm5::CheckBox8MouseMove(TObject* s, TShiftState, int, int) { SetHintBox(HintBoxOwner, s, 390); }
void TForm5::CheckBox9MouseMove(TObject* s, TShiftState, int, int) { SetHintBox(HintBoxOwner, s, 370); }
void TForm5::CheckBox11MouseMove(TObject* s, TShiftState, int, int) { SetHintBox(HintBoxOwner, s, 360); }
void TForm5::CheckBox12MouseMove(TObject* s, TShiftState, int, int) { SetHintBox(HintBoxOwner, s, 400); }
void TForm5::Button1MouseMove(TObject* s, TShiftState, int, int) { SetHintBox(HintBoxOwner, s, 320); }
void TForm5::Button2MouseMove(TObject* s, TShiftState, int, int) { SetHintBox(HintBoxOwner, s, 200); }
void TForm5::Button3MouseMove(TObject* s, TShiftState, int, int) { SetHintBox(HintBoxOwner, s, 240); }
void TForm5::Button4MouseMove(TObject* s, TShiftState, int, int) { SetHintBox(HintBoxOwner, s, 140); }
void TForm5::Button5MouseMove(TObject* s, TShiftState, int, int) { SetHintBox(HintBoxOwner, s, 190); }
// clang-format on

void TForm5::CheckBox10MouseMove(TObject* sender, TShiftState, int, int)
{
    SetHintBox(HintBoxOwner, sender, 600);
    // The widest box opens further left, so it stays on the window's side.
    SetHintOffset(HintStyle, -200, 0);
}

void TForm5::Edit1MouseLeave(TObject* sender)
{
    // A late leave of a control the pointer has already left for another keeps the
    // other control's box.
    if (sender != HintBoxOwner) return;
    HintBoxOwner = nullptr;
    ResetHintSize(HintStyle);
}
