#include "platform/forms/Forms.h"

#include <algorithm>
#include <chrono>

#include "platform/ScopeExit.h"
#include "platform/system/System.h"

namespace {
FormsBackend* g_backend = nullptr;

// The one application, the controls' host for as long as it lives.
struct HostedApplication {
    // The member is constructed before this body runs, so the controls are given a complete
    // application. On the way out the body runs first, so the forms are destroyed with no host
    // set.
    HostedApplication() { SetControlHost(&application); }
    ~HostedApplication() { SetControlHost(nullptr); }
    TApplication application;
};
HostedApplication g_application;
TScreen g_screen;
}  // namespace

TApplication* Application = &g_application.application;
TScreen* Screen = &g_screen;

void TScreen::SetCursor(TCursor cursor)
{
    cursor_ = cursor;
    if (g_backend) g_backend->ShowCursor(cursor);
}

ScopedCursor::ScopedCursor(TCursor cursor) : previous_(Screen->Cursor())
{
    Screen->SetCursor(cursor);
}

ScopedCursor::~ScopedCursor()
{
    Screen->SetCursor(previous_);
}

FormsBackend* CurrentFormsBackend() noexcept { return g_backend; }
// The backend is only pointed to, not owned. With null, Show makes no peers and Run returns as
// soon as the main form is shown.
void SetFormsBackend(FormsBackend* backend) noexcept { g_backend = backend; }

// ------------------------------------------------------------------------- TForm

TForm::TForm(String name) : TControl(nullptr, std::move(name)) {}

TForm::~TForm()
{
    DestroyPeers();
}

void TForm::SetCaption(String caption)
{
    caption_ = std::move(caption);
    Changed(PeerProp::Caption);
}

void TForm::SetClientWidth(int width)
{
    clientWidth_ = width;
    Changed(PeerProp::Bounds);
}

void TForm::SetClientHeight(int height)
{
    clientHeight_ = height;
    Changed(PeerProp::Bounds);
}

void TForm::SetPosition(int left, int top)
{
    // Moves only: the size from SetBounds is passed back unchanged, and the client size lives in
    // fields of its own.
    SetBounds(left, top, Width(), Height());
}

TControl* TForm::FindControl(StringView name) const
{
    for (TControl* c : controls_) {
        if (c->Name() == name) return c;
    }
    return nullptr;
}

void TForm::Show()
{
    // Peers are made at the first showing and kept when the form is hidden, so showing it again
    // reuses them.
    if (!Peer()) {
        if (FormsBackend* backend = CurrentFormsBackend()) backend->CreatePeers(*this);
    }
    closed_ = false;
    SetVisible(true);
}

bool TForm::CloseQuery()
{
    // Closing is allowed unless the handler writes false, so a form without a handler closes.
    bool canClose = true;
    if (OnCloseQuery) Application->HandleEvent([&] { OnCloseQuery(this, canClose); });
    return canClose;
}

bool TForm::Close()
{
    if (!CloseQuery()) return false;
    if (modal_) {
        // A modal form ends its ShowModal, which hides it.
        modalResult_ = mrCancel;
        return true;
    }
    closed_ = true;
    SetVisible(false);
    // Reached only by a form that isn't modal; a main form shown modally ends its modal state
    // without terminating the application.
    if (Application->MainForm() == this) Application->Terminate();
    return true;
}

TRect TForm::WindowRect() const
{
    // Without a rectangle from the peer the model's is used, which has no frame: Left 100 and a
    // client width of 300 give a right edge of 400.
    if (Peer()) {
        if (std::optional<TRect> rect = Peer()->WindowRect()) return *rect;
    }
    return TRect{Left(), Top(), Left() + clientWidth_, Top() + clientHeight_};
}

void TForm::SetActiveControl(TControl* control)
{
    activeControl_ = control;
    Changed(PeerProp::ActiveControl);
}

void TForm::CentreOn(const TForm& owner)
{
    const TRect around = owner.WindowRect();
    const TRect window = WindowRect();
    // An owner from 100 to 900 and a window 300 wide give 100 + (800 - 300) / 2 = 350. A window
    // larger than its owner gets a negative offset and sticks out on both sides.
    SetPosition(around.Left + (around.Width() - window.Width()) / 2,
                around.Top + (around.Height() - window.Height()) / 2);
}

