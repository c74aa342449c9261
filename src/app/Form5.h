#pragma once
// The main window: every control, every field of shared state and every operation of
// the program. Member functions are defined in the folder of their concern:
//   app/         construction, single instance, close confirmation, the key tree drawn
//                from the menu's nodes, the selected entry view
//   app/layout/  the controls, captions, hints and events
//   ops/         the editing operations, the popup menu commands, message boxes
//   ui/          hints and the owner-drawn menu
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/forms/Forms.h"
#include "platform/forms/TStringList.h"
#include "platform/registry/KeyRef.h"
#include "platform/registry/TRegistry.h"
#include "platform/system/System.h"
// Of the concern folders only what the form holds as fields: the records of the menu
// (its nodes, where the classes are, the entry view it shows), the change journal it
// owns, the services of Windows 11's classic menu (ClassicMenuServices, declared with
// the switch's functions, which the files that call them include themselves) and the
// context menu's style. Nothing here calls into those folders.
#include "menu/EntryControls.h"
#include "menu/MenuNode.h"
#include "ops/Change.h"
#include "ops/ClassicMenu.h"
#include "ui/MenuStyle.h"

struct EntryFlag;
struct EditPlan;
struct PlanControls;
struct PlanServices;

class TForm5 : public TForm {
public:
    explicit TForm5(TObject* owner);
    ~TForm5() override;

    // ---- controls, in layout order (owned by the form)
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TBevel* Bevel1 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;  // whose entry the view shows
    TLabel* Label5 = nullptr;  // what the node shows, line 1 (below Label4)
    TLabel* Label6 = nullptr;  // line 2
    TLabel* Label7 = nullptr;  // line 3
    TBevel* Bevel2 = nullptr;
    TButton* Button1 = nullptr;
    TTreeView* TreeView1 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TCheckBox* CheckBox2 = nullptr;
    TCheckBox* CheckBox3 = nullptr;
    TCheckBox* CheckBox4 = nullptr;
    TCheckBox* CheckBox5 = nullptr;
    TCheckBox* CheckBox6 = nullptr;
    TCheckBox* CheckBox7 = nullptr;
    TCheckBox* CheckBox8 = nullptr;
    TCheckBox* CheckBox9 = nullptr;
    TCheckBox* CheckBox11 = nullptr;
    TCheckBox* CheckBox12 = nullptr;  // "Dodaj tylko dla mnie"
    TEdit* Edit3 = nullptr;
    TButton* Button2 = nullptr;
    TCheckBox* CheckBox10 = nullptr;
    TButton* Button3 = nullptr;
    TButton* Button4 = nullptr;
    TButton* Button5 = nullptr;
    TImageList* ImageList1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* InfooDodajmenu1 = nullptr;
    TMenuItem* UruchomRegedit1 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* Pokamenugwne1 = nullptr;
    TMenuItem* Pokamenudlaplikw1 = nullptr;
    TMenuItem* Pokamenudlafolderw1 = nullptr;
    TMenuItem* Pokainnemenu1 = nullptr;
    TMenuItem* Menupulpitu1 = nullptr;
    TMenuItem* Menufolderwnadysku1 = nullptr;
    TMenuItem* Menudyskw1 = nullptr;
    TMenuItem* Menuplikwifolderw1 = nullptr;
    TMenuItem* Menutabiblioteki1 = nullptr;
    TMenuItem* Menutypupliku1 = nullptr;
    TMenuItem* Caemenupliku1 = nullptr;
    TMenuItem* Caemenufolderu1 = nullptr;
    TMenuItem* Caemenupulpitu1 = nullptr;
    TMenuItem* MenuNowy1 = nullptr;
    TMenuItem* Szukaj1 = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* Cofnijostatnizmian1 = nullptr;
    TMenuItem* Pokakopiezapasowe1 = nullptr;
    TMenuItem* Eksportuj1 = nullptr;
    TMenuItem* Importuj1 = nullptr;
    TMenuItem* Zapiszzmianyztejsesji1 = nullptr;
    TMenuItem* N3 = nullptr;
    TMenuItem* KlasycznemenuWindows111 = nullptr;

