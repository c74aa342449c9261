// The hints of the main window's controls: each control's mouse handler sets the
// size of its hint box in HintStyle; leaving a control clears it.
#include "app/Form5.h"
#include "ui/HintStyle.h"

namespace {

// The look every hint box has, and the width of this control's box.
void SetHintBox(int width)
{
    SetHintStyle(HintStyle, width, 40, RGBColor(233, 236, 243), 20, 10, 12, RGBColor(68, 102, 136),
                 TFontStyles{TFontStyle::fsBold});
}

}  // namespace

// clang-format off
void TForm5::Edit1MouseMove(TObject*, TShiftState, int, int) { SetHintBox(340); }
void TForm5::Edit2MouseMove(TObject*, TShiftState, int, int) { SetHintBox(140); }
void TForm5::Edit3MouseMove(TObject*, TShiftState, int, int) { SetHintBox(200); }
void TForm5::CheckBox1MouseMove(TObject*, TShiftState, int, int) { SetHintBox(300); }
void TForm5::CheckBox2MouseMove(TObject*, TShiftState, int, int) { SetHintBox(280); }
void TForm5::CheckBox3MouseMove(TObject*, TShiftState, int, int) { SetHintBox(350); }
void TForm5::CheckBox4MouseMove(TObject*, TShiftState, int, int) { SetHintBox(360); }
void TForm5::CheckBox5MouseMove(TObject*, TShiftState, int, int) { SetHintBox(340); }
void TForm5::CheckBox6MouseMove(TObject*, TShiftState, int, int) { SetHintBox(240); }
void TForm5::CheckBox7MouseMove(TObject*, TShiftState, int, int) { SetHintBox(210); }
void TForm5::CheckBox8MouseMove(TObject*, TShiftState, int, int) { SetHintBox(390); }
void TForm5::CheckBox9MouseMove(TObject*, TShiftState, int, int) { SetHintBox(370); }
void TForm5::Button1MouseMove(TObject*, TShiftState, int, int) { SetHintBox(320); }
void TForm5::Button2MouseMove(TObject*, TShiftState, int, int) { SetHintBox(200); }
void TForm5::Button3MouseMove(TObject*, TShiftState, int, int) { SetHintBox(240); }
void TForm5::Button4MouseMove(TObject*, TShiftState, int, int) { SetHintBox(140); }
void TForm5::Button5MouseMove(TObject*, TShiftState, int, int) { SetHintBox(190); }
// clang-format on

void TForm5::CheckBox10MouseMove(TObject*, TShiftState, int, int)
{
    SetHintBox(600);
    // The widest box opens further left, so it stays on the window's side.
    SetHintOffset(HintStyle, -200, 0);
}

void TForm5::Edit1MouseLeave(TObject*)
{
    ResetHintSize(HintStyle);
}
