#include "ops/HelpText.h"

// Eighteen lines, no line break after the last. In line 10, "\\n" is a backslash
// followed by the letter n, as in a Windows path.
const String HelpText =
    u"Program służy do dodania własnych pozycji do menu kontekstowego Windows (rozwijanego np. na pulpicie).\n"
    u"Uwaga, program wyświetla także niektóre systemowe pozycje, których nie należy usuwać ani modyfikować !\n"
    u"\n"
    u"W przypadku dodania nowego menu do submenu, należy wybrać katalog \"SHELL\" odpowiedniego submenu.\n"
    u"\n"
    u"W przypadku zaznaczenia jakiegokolwiek innego katalogu niż \"SHELL\" menu zostanie utworzone w menu głównym.\n"
    u"\n"
    u"Chcąc utworzyć menu z dalszymi submenu, należy zaznaczyć opcję \"Menu posiada Sub Menu\".\n"
    u"\n"
    u"Po wybraniu nazwy dodanego menu, w polu \"Ikona menu\" można ustawić plik ikony wyświetlany po rozwinięciu "
    u"menu. Zazwyczaj jest to \"ścieżka\\nazwa_programu.exe,0\".\n"
    u"Klucz \"command\" służy do ustawienia np. aplikacji uruchamianej po wygraniu menu. Wartość tą należy wpisać w "
    u"pole \"Aplikacja uruchamiana\". Po każdej takiej zmianie należy nacisnąć \"Modyfikuj\".\n"
    u"W kluczu \"shell\" nic nie należy modyfikować !\n"
    u"Pozycje określają położenie dodanego menu w menu glównym.\n"
    u"Separator można użyć dla menu głównego. Natomiast nie zadziała dla menu w podmenu. Tutaj należy użyć "
    u"\"Separator Sub Menu\".\n"
    u"\n"
    u"Opcje \"Pokaż menu dla plików\" i \"Pokaż menu dla folderów\" służą do dodania własnych pozycji po rozwinięciu "
    u"menu odpowiednio dla pliku i folderu. Tutaj można zmodyfikować tylko trzy wartości. Ikonę, akcję po wyborze lub "
    u"nazwę menu.\n"
    u"\n"
    u"Ukrycie menu nie powoduje jego usunięcia, tylko przestaje być widoczne w menu.";