    // ---- fields, in declaration order
    std::unique_ptr<TRegistry> Registry;
    std::unique_ptr<TStringList> KeyPaths;
    std::unique_ptr<TMenuStyle> MenuStyle;
    String PositionValue;
    String SelectedKeyName;
    std::int32_t CommandFlagsValue = 0;
    std::int32_t SelectedIndex = 0;
    std::int32_t CurrentView = 0;  // a number of the view table (menu/Views.h); 0 before the first load
    // What the tree shows: node i is the tree's node of absolute index i, and
    // KeyPaths item i is its node path.
    std::vector<MenuNode> Nodes;
    // The index in Nodes of the node whose entry the view shows (the node path in
    // Label1, set and emptied with it); NoNode when none.
    std::size_t ShownNodeIndex = NoNode;
    // The file type of the view of a file type's menu (Views::FileTypeMenu) last
    // loaded in this run, as FileType::Parse keeps it; empty before.
    String CurrentFileType;
    // What the entry view shows of the node in Label1, as ShowEntryView copied it into
    // the controls; Modify writes only what differs from it.
    EntryView ShownView;
    // The registry the editing operations read and write (through RegKey) and the
    // journal works on: the program's store, chosen when the form is made.
    RegistryStore& Store;
    // Where the machine's and the desktop user's classes are, which the tree shows
    // merged; decided when the form is made (DesktopUserOf).
    ClassesRoots Classes;
    // Where the machine's and the desktop user's lists of switched-off shell
    // extensions are; decided with Classes.
    BlockedLists Blocked;
    // The desktop user's account name, without its domain; empty when unknown.
    String UserAccountName;
    // The system services the window and its operations use (boxes excepted, which
    // the application shows): those in force when the form is made, which a test's
    // fakes replace in place.
    const SystemServices& System;
    // The changes made in this run, for "Cofnij ostatnią zmianę".
    ChangeJournal Changes;
    // What the switch of Windows 11's classic menu is read and turned with.
    ClassicMenuServices ClassicMenuSystem;
    // The control whose mouse move set the hint box in HintStyle; null once it left.
    TObject* HintBoxOwner = nullptr;

    // ---- start-up and shutdown (app/)
    void CentreOnScreen();
    void FormCreate(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);

    // ---- key tree (app/KeyTree.cpp)
    void Button1Click(TObject* sender);
    void ReloadTree(std::int32_t view);
    // The node whose entry the view shows, which the editing operations act on: what
    // it is, in which view, and its key. Null when the view shows none.
    const MenuNode* SelectedNode() const;
    // Loads view `view` (a file type's view for the type `parameter`) and selects its
    // node of node path `path`, with its entry shown; the view alone when it has no
    // such node.
    void ShowNodeIn(std::int32_t view, StringView parameter, StringView path);

    // ---- selected entry view (app/EntryView.cpp)
    void TreeView1Click(TObject* sender);
    void TreeView1KeyUp(TObject* sender, std::uint16_t& key, TShiftState shift);
    void ShowSelectedEntry();
    // Shows no node: the view of none (EntryView{}), with Label1 emptied.
    void ClearEntryView();
    // Copies `view` into the controls and keeps it as ShownView: the one place the
    // entry view's controls are filled.
    void ShowEntryView(const EntryView& view);
    // The property controls as they are now.
    TEntryControls EntryControlsNow() const;
    // The check box of a row of the flag table (menu/EntryFlags.h).
    TCheckBox* FlagBox(const EntryFlag& flag) const;

    // ---- editing operations (ops/Modify.cpp, ops/Delete.cpp, ops/Add.cpp, ops/Rename.cpp)
    void Button3Click(TObject* sender);
    void Button2Click(TObject* sender);
    void CheckBox10Click(TObject* sender);
    void Button4Click(TObject* sender);
    void Button5Click(TObject* sender);
    // Asks, then puts back the registry as it was before the newest change of this
    // run that is not undone yet (ops/Undo.cpp).
    void UndoLastChange();
    // Tells the user how a change ended and reloads the view (ops/ChangeResult.cpp).
    // After a failure, the box "Brak dostępu !" (the registry was put back as it was,
    // or could not all be put back), and the reload only when something had been
    // written before; after a backup that could not be written only the box "Błąd
    // kopii zapasowej !"; after an undo refused because a key above its keys is gone,
    // a box that says so.
    void ShowChangeResult(const ChangeResult& result);
    // ---- running an edit's plan (ops/PlanRun.cpp, the plans in ops/EditPlan.h)
    // What the controls hold, with what the entry view showed; and what a plan reads with.
    PlanControls PlanControlsNow() const;
    PlanServices PlanServicesNow();
    // Asks the plan's questions in order; false after a No, whose box is shown.
    bool AskPlan(const EditPlan& plan);
    // Once asked: shows the plan's box or reloads, or runs its writes through the
    // journal and gives the result, which the caller shows.
    std::optional<ChangeResult> EndPlan(const EditPlan& plan);

