#pragma once
// Forms and the application object.
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Exception.h"
#include "platform/forms/HintWindow.h"
#include "platform/forms/Menus.h"
#include "platform/forms/TreeView.h"

class TForm;
class TApplication;
struct SystemServices;

// The mouse pointer's shapes the program asks for (Screen->Cursor).
enum TCursor : int {
    crDefault = 0,     // each window's own pointer
    crHourGlass = -11, // the system's wait pointer
};

// Creates native windows for forms and runs the message loop. None is installed on
// the host, where forms stay headless; the Windows program installs the Win32 one.
class FormsBackend {
public:
    virtual ~FormsBackend() = default;
    virtual void CreatePeers(TForm& form) = 0;
    virtual void RunMessageLoop(TApplication& app) = 0;
    virtual void QuitMessageLoop() = 0;
    // Handles messages (the dialog keys included) until the modal form has a
    // modal result, or the application ends.
    virtual void RunModalLoop(TApplication& app, TForm& form) = 0;
    // Gives a hint window its native window.
    virtual void CreateHintPeer(THintWindow& /*window*/) {}
    // Calls Application->HintTimerDue() once, `delayMs` from now; a later call
    // replaces an earlier one. Negative: no call.
    virtual void ScheduleHintTimer(int /*delayMs*/) {}
    // Shows Screen's pointer at once, and over the program's windows from now on.
    virtual void ShowCursor(TCursor /*cursor*/) {}
};
FormsBackend* CurrentFormsBackend() noexcept;
void SetFormsBackend(FormsBackend* backend) noexcept;

// bsDialog: a dialog's frame, a caption with only the close button, not resizable.
enum class TBorderStyle { bsSizeable, bsSingle, bsDialog };
// Where a form's window is: where its Left and Top put it, or, when it is shown
// modally, centred on the form it is modal to.
enum class TPosition { poDesigned, poOwnerFormCenter };

// Stands in for the user while a form is shown modally (see TForm::ShowModal).
using TModalDriver = std::function<void(TForm& form)>;

class TForm : public TControl {
public:
    explicit TForm(String name);
    ~TForm() override;

    const String& Caption() const noexcept { return caption_; }
    void SetCaption(String caption);
    int ClientWidth() const noexcept { return clientWidth_; }
    int ClientHeight() const noexcept { return clientHeight_; }
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    // Left and Top of the whole window (frame included), on the screen.
    void SetPosition(int left, int top);

    // The display scale the window is shown at, in dots per inch: 96 (100 percent)
    // headless; the window's peer reports its own, and again when it changes.
    int CurrentPPI() const noexcept override { return currentPPI_; }
    void PeerSetCurrentPPI(int dpi) noexcept { currentPPI_ = dpi; }

    TPosition Position() const noexcept { return position_; }
    void SetPosition(TPosition position) noexcept { position_ = position; }
    // The whole window's rectangle (frame included) on the screen; headless, the
    // client size at Left and Top.
    TRect WindowRect() const;

    TBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style) noexcept { borderStyle_ = style; }
    bool MaximizeBox() const noexcept { return maximizeBox_; }
    void SetMaximizeBox(bool on) noexcept { maximizeBox_ = on; }
    bool KeyPreview() const noexcept { return keyPreview_; }
    void SetKeyPreview(bool on) noexcept { keyPreview_ = on; }
    bool PreviewsKeys() const noexcept override { return keyPreview_; }
    // The control that has the keyboard focus, as the peer reports it; null before
    // any has had it (and always headless, unless a test plays the peer).
    TControl* ActiveControl() const noexcept { return activeControl_; }
    void PeerSetActiveControl(TControl* control) noexcept { activeControl_ = control; }
    // Gives `control` the focus: at once when the window is active, else when it
    // is shown or activated next.
    void SetActiveControl(TControl* control);
    TPopupMenu* PopupMenu() const noexcept { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu) noexcept { popupMenu_ = menu; }
    // Resource id of the window icon.
    int IconResource() const noexcept { return iconResource_; }
    void SetIconResource(int id) noexcept { iconResource_ = id; }

    TNotifyEvent OnCreate;
    TCloseQueryEvent OnCloseQuery;

    // Controls and components the form owns, in creation (layout) order.
    template <class T, class... Args>
    T* Own(Args&&... args)
    {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        owned_.push_back(std::move(owned));
        if constexpr (std::is_base_of_v<TControl, T>) controls_.push_back(raw);
        return raw;
    }
    const std::vector<TControl*>& Controls() const noexcept { return controls_; }
    TControl* FindControl(StringView name) const;

    // Makes the window visible (creating its native windows when a backend exists).
    void Show();
    // Asks OnCloseQuery; when it allows, closes the form (and ends the application
    // when this is the main form). Returns whether the form closed.
    bool Close();
    bool CloseQuery();
    bool Closed() const noexcept { return closed_; }

    // The native window handle (HWND), or null headless.
    void* Handle() const noexcept { return Peer() ? Peer()->NativeHandle() : nullptr; }

    // Destroys the native windows (before the controls go).
    void DestroyPeers() noexcept;

    // ---- modal forms
    // The form a modal form is shown over; null: the application's main form.
    TForm* OwnerForm() const noexcept { return ownerForm_; }
    void SetOwnerForm(TForm* owner) noexcept { ownerForm_ = owner; }
    // Shows the form as a modal window and returns, once it has a modal result,
    // that result. Meanwhile its window is owned by the owner form's window
    // (centred on it for poOwnerFormCenter), the owner form is disabled (and
    // enabled again after, if it was), the application's boxes are the form's,
    // and the form's window gets the messages: Enter and Esc as DialogKey says,
    // the close button as Close. Then the form is hidden, its window kept.
    // The modal driver in force (ScopedModalDriver) acts for the user once the form
    // is open. Headless nothing else can, and a form the driver left open ends as
    // if its close button had been pressed, without asking OnCloseQuery.
    TModalResult ShowModal();
    // True while the form is shown modally.
    bool Modal() const noexcept { return modal_; }
    // While the form is modal: the form it is modal to (null: none).
    TForm* ModalOwner() const noexcept { return modal_ ? modalOwner_ : nullptr; }
    TModalResult ModalResult() const noexcept { return modalResult_; }
    // A modal result other than mrNone ends ShowModal.
    void SetModalResult(TModalResult result) noexcept { modalResult_ = result; }
    void TakeModalResult(TModalResult result) noexcept override { SetModalResult(result); }
    // The first button that is the default (or cancel) button; null if none is.
    TButton* DefaultButton() const;
    TButton* CancelButton() const;
    // A dialog key pressed in the form (on Windows, the message loop's dialog keys
    // bring it). In a form with a default button, Enter clicks the button that has
    // the focus, or else the default button; in a form with a cancel button, Esc
    // clicks it. A disabled or hidden button takes no key. Returns whether a button
    // was clicked. (Tab between the controls is the system's.)
    bool DialogKey(std::uint16_t key);

private:
    void CentreOn(const TForm& owner);

    String caption_;
    int clientWidth_ = 0, clientHeight_ = 0;
    int currentPPI_ = kDesignDpi;
    TBorderStyle borderStyle_ = TBorderStyle::bsSizeable;
    bool maximizeBox_ = true;
    bool keyPreview_ = false;
    TControl* activeControl_ = nullptr;
    TPopupMenu* popupMenu_ = nullptr;
    int iconResource_ = 0;
    bool closed_ = false;
    TPosition position_ = TPosition::poDesigned;
    TForm* ownerForm_ = nullptr;
    TForm* modalOwner_ = nullptr;
    bool modal_ = false;
    TModalResult modalResult_ = mrNone;
    std::vector<std::unique_ptr<TObject>> owned_;
    std::vector<TControl*> controls_;
};

class TApplication : public ControlHost {
public:
    TApplication();
    ~TApplication() override;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // The system services its boxes and hints use, given at start before anything
    // shows one; the application keeps the reference.
    void SetSystemServices(const SystemServices& services) noexcept { services_ = &services; }
    void Initialize();
    bool MainFormOnTaskBar = false;
    // The hint machinery: how long the pointer rests on a control before its hint
    // opens, and how long the hint stays up (milliseconds).
    int HintPause = 500;
    int HintHidePause = 2500;
    String Title = u"Kontekstor";

    // Creates a form, makes the first one the main form, stores it in `reference`
    // and raises its OnCreate.
    template <class F>
    void CreateForm(F*& reference)
    {
        auto form = std::make_unique<F>(nullptr);
        reference = form.get();
        AdoptForm(std::move(form));
    }

    TForm* MainForm() const noexcept { return mainForm_; }
    // Shows the main form and runs the message loop until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const noexcept { return terminated_; }

