#include "app/layout/Layout.h"

namespace Layout {
namespace {

// Builds a font whose height and weight are the only things that vary; without bold the style
// keeps the default of TFont.
TFont Face(int height, bool bold)
{
    TFont font;
    font.Name = u"Segoe UI";
    font.Height = height;
    if (bold) font.Style = {TFontStyle::fsBold};
    font.Color = clWindowText;
    return font;
}

// These must stay above kControls. They are set up at start-up, and within one source file that
// happens from top to bottom, so the table's rows find finished fonts only if the fonts come
// first.
const TFont Window = Face(12, false);
const TFont Bold16 = Face(16, true);
const TFont Regular16 = Face(16, false);
const TFont Bold12 = Face(12, true);

// The events of a control with a hint: the mouse handler that sizes its hint box,
// and the one leave handler all of them share.
constexpr ControlEvents Hinted(void (TForm5::*mouseMove)(TObject*, TShiftState, int, int),
                               void (TForm5::*click)(TObject*) = nullptr)
{
    // Edit1MouseLeave serves every row made here, not just Edit1. With click left out, as for the
    // edit lines and most check boxes, the null pointer makes Wire leave OnClick empty. keyUp is
    // not set here, which is why TreeView1 writes out its own events.
    return {.click = click, .mouseMove = mouseMove, .mouseLeave = &TForm5::Edit1MouseLeave};
}

// A separator of the context menu, measured and drawn by the program.
constexpr MenuItemEntry Separator(StringView name, TMenuItem* TForm5::*member)
{
    // The null is the click handler, so a separator does nothing when clicked. N1, N2 and N3 all
    // share the N1 handlers for measuring and drawing.
    return {name, u"-", member, nullptr, &TForm5::N1MeasureItem, &TForm5::N1DrawItem};
}

// A command of the context menu, measured and drawn by the program.
constexpr MenuItemEntry Command(StringView name, StringView caption, TMenuItem* TForm5::*member,
                                void (TForm5::*click)(TObject*))
{
    // The values follow the member order of MenuItemEntry. Parent and view are not given and keep
    // their defaults, which ViewCommand and InSubmenu then overwrite where needed.
    return {name, caption, member, click, &TForm5::Pokamenudlafolderw1MeasureItem,
            &TForm5::Pokamenudlafolderw1DrawItem};
}

// The item of a view of the view table, with the view's caption.
MenuItemEntry ViewCommand(StringView name, TMenuItem* TForm5::*member, std::int32_t view)
{
    // The view must be in the view table, because the result of Find is used without a null test.
    // The click handler stays null since CreateLayout sees the view and wires SwitchView instead:
    // the row for Pokamenudlaplikw1 carries view 2, so its click runs SwitchView(2).
    MenuItemEntry entry = Command(name, Views::Find(view)->itemCaption, member, nullptr);
    entry.view = view;
    return entry;
}

// The same row as an item of the submenu of `parent`.
MenuItemEntry InSubmenu(MenuItemEntry entry, TMenuItem* TForm5::*parent)
{
    // The entry arrives by value, so only this copy gets the parent. The parent's own row must
    // come earlier in the table, because CreateLayout adds the item through that member.
    entry.parent = parent;
    return entry;
}

// Rows run in tab order, 0 to 20, with -1 for labels and bevels, and not from top to bottom of the
// window: CheckBox7 has tab 10 at top 556, while CheckBox11 has tab 13 at top 531. Places are
// absolute, so a taller control means moving those below it: Label4 ends at 32 + 30 = 62 and
// Label5 starts at 64. Button2 starts disabled and CheckBox10 starts ticked; these two belong
// together, as the box is the lock on that button.
const ControlEntry kControls[] = {
    // name, the member it lives in, left, top, width, height, caption, hint, font, tab order,
    // enabled, checked, events
    {u"Label1", Member<&TForm5::Label1>, 8, 756, 50, 21,
     u"Label1", u"", Bold16, -1, true, false, {}},
    {u"Label2", Member<&TForm5::Label2>, 446, 258, 82, 15,
     u"Opcje menu ....", u"", Bold12, -1, false, false, {}},
    {u"Bevel1", Member<&TForm5::Bevel1>, 536, 266, 145, 2,
     u"", u"", Window, -1, true, false, {}},
    {u"Label3", Member<&TForm5::Label3>, 450, 216, 50, 21,
     u"Label3", u"", Bold16, -1, true, false, {}},
    {u"Label4", Member<&TForm5::Label4>, 448, 32, 233, 30,
     u"", u"", Window, -1, true, false, {}},
    {u"Label5", Member<&TForm5::Label5>, 448, 64, 233, 40,
     u"", u"", Window, -1, true, false, {}},
    {u"Label6", Member<&TForm5::Label6>, 448, 106, 233, 54,
     u"", u"", Window, -1, true, false, {}},
    {u"Label7", Member<&TForm5::Label7>, 448, 162, 233, 46,
     u"", u"", Window, -1, true, false, {}},
    {u"Bevel2", Member<&TForm5::Bevel2>, 8, 698, 673, 2,
     u"", u"", Window, -1, true, false, {}},
    {u"Button1", Member<&TForm5::Button1>, 8, 711, 75, 25,
     u"Pokaż", u"Pokaż menu kontekstowe Windows", Window, 0, true, false,
     Hinted(&TForm5::Button1MouseMove, &TForm5::Button1Click)},
    {u"TreeView1", Member<&TForm5::TreeView1>, 8, 8, 425, 569,
     u"", u"", Bold16, 1, true, false, {.click = &TForm5::TreeView1Click, .keyUp = &TForm5::TreeView1KeyUp}},
    {u"Edit1", Member<&TForm5::Edit1>, 8, 589, 672, 29,
     u"", u"Aplikacja uruchamiana lub inna akcja", Regular16, 2, true, false, Hinted(&TForm5::Edit1MouseMove)},
    {u"Edit2", Member<&TForm5::Edit2>, 8, 624, 672, 29,
     u"", u"Ikona menu", Regular16, 3, true, false, Hinted(&TForm5::Edit2MouseMove)},
    {u"CheckBox1", Member<&TForm5::CheckBox1>, 448, 287, 161, 25,
     u"Separator przed", u"Separator przed wybranym menu", Bold16, 4, true, false, Hinted(&TForm5::CheckBox1MouseMove)},
    {u"CheckBox2", Member<&TForm5::CheckBox2>, 448, 315, 137, 17,
     u"Separator po", u"Separator po wybranym menu", Bold16, 5, true, false, Hinted(&TForm5::CheckBox2MouseMove)},
    {u"CheckBox3", Member<&TForm5::CheckBox3>, 448, 364, 137, 17,
     u"Pozycja Top", u"Pozycja na górze menu kontekstowego", Bold16, 6, true, false,
     Hinted(&TForm5::CheckBox3MouseMove)},
    {u"CheckBox4", Member<&TForm5::CheckBox4>, 448, 387, 145, 17,
     u"Pozycja Middle", u"Pozycja po środku menu kontekstowego", Bold16, 7, true, false,
     Hinted(&TForm5::CheckBox4MouseMove)},
    {u"CheckBox5", Member<&TForm5::CheckBox5>, 448, 410, 145, 17,
     u"Pozycja Bottom", u"Pozycja na dole menu kontekstowego", Bold16, 8, true, false,
     Hinted(&TForm5::CheckBox5MouseMove)},
    {u"CheckBox6", Member<&TForm5::CheckBox6>, 448, 460, 217, 17,
     u"Menu posiada Sub Menu", u"Menu posiada submenu", Bold16, 9, true, false, Hinted(&TForm5::CheckBox6MouseMove)},
    {u"CheckBox7", Member<&TForm5::CheckBox7>, 448, 556, 137, 17,
     u"Ukryj to menu", u"Ukryj wybrane menu", Bold16, 10, true, false, Hinted(&TForm5::CheckBox7MouseMove)},
    {u"CheckBox8", Member<&TForm5::CheckBox8>, 448, 483, 233, 17,
     u"Separator Sub Menu przed", u"Separator przed wybranym menu w submenu", Bold16, 11, true, false,
     Hinted(&TForm5::CheckBox8MouseMove)},
    {u"CheckBox9", Member<&TForm5::CheckBox9>, 448, 506, 201, 17,
     u"Separator Sub Menu po", u"Separator po wybranym menu w submenu", Bold16, 12, true, false,
     Hinted(&TForm5::CheckBox9MouseMove)},
    {u"CheckBox11", Member<&TForm5::CheckBox11>, 448, 531, 161, 17,
     u"Wyłącz to menu", u"Wyłącz wybrane menu bez usuwania go", Bold16, 13, true, false,
     Hinted(&TForm5::CheckBox11MouseMove)},
    {u"CheckBox12", Member<&TForm5::CheckBox12>, 448, 8, 233, 17,
     u"Dodaj tylko dla mnie", u"Dodaj nowe menu tylko dla bieżącego użytkownika", Bold16, 14, true, false,
     Hinted(&TForm5::CheckBox12MouseMove)},
    {u"Edit3", Member<&TForm5::Edit3>, 8, 659, 672, 29,
     u"", u"Nazwa klucza menu", Regular16, 15, true, false, Hinted(&TForm5::Edit3MouseMove)},
    {u"Button2", Member<&TForm5::Button2>, 437, 711, 75, 25,
     u"Usuń !", u"Usuń wybrane menu", Window, 16, false, false,
     Hinted(&TForm5::Button2MouseMove, &TForm5::Button2Click)},
    {u"CheckBox10", Member<&TForm5::CheckBox10>, 526, 715, 167, 17, u"Zablokuj\\Odblokuj Usuń",
     u"Blokada przycisku usuń. Chroni przed przypadkowym usunięciem klucza.", Window, 17, true, true,
     Hinted(&TForm5::CheckBox10MouseMove, &TForm5::CheckBox10Click)},
    {u"Button3", Member<&TForm5::Button3>, 121, 711, 75, 25,
     u"Modyfikuj", u"Modyfikuj wybrane menu", Window, 18, true, false,
     Hinted(&TForm5::Button3MouseMove, &TForm5::Button3Click)},
    {u"Button4", Member<&TForm5::Button4>, 210, 711, 75, 25,
     u"Dodaj", u"Dodaj menu", Window, 19, true, false,
     Hinted(&TForm5::Button4MouseMove, &TForm5::Button4Click)},
    {u"Button5", Member<&TForm5::Button5>, 299, 711, 100, 25,
     u"Zmień nazwę", u"Zmień nazwę menu", Window, 20, true, false,
     Hinted(&TForm5::Button5MouseMove, &TForm5::Button5Click)},
};

}  // namespace

TFont WindowFont()
{
    // Returns a copy, so a caller may change its font without touching the table. The small
    // dialogs take their form font from here too.
    return Window;
}

std::span<const ControlEntry> Controls()
{
    // The span only points at the table, which lives as long as the program, so callers may keep
    // it.
    return kControls;
}

std::span<const MenuItemEntry> PopupItems()
{
    // Made on first use: the view items take their captions from the view table.
    static const MenuItemEntry items[] = {
        Command(u"InfooDodajmenu1", u"Podstawowe informacje", &TForm5::InfooDodajmenu1,
                &TForm5::InfooDodajmenu1Click),
        Command(u"UruchomRegedit1", u"Uruchom Regedit", &TForm5::UruchomRegedit1, &TForm5::UruchomRegedit1Click),
        Separator(u"N1", &TForm5::N1),
        ViewCommand(u"Pokamenugwne1", &TForm5::Pokamenugwne1, 1),
        ViewCommand(u"Pokamenudlaplikw1", &TForm5::Pokamenudlaplikw1, 2),
        ViewCommand(u"Pokamenudlafolderw1", &TForm5::Pokamenudlafolderw1, 3),
        Command(u"Pokainnemenu1", u"Pokaż inne menu", &TForm5::Pokainnemenu1, nullptr),
        InSubmenu(ViewCommand(u"Menupulpitu1", &TForm5::Menupulpitu1, 4), &TForm5::Pokainnemenu1),
        InSubmenu(ViewCommand(u"Menufolderwnadysku1", &TForm5::Menufolderwnadysku1, 5), &TForm5::Pokainnemenu1),
        InSubmenu(ViewCommand(u"Menudyskw1", &TForm5::Menudyskw1, 6), &TForm5::Pokainnemenu1),
        InSubmenu(ViewCommand(u"Menuplikwifolderw1", &TForm5::Menuplikwifolderw1, 7), &TForm5::Pokainnemenu1),
        InSubmenu(ViewCommand(u"Menutabiblioteki1", &TForm5::Menutabiblioteki1, 8), &TForm5::Pokainnemenu1),
        InSubmenu(Command(u"Menutypupliku1", Views::Find(Views::FileTypeMenu)->itemCaption, &TForm5::Menutypupliku1,
                          &TForm5::Menutypupliku1Click),
                  &TForm5::Pokainnemenu1),
        InSubmenu(Command(u"Caemenupliku1", Views::Find(Views::WholeFileMenu)->itemCaption, &TForm5::Caemenupliku1,
                          &TForm5::Caemenupliku1Click),
                  &TForm5::Pokainnemenu1),
        InSubmenu(ViewCommand(u"Caemenufolderu1", &TForm5::Caemenufolderu1, Views::WholeFolderMenu), &TForm5::Pokainnemenu1),
        InSubmenu(ViewCommand(u"Caemenupulpitu1", &TForm5::Caemenupulpitu1, Views::WholeDesktopMenu),
                  &TForm5::Pokainnemenu1),
        InSubmenu(ViewCommand(u"MenuNowy1", &TForm5::MenuNowy1, Views::NewMenu), &TForm5::Pokainnemenu1),
        Command(u"Szukaj1", u"Szukaj ....", &TForm5::Szukaj1, &TForm5::Szukaj1Click),
        Separator(u"N2", &TForm5::N2),
        Command(u"Cofnijostatnizmian1", u"Cofnij ostatnią zmianę",
                &TForm5::Cofnijostatnizmian1, &TForm5::Cofnijostatnizmian1Click),
        Command(u"Pokakopiezapasowe1", u"Pokaż kopie zapasowe",
                &TForm5::Pokakopiezapasowe1, &TForm5::Pokakopiezapasowe1Click),
        Command(u"Eksportuj1", u"Eksportuj ....", &TForm5::Eksportuj1, &TForm5::Eksportuj1Click),
        Command(u"Importuj1", u"Importuj ....", &TForm5::Importuj1, &TForm5::Importuj1Click),
        Command(u"Zapiszzmianyztejsesji1", u"Zapisz zmiany z tej sesji ....", &TForm5::Zapiszzmianyztejsesji1,
                &TForm5::Zapiszzmianyztejsesji1Click),
        // On Windows 11 only (TForm5::PopupMenu1Popup); the item's tile is as wide as its
        // caption needs.
        Separator(u"N3", &TForm5::N3),
        {u"KlasycznemenuWindows111", u"Klasyczne menu Windows 11", &TForm5::KlasycznemenuWindows111,
         &TForm5::KlasycznemenuWindows111Click, &TForm5::KlasycznemenuWindows111MeasureItem,
         &TForm5::Pokamenudlafolderw1DrawItem},
    };
    return items;
}

}  // namespace Layout
