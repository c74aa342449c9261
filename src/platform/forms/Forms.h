#pragma once
// Forms and the application object.
#include <exception>
#include <memory>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Exception.h"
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

    TBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style) noexcept { borderStyle_ = style; }
    bool MaximizeBox() const noexcept { return maximizeBox_; }
    void SetMaximizeBox(bool on) noexcept { maximizeBox_ = on; }
    bool KeyPreview() const noexcept { return keyPreview_; }
    void SetKeyPreview(bool on) noexcept { keyPreview_ = on; }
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
    TBorderStyle borderStyle_ = TBorderStyle::bsSizeable;
    bool maximizeBox_ = true;
    bool keyPreview_ = false;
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
    int HintHidePause = 2500;  // milliseconds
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

private:
    void AdoptForm(std::unique_ptr<TForm> form);

    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
};

// The one application object.
extern TApplication* Application;
