#pragma once
// The small modal window "Menu typu pliku", in which the user names a file type (an
// extension or a kind of file) for the view of that type's menu.
#include <optional>

#include "platform/forms/Forms.h"

// What the window takes.
enum class FileTypeAsked : unsigned char {
    AnyType,        // an extension or one of the kinds (FileType::Parse)
    ExtensionOnly,  // an extension with its dot
};

class TFileTypeForm : public TForm {
public:
    explicit TFileTypeForm(TObject* owner);

    // ---- controls, in layout order (owned by the form; app/layout/FileTypeLayout.cpp)
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TButton* Button1 = nullptr;  // "Pokaż", the default button
    TButton* Button2 = nullptr;  // "Anuluj", the cancel button

    // The type "Pokaż" accepted, as it is kept (FileType::Parse); empty before.
    String FileType;
    // What "Pokaż" accepts; Label1 says it (the layout's caption for AnyType).
    void SetAsked(FileTypeAsked asked);

    // Before the window opens: the edit line holds `current`, all selected, and
    // has the focus.
    void StartWith(StringView current);

    // "Pokaż": a type ends the window with mrOk; anything else (with ExtensionOnly, a
    // kind too) shows the box "Nieznany typ pliku !" and the window stays open with
    // the text selected.
    void Button1Click(TObject* sender);

private:
    void CreateLayout();

    FileTypeAsked asked_ = FileTypeAsked::AnyType;
};

// Opens the type window over the main window, its edit line holding `current`
// selected, and waits until it is closed: the type accepted, or nothing when the
// user cancelled ("Anuluj", Esc or the close button).
std::optional<String> AskFileType(StringView current, FileTypeAsked asked = FileTypeAsked::AnyType);