TModalResult TForm::ShowModal()
{
    // Thrown before anything is changed, so the showing already in progress keeps its owner and
    // result.
    if (modal_) throw Exception(u"The form " + Name() + u" is shown modally already");
    TForm* owner = ownerForm_ ? ownerForm_ : Application->MainForm();
    // The main form shown modally would otherwise be its own owner and disable itself.
    if (owner == this) owner = nullptr;
    // Remembered rather than assumed true: an owner that an outer modal form has already disabled
    // must stay disabled when this one ends.
    const bool ownerWasEnabled = owner && owner->Enabled();
    Application->CancelHint();

    modalOwner_ = owner;
    // A result left from an earlier showing would make the test for mrNone below skip the modal
    // loop.
    modalResult_ = mrNone;
    modal_ = true;
    Application->modalForms_.push_back(this);
    // Whatever ends the modal state (a result, or an exception), the owner is
    // enabled first, so that the system activates it when this window hides.
    const auto endModal = OnScopeExit([this, owner, ownerWasEnabled] {
        if (owner) owner->SetEnabled(ownerWasEnabled);
        SetVisible(false);
        modal_ = false;
        auto& modal = Application->modalForms_;
        // Removed by value, so the form needn't be the last in the list.
        modal.erase(std::remove(modal.begin(), modal.end(), this), modal.end());
    });

    FormsBackend* backend = CurrentFormsBackend();
    const bool centred = position_ == TPosition::poOwnerFormCenter && owner;
    if (!Peer() && backend) {
        // Made near its place, so that the window starts on its owner's monitor,
        // then placed again at its real size.
        if (centred) CentreOn(*owner);
        backend->CreatePeers(*this);
    }
    if (centred) CentreOn(*owner);
    Show();
    if (owner) owner->SetEnabled(false);

    // The driver acts on a form that is already visible, with its owner disabled. If it leaves a
    // result other than mrNone, the modal loop isn't entered.
    if (const TModalDriver& driver = Application->ModalDriver()) {
        const TModalDriver running = driver;  // the driver may install another
        running(*this);
    }
    if (modalResult_ == mrNone) {
        if (backend) {
            backend->RunModalLoop(*Application, *this);
            if (modalResult_ == mrNone) modalResult_ = mrCancel;  // the application ended
        } else {
            // With no loop to wait in, an undecided form counts as cancelled, so the caller
            // doesn't get mrNone back.
            modalResult_ = mrCancel;
        }
    }
    return modalResult_;
}

TButton* TForm::DefaultButton() const
{
    for (TControl* c : controls_) {
        if (auto* button = dynamic_cast<TButton*>(c); button && button->Default()) return button;
    }
    return nullptr;
}

TButton* TForm::CancelButton() const
{
    for (TControl* c : controls_) {
        if (auto* button = dynamic_cast<TButton*>(c); button && button->Cancel()) return button;
    }
    return nullptr;
}

// Returns true when the key was used up by clicking a button. Enter goes to the active control if
// that is a button, else to the default button, but a form without a default button leaves Enter
// alone altogether.
bool TForm::DialogKey(std::uint16_t key)
{
    TButton* target = nullptr;
    if (key == Win::VkReturn) {
        TButton* preferred = DefaultButton();
        if (!preferred) return false;
        auto* focused = dynamic_cast<TButton*>(activeControl_);
        target = focused ? focused : preferred;
    } else if (key == Win::VkEscape) {
        target = CancelButton();
    }
    // Any other key arrives here with no target. A disabled or hidden target isn't replaced by
    // another button; the key is simply not taken.
    if (!target || !target->Enabled() || !target->Visible()) return false;
    target->Click();
    return true;
}

void TForm::DestroyPeers() noexcept
{
    // Children first: their windows belong to the form's window.
    for (TControl* c : controls_) c->DetachPeer();
    DetachPeer();
}

// ------------------------------------------------------------------- TApplication

TApplication::TApplication() = default;

