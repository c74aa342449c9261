#include "app/layout/Layout.h"

namespace Layout {
namespace {

TFont Face(int height, bool bold)
{
    TFont font;
    font.Name = u"Segoe UI";
    font.Height = height;
    if (bold) font.Style = {TFontStyle::fsBold};
    font.Color = clWindowText;
    return font;
}

const TFont Window = Face(12, false);
const TFont Bold16 = Face(16, true);
const TFont Regular16 = Face(16, false);
const TFont Bold12 = Face(12, true);

const ControlSpec kControls[] = {
    // name          kind            left top  width height caption                      hint
    {u"Label1", Kind::Label, 8, 756, 50, 21, u"Label1", u"", Bold16, -1, true, false},
    {u"Label2", Kind::Label, 446, 258, 82, 15, u"Opcje menu ....", u"", Bold12, -1, false, false},
    {u"Bevel1", Kind::Bevel, 536, 266, 145, 2, u"", u"", Window, -1, true, false},
    {u"Label3", Kind::Label, 450, 216, 50, 21, u"Label3", u"", Bold16, -1, true, false},
    {u"Bevel2", Kind::Bevel, 8, 698, 673, 2, u"", u"", Window, -1, true, false},
    {u"Button1", Kind::Button, 8, 711, 75, 25, u"Pokaż", u"Pokaż menu kontekstowe Windows", Window, 0, true, false},
    {u"TreeView1", Kind::TreeView, 8, 8, 425, 569, u"", u"", Bold16, 1, true, false},
    {u"Edit1", Kind::Edit, 8, 589, 672, 29, u"", u"Aplikacja uruchamiana lub inna akcja", Regular16, 2, true, false},
    {u"Edit2", Kind::Edit, 8, 624, 672, 29, u"", u"Ikona menu", Regular16, 3, true, false},
    {u"CheckBox1", Kind::CheckBox, 448, 287, 161, 25, u"Separator przed", u"Separator przed wybranym menu", Bold16, 4,
     true, false},
    {u"CheckBox2", Kind::CheckBox, 448, 315, 137, 17, u"Separator po", u"Separator po wybranym menu", Bold16, 5, true,
     false},
    {u"CheckBox3", Kind::CheckBox, 448, 364, 137, 17, u"Pozycja Top", u"Pozycja na górze menu kontekstowego", Bold16,
     6, true, false},
    {u"CheckBox4", Kind::CheckBox, 448, 387, 145, 17, u"Pozycja Middle", u"Pozycja po środku menu kontekstowego",
     Bold16, 7, true, false},
    {u"CheckBox5", Kind::CheckBox, 448, 410, 145, 17, u"Pozycja Bottom", u"Pozycja na dole menu kontekstowego", Bold16,
     8, true, false},
    {u"CheckBox6", Kind::CheckBox, 448, 460, 217, 17, u"Menu posiada Sub Menu", u"Menu posiada submenu", Bold16, 9,
     true, false},
    {u"CheckBox7", Kind::CheckBox, 448, 556, 137, 17, u"Ukryj to menu", u"Ukryj wybrane menu", Bold16, 10, true, false},
    {u"CheckBox8", Kind::CheckBox, 448, 483, 233, 17, u"Separator Sub Menu przed",
     u"Separator przed wybranym menu w submenu", Bold16, 11, true, false},
    {u"CheckBox9", Kind::CheckBox, 448, 506, 201, 17, u"Separator Sub Menu po", u"Separator po wybranym menu w submenu",
     Bold16, 12, true, false},
    {u"Edit3", Kind::Edit, 8, 659, 672, 29, u"", u"Nazwa klucza menu", Regular16, 13, true, false},
    {u"Button2", Kind::Button, 437, 711, 75, 25, u"Usuń !", u"Usuń wybrane menu", Window, 14, false, false},
    {u"CheckBox10", Kind::CheckBox, 526, 715, 167, 17, u"Zablokuj\\Odblokuj Usuń",
     u"Blokada przycisku usuń. Chroni przed przypadkowym usunięciem klucza.", Window, 15, true, true},
    {u"Button3", Kind::Button, 121, 711, 75, 25, u"Modyfikuj", u"Modyfikuj wybrane menu", Window, 16, true, false},
    {u"Button4", Kind::Button, 210, 711, 75, 25, u"Dodaj", u"Dodaj menu", Window, 17, true, false},
    {u"Button5", Kind::Button, 299, 711, 100, 25, u"Zmień nazwę", u"Zmień nazwę menu", Window, 18, true, false},
};

const MenuItemSpec kPopupItems[] = {
    {u"InfooDodajmenu1", u"Podstawowe informacje"},
    {u"UruchomRegedit1", u"Uruchom Regedit"},
    {u"N1", u"-"},
    {u"Pokamenugwne1", u"Pokaż menu główne"},
    {u"Pokamenudlaplikw1", u"Pokaż menu dla plików"},
    {u"Pokamenudlafolderw1", u"Pokaż menu dla folderów"},
};

}  // namespace

TFont WindowFont()
{
    return Window;
}

std::span<const ControlSpec> Controls()
{
    return kControls;
}

std::span<const MenuItemSpec> PopupItems()
{
    return kPopupItems;
}

}  // namespace Layout
