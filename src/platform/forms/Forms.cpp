#include "platform/forms/Forms.h"

#include "platform/system/System.h"

namespace {
FormsBackend* g_backend = nullptr;
TApplication g_application;
}  // namespace

TApplication* Application = &g_application;

FormsBackend* CurrentFormsBackend() noexcept { return g_backend; }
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
    if (!Peer()) {
        if (FormsBackend* backend = CurrentFormsBackend()) backend->CreatePeers(*this);
    }
    closed_ = false;
    SetVisible(true);
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery) Application->HandleEvent([&] { OnCloseQuery(this, canClose); });
    return canClose;
}

bool TForm::Close()
{
    if (!CloseQuery()) return false;
    closed_ = true;
    SetVisible(false);
    if (Application->MainForm() == this) Application->Terminate();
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

void TApplication::Initialize()
{
    terminated_ = false;
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form)
{
    TForm* raw = form.get();
    forms_.push_back(std::move(form));
    if (!mainForm_) mainForm_ = raw;
    if (raw->OnCreate) HandleEvent([raw] { raw->OnCreate(raw); });
}

void TApplication::Run()
{
    if (!mainForm_ || terminated_) return;
    mainForm_->Show();
    if (FormsBackend* backend = CurrentFormsBackend()) {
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
    void* owner = mainForm_ ? mainForm_->Handle() : nullptr;
    return Services().messageBox->Show(owner, text, caption, static_cast<std::uint32_t>(flags));
}

void TApplication::ShowException(const std::exception& e)
{
    String message;
    if (const auto* ex = dynamic_cast<const Exception*>(&e)) {
        message = ex->Message();
    } else {
        message = Utf8ToString(e.what());
    }
    if (!message.empty() && message.back() != u'.') message += u'.';
    MessageDialog(message, Title, static_cast<int>(Win::MbOk | Win::MbIconError));
}

void TApplication::DestroyForms() noexcept
{
    // Secondary forms first, the main form last.
    while (!forms_.empty()) forms_.pop_back();
    mainForm_ = nullptr;
}