TApplication::~TApplication()
{
    DestroyForms();
}

const SystemServices& TApplication::System() const
{
    if (!services_) throw Exception(u"The application was given no system services");
    return *services_;
}

void TApplication::Initialize()
{
    terminated_ = false;
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form)
{
    // Taken before the move, which leaves `form` null.
    TForm* raw = form.get();
    forms_.push_back(std::move(form));
    if (!mainForm_) mainForm_ = raw;
    // Runs last, so the handler finds the form owned and the main form set.
    if (raw->OnCreate) HandleEvent([raw] { raw->OnCreate(raw); });
}

void TApplication::Run()
{
    if (!mainForm_ || terminated_) return;
    mainForm_->Show();
    if (FormsBackend* backend = CurrentFormsBackend()) {
        // Tested again because the application may have been terminated while the form was being
        // shown.
        if (!terminated_) backend->RunMessageLoop(*this);
    }
}

void TApplication::Terminate()
{
    terminated_ = true;
    if (FormsBackend* backend = CurrentFormsBackend()) backend->QuitMessageLoop();
}

int TApplication::MessageDialog(StringView text, StringView caption, int flags)
{
    // No hint covers the box, and none opens while it is up.
    CancelHint();
    // A count rather than a flag, so that with nested boxes hints stay off until the outermost has
    // closed.
    ++hintSuspended_;
    const auto resume = OnScopeExit([this] { --hintSuspended_; });
    TForm* ownerForm = ModalForm() ? ModalForm() : mainForm_;
    void* owner = ownerForm ? ownerForm->Handle() : nullptr;
    return System().messageBox->Show(owner, text, caption, static_cast<std::uint32_t>(flags));
}

void TApplication::ShowException(const std::exception& e)
{
    String message;
    if (const auto* ex = dynamic_cast<const Exception*>(&e)) {
        message = ex->Message();
    } else {
        message = Utf8ToString(e.what());
    }
    // "Disk full" is shown as "Disk full."; a message that already ends in a full stop, or is
    // empty, stays as it is.
    if (!message.empty() && message.back() != u'.') message += u'.';
    MessageDialog(message, Title, static_cast<int>(Win::MbOk | Win::MbIconError));
}

void TApplication::DestroyForms() noexcept
{
    // The hint's control may belong to a form about to go, so the pointer to it is dropped first.
    HideHint();
    // Secondary forms first, the main form last.
    while (!forms_.empty()) forms_.pop_back();
    mainForm_ = nullptr;
}

// The previous driver is saved by the initialiser before the body replaces it, so scopes can nest
// as long as they end in reverse order.
ScopedModalDriver::ScopedModalDriver(TModalDriver driver) : previous_(Application->ModalDriver())
{
    Application->SetModalDriver(std::move(driver));
}

ScopedModalDriver::~ScopedModalDriver()
{
    Application->SetModalDriver(std::move(previous_));
}

// ------------------------------------------------------------------------ hints