    // ---- popup menu commands (ops/PopupCommands.cpp)
    void InfooDodajmenu1Click(TObject* sender);
    void UruchomRegedit1Click(TObject* sender);
    void Cofnijostatnizmian1Click(TObject* sender);
    void Pokakopiezapasowe1Click(TObject* sender);
    // Asks for a file type in the window "Menu typu pliku" and shows its view.
    void Menutypupliku1Click(TObject* sender);
    // Asks for an extension in the same window and shows the whole menu of its files.
    void Caemenupliku1Click(TObject* sender);
    // Asks in the window "Szukaj" for a node of any menu and shows the one chosen
    // (Ctrl+F outside the edit lines does the same).
    void Szukaj1Click(TObject* sender);
    // ---- the menu kept in .reg files (ops/RegFileCommands.cpp)
    // Writes the selected node's copies with everything below them, or with none
    // selected every node of the view shown, into a file chosen in the Save dialog.
    void Eksportuj1Click(TObject* sender);
    // Reads a file chosen in the Open dialog, checks it, shows what it would change in
    // the window "Import" and applies it there through the journal.
    void Importuj1Click(TObject* sender);
    // Writes the net effect of this run's changes into a file chosen in the Save dialog.
    void Zapiszzmianyztejsesji1Click(TObject* sender);
    // Ctrl+Z anywhere but in the edit lines: the same as Cofnijostatnizmian1; Ctrl+F
    // there: the same as Szukaj1.
    void FormKeyDown(TObject* sender, std::uint16_t& key, TShiftState shift);

    // ---- Windows 11's classic menu (ops/ClassicMenu.cpp)
    // Before the context menu opens: the classic menu's rows on Windows 11 only, its
    // check mark as the registry holds the switch now.
    void PopupMenu1Popup(TObject* sender);
    // Asks, turns the switch, and offers to start Explorer again.
    void KlasycznemenuWindows111Click(TObject* sender);
    // After a change Explorer reads only when it starts: offers to start it again
    // when that will be tried, else says to sign out and in (boxes captioned
    // `caption`).
    void OfferShellRestart(StringView caption, const ShellOwner& owner);

    // ---- hints (ui/Hints.cpp)
    void Edit1MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void Edit2MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void Edit3MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void CheckBox1MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void CheckBox2MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void CheckBox3MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void CheckBox4MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void CheckBox5MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void CheckBox6MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void CheckBox7MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void CheckBox8MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void CheckBox9MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void CheckBox11MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void CheckBox12MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void CheckBox10MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void Button1MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void Button2MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void Button3MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void Button4MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void Button5MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void Edit1MouseLeave(TObject* sender);

    // ---- the owner-drawn context menu (ui/MenuDraw.cpp)
    void Pokamenudlafolderw1MeasureItem(TObject* sender, TCanvas* canvas, int& width, int& height);
    void Pokamenudlafolderw1DrawItem(TObject* sender, TCanvas* canvas, const TRect& rect, bool selected);
    void N1MeasureItem(TObject* sender, TCanvas* canvas, int& width, int& height);
    void KlasycznemenuWindows111MeasureItem(TObject* sender, TCanvas* canvas, int& width, int& height);
    void N1DrawItem(TObject* sender, TCanvas* canvas, const TRect& rect, bool selected);

private:
    // Builds the controls, menu and images from the layout table (app/layout/).
    void CreateLayout();
    // Shows the view `view` of the view table: its title, CurrentView, its tree (a
    // file type's view for CurrentFileType). The view items of the context menu,
    // "Pokaż" and the type window call it.
    void SwitchView(std::int32_t view);
};

// The main window, created by Application->CreateForm.
extern TForm5* Form5;

// Start-up helpers (app/SingleInstance.cpp).
inline constexpr StringView SingleInstanceMutexName = u"KOLVEX10_22023";
void EnsureSingleInstance(MutexService& mutex, StringView mutexName);
bool ConfirmClose();
