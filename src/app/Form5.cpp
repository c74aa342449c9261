#include "app/Form5.h"

#include "app/layout/Layout.h"
#include "ops/DesktopUser.h"
#include "platform/system/System.h"
#include "menu/Schema.h"
#include "menu/Views.h"
#include "ui/HintWindow.h"

TForm5* Form5 = nullptr;

TForm5::TForm5(TObject* /*owner*/)
    : TForm(u"Form5"),
      Store(DefaultRegistryStore()),
      System(Services()),
      Changes(Store, *System.shell, BackupServicesOf(System)),
      ClassicMenuSystem(ClassicMenuServicesOf(System))
{
    CreateLayout();

    // The tree shows the machine's classes with those of the user signed in to the desktop.
    const DesktopUser user = DesktopUserOf(System.shellOwner->DesktopShellOwner(), *System.shellOwner);
    Classes.user = user.classes;
    Classes.userRoot = user.root;
    Blocked.user = user.root.Child(BlockedListPath).Folded();
    UserAccountName = user.account;

    PositionValue.clear();
    SelectedKeyName.clear();

    CentreOnScreen();
    SetColor(Layout::FormColor);
    Label1->SetFontColor(Layout::LabelColor);
    Label3->SetFontColor(Layout::LabelColor);
    Label1->SetCaption(u"");
    Label3->SetCaption(u"");
    // The lines of the right column (whose entry it is, and what the node shows): each
    // a whole text of its own, wrapped in its column.
    for (TLabel* line : {Label4, Label5, Label6, Label7}) line->SetWordWrap(true);

    KeyPaths = std::make_unique<TStringList>();
    Registry = std::make_unique<TRegistry>(Schema::ReadAccess);
    Registry->SetRootKey(Hive::ClassesRoot);
    CurrentView = Views::None;

    // Every hint opens in the program's own window and stays up to 30 seconds.
    HintWindowClass = HintClassOf<TMyHintWindow>();
    Application->HintHidePause = 30000;

    // The look of the context menu.
    MenuStyle = std::make_unique<TMenuStyle>();
    SetMenuStyle(*MenuStyle, RGBColor(233, 236, 243), RGBColor(250, 251, 235), RGBColor(68, 102, 136),
                 RGBColor(50, 50, 50), 25, 6, 12, TFontStyles{}, TFontStyles{});
    SetMenuFrame(*MenuStyle, RGBColor(230, 207, 136));

    // "i" as the first argument (exactly that) shows Label1 below the buttons. The
    // window was centred for the normal height and grows downwards.
    if (ParamStr1(*System.commandLine) == u"i") SetClientHeight(Layout::TallClientHeight);
}

TForm5::~TForm5()
{
    // Native windows go first, then what the constructor created, in its order.
    DestroyPeers();
    Registry.reset();
    KeyPaths.reset();
    MenuStyle.reset();
}

void TForm5::CentreOnScreen()
{
    // The client size is laid out at 96 DPI; on the screen it is as large as the
    // display's scale makes it. Where the window does not fit, the platform keeps
    // its caption bar on the work area.
    ScreenService& screen = *System.screen;
    const int dpi = screen.SystemDpi();
    const int left = screen.GetSystemMetrics(Win::SmCxScreen) / 2 - ScaleForDpi(ClientWidth(), dpi) / 2;
    const int top = screen.GetSystemMetrics(Win::SmCyScreen) / 2 - ScaleForDpi(ClientHeight(), dpi) / 2;
    SetPosition(left, top);
}
