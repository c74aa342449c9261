#pragma once
// The modal window "Import": what a checked .reg file would change, one line per
// key (and one per command line it writes), before anything is written. "Zastosuj"
// ends it with mrOk; "Anuluj", the default button, Esc and the close button end it
// with nothing applied.
#include <vector>

#include "platform/forms/Forms.h"

class TImportForm : public TForm {
public:
    TImportForm(TObject* owner, std::vector<String> lines);

    // ---- controls, in layout order (owned by the form; app/layout/ImportLayout.cpp)
    TListBox* ListBox1 = nullptr;  // the preview's lines
    TButton* Button1 = nullptr;    // "Zastosuj"
    TButton* Button2 = nullptr;    // "Anuluj", the default and the cancel button

private:
    void CreateLayout();
};

// Opens the window "Import" over the main window with `lines` (ImportPreviewLines)
// and waits until it is closed: true when the user chose "Zastosuj".
bool AskImport(std::vector<String> lines);