    // The innermost form shown modally now; null when none is.
    TForm* ModalForm() const noexcept { return modalForms_.empty() ? nullptr : modalForms_.back(); }
    // Acts for the user in every form shown modally (tests; see ScopedModalDriver).
    const TModalDriver& ModalDriver() const noexcept { return modalDriver_; }
    void SetModalDriver(TModalDriver driver) { modalDriver_ = std::move(driver); }

    // A message box over the modal form, else the main form; returns the button
    // pressed (IDOK, IDYES, ...).
    int MessageDialog(StringView text, StringView caption, int flags);
    void ShowException(const std::exception& e);

    // Runs an event handler; an exception it throws is shown and swallowed, so the
    // program goes on.
    template <class Fn>
    void HandleEvent(Fn&& handler) noexcept
    {
        try {
            handler();
        } catch (const std::exception& e) {
            ShowException(e);
        } catch (...) {
            ShowException(Exception(u""));
        }
    }
    void RunEvent(const std::function<void()>& handler) noexcept override { HandleEvent(handler); }

    // Destroys the forms (main form last) and forgets the main form.
    void DestroyForms() noexcept;

    // ---- hints. A control with ShowHint, a hint text, enabled and visible opens its
    // hint (in a window of HintWindowClass) when the pointer has rested on it for
    // HintPause; the hint closes after HintHidePause, when the pointer leaves the
    // control, on a click or key press, when the window is deactivated and when a
    // message box opens. A closed hint opens again only after the pointer has left
    // the control.
    void HintMouseMove(TControl& control, TPoint screen) override;
    void HintMouseLeave(TControl& control) override;
    void CancelHint() override;
    // Closes the hint and forgets its control: the next move over a control starts
    // anew (for the window losing the activation, which may come and go).
    void HideHint();
    // The platform's timer: opens or closes the hint when its time has come.
    void HintTimerDue();
    // The open hint window, or null.
    THintWindow* HintWindow() const noexcept { return hintState_ == HintState::Showing ? hintWindow_.get() : nullptr; }
    // The clock of the hint machinery (null: the system's steady clock).
    void SetHintClock(HintClock* clock) noexcept { hintClock_ = clock; }
    HintClock* GetHintClock() const noexcept { return hintClock_; }

private:
    enum class HintState { Idle, Pending, Showing, Spent };
    const SystemServices& System() const;
    std::int64_t HintNow();
    void ScheduleHint(std::int64_t dueMs);
    void ShowHintWindow();
    void HideHintWindow() noexcept;
    TRect PlaceHint(TRect rect) const;

    TControl* hintControl_ = nullptr;
    TPoint hintPointer_;
    HintState hintState_ = HintState::Idle;
    std::int64_t hintDue_ = 0;
    int hintSuspended_ = 0;  // while a message box is open
    std::unique_ptr<THintWindow> hintWindow_;
    HintClock* hintClock_ = nullptr;

    void AdoptForm(std::unique_ptr<TForm> form);
    friend class TForm;  // keeps the list of modal forms

    std::vector<TForm*> modalForms_;
    TModalDriver modalDriver_;

    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    const SystemServices* services_ = nullptr;
};

// The one application object.
extern TApplication* Application;

// The screen: the pointer shown over every window of the program. Headless the
// shape is only kept; the backend shows it.
class TScreen {
public:
    TCursor Cursor() const noexcept { return cursor_; }
    void SetCursor(TCursor cursor);

private:
    TCursor cursor_ = crDefault;
};

// The one screen object.
extern TScreen* Screen;

// Shows `cursor` over the program's windows for the scope's lifetime (crHourGlass
// while the program works); the pointer shown before comes back however the scope
// ends, an exception included.
class ScopedCursor {
public:
    explicit ScopedCursor(TCursor cursor);
    ~ScopedCursor();
    ScopedCursor(const ScopedCursor&) = delete;
    ScopedCursor& operator=(const ScopedCursor&) = delete;

private:
    TCursor previous_;
};

// Puts `driver` in force for the scope's lifetime: every form shown modally meanwhile
// calls it once it is open, with the form; what it does (sets an edit's text, gives
// DialogKey Enter or Esc, calls Close, or on Windows sends real input and waits for
// its effect) stands for the user. The driver in force before comes back after.
class ScopedModalDriver {
public:
    explicit ScopedModalDriver(TModalDriver driver);
    ~ScopedModalDriver();
    ScopedModalDriver(const ScopedModalDriver&) = delete;
    ScopedModalDriver& operator=(const ScopedModalDriver&) = delete;

private:
    TModalDriver previous_;
};
