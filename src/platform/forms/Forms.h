#pragma once
// Forms and the application object.
#include <exception>
#include <memory>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Exception.h"
#include "platform/forms/HintWindow.h"
#include "platform/forms/Menus.h"
#include "platform/forms/TreeView.h"

class TForm;
class TApplication;

// Creates native windows for forms and runs the message loop. None is installed on
// the host, where forms stay headless; the Windows program installs the Win32 one.
class FormsBackend {
public:
    virtual ~FormsBackend() = default;
    virtual void CreatePeers(TForm& form) = 0;
    virtual void RunMessageLoop(TApplication& app) = 0;
    virtual void QuitMessageLoop() = 0;
    // Gives a hint window its native window.
    virtual void CreateHintPeer(THintWindow& /*window*/) {}
    // Calls Application->HintTimerDue() once, `delayMs` from now; a later call
    // replaces an earlier one. Negative: no call.
    virtual void ScheduleHintTimer(int /*delayMs*/) {}
};
FormsBackend* CurrentFormsBackend() noexcept;
void SetFormsBackend(FormsBackend* backend) noexcept;

enum class TBorderStyle { bsSizeable, bsSingle };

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

    TBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style) noexcept { borderStyle_ = style; }
    bool MaximizeBox() const noexcept { return maximizeBox_; }
    void SetMaximizeBox(bool on) noexcept { maximizeBox_ = on; }
    bool KeyPreview() const noexcept { return keyPreview_; }
    void SetKeyPreview(bool on) noexcept { keyPreview_ = on; }
    // The control that has the keyboard focus, as the peer reports it; null before
    // any has had it (and always headless, unless a test plays the peer).
    TControl* ActiveControl() const noexcept { return activeControl_; }
    void PeerSetActiveControl(TControl* control) noexcept { activeControl_ = control; }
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

private:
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
    std::vector<std::unique_ptr<TObject>> owned_;
    std::vector<TControl*> controls_;
};

class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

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

    // A message box over the active window; returns the button pressed (IDOK, IDYES, ...).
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

    // Destroys the forms (main form last) and forgets the main form.
    void DestroyForms() noexcept;

    // ---- hints. A control with ShowHint, a hint text, enabled and visible opens its
    // hint (in a window of HintWindowClass) when the pointer has rested on it for
    // HintPause; the hint closes after HintHidePause, when the pointer leaves the
    // control, on a click or key press, when the window is deactivated and when a
    // message box opens. A closed hint opens again only after the pointer has left
    // the control.
    void HintMouseMove(TControl& control, TPoint screen);
    void HintMouseLeave(TControl& control);
    void CancelHint();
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

    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
};

// The one application object.
extern TApplication* Application;