std::int64_t TApplication::HintNow()
{
    if (hintClock_) return hintClock_->NowMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TApplication::ScheduleHint(std::int64_t dueMs)
{
    hintDue_ = dueMs;
    if (FormsBackend* backend = CurrentFormsBackend()) {
        const std::int64_t delay = std::max<std::int64_t>(dueMs - HintNow(), 0);
        // The delay is held between 0, for a time already past, and the largest int, so the cast
        // can't overflow.
        backend->ScheduleHintTimer(static_cast<int>(std::min<std::int64_t>(delay, 0x7FFFFFFF)));
    }
}

void TApplication::HintMouseMove(TControl& control, TPoint screen)
{
    // Moving within the same control doesn't restart the pause; it only updates where a pending
    // hint will open. A spent hint stays spent until the pointer goes elsewhere.
    if (&control == hintControl_) {
        if (hintState_ == HintState::Pending) hintPointer_ = screen;
        return;
    }
    HideHint();
    const bool hinted = control.ShowHint() && !control.Hint().empty() && control.Enabled() && control.Visible();
    if (!hinted || hintSuspended_ > 0) return;
    hintControl_ = &control;
    hintPointer_ = screen;
    hintState_ = HintState::Pending;
    ScheduleHint(HintNow() + HintPause);
}

void TApplication::HintMouseLeave(TControl& control)
{
    // A leave from a control other than the hint's own is ignored, so it can't close a newer hint.
    if (&control == hintControl_) HideHint();
}

void TApplication::HideHint()
{
    HideHintWindow();
    hintControl_ = nullptr;
    hintState_ = HintState::Idle;
    if (FormsBackend* backend = CurrentFormsBackend()) backend->ScheduleHintTimer(-1);
}

void TApplication::CancelHint()
{
    HideHintWindow();
    // Unlike HideHint, this keeps hintControl_, which stops the next move over the same control
    // from scheduling the hint again.
    if (hintState_ != HintState::Idle) hintState_ = HintState::Spent;
    if (FormsBackend* backend = CurrentFormsBackend()) backend->ScheduleHintTimer(-1);
}

void TApplication::HintTimerDue()
{
    const std::int64_t now = HintNow();
    if (hintState_ != HintState::Pending && hintState_ != HintState::Showing) return;
    // A timer that fires early is set again for the remaining time.
    if (now < hintDue_) {
        ScheduleHint(hintDue_);
        return;
    }
    if (hintState_ == HintState::Showing) {
        CancelHint();
        return;
    }
    if (hintSuspended_ > 0) return;
    ShowHintWindow();
}

void TApplication::ShowHintWindow()
{
    // Relies on the state being Pending, which is set only together with hintControl_.
    TControl& control = *hintControl_;
    const String hint = control.Hint();
    auto window = HintWindowClass.Create ? HintWindowClass.Create() : std::make_unique<THintWindow>();
    // The hint opens over its control, at the scale of the control's window.
    window->Canvas().SetPixelsPerInch(control.CurrentPPI());
    const int screenWidth = System().screen->GetSystemMetrics(Win::SmCxScreen);
    const TRect wanted = window->CalcHintRect(screenWidth, hint, nullptr);
    if (wanted.Width() <= 0 || wanted.Height() <= 0) {
        // Nothing to show: as good as shown and gone.
        hintState_ = HintState::Spent;
        return;
    }
    hintWindow_ = std::move(window);
    hintState_ = HintState::Showing;
    hintWindow_->ActivateHint(PlaceHint(wanted), hint);
    // The same timer now measures how long the hint stays open; HintTimerDue tells the two uses
    // apart by the state.
    ScheduleHint(HintNow() + HintHidePause);
}

void TApplication::HideHintWindow() noexcept
{
    // The window goes with its native window; the next hint makes a new one of the
    // class in force then.
    if (hintWindow_) hintWindow_->ReleaseHandle();
    hintWindow_.reset();
}

// With a cursor 32 high the arrow counts as 32 * 2 / 3 = 21. On an 800 x 600 screen, a 100 x 20
// hint at offset 0 for the pointer at (790, 590) would start at 611, so it goes above, to 570, and
// left is pulled in to 700.
TRect TApplication::PlaceHint(TRect rect) const
{
    ScreenService& screen = *System().screen;
    const int width = rect.Width(), height = rect.Height();
    // Below the pointer's arrow (about two thirds of the cursor's cell), then
    // shifted by where the hint window put its rectangle.
    const int arrow = screen.GetSystemMetrics(Win::SmCyCursor) * 2 / 3;
    int left = hintPointer_.X + rect.Left;
    int top = hintPointer_.Y + arrow + rect.Top;
    const int screenWidth = screen.GetSystemMetrics(Win::SmCxScreen);
    const int screenHeight = screen.GetSystemMetrics(Win::SmCyScreen);
    // Kept on the screen: above the pointer when there is no room below it, and
    // moved in from the right and the left edge.
    if (top + height > screenHeight) top = hintPointer_.Y - height + rect.Top;
    // The outer max wins: a hint wider than the screen starts at 0 and runs off the right edge.
    left = std::max(0, std::min(left, screenWidth - width));
    top = std::max(0, std::min(top, screenHeight - height));
    return TRect{left, top, left + width, top + height};
}
