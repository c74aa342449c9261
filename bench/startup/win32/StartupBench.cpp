// The start-up benchmark: starts kontekstor.exe and a comparison program built in
// the same run, one after the other in turns, and times each from its launch until
// its main window (a top-level window of the process with the expected title) is
// visible, looking every millisecond. Each process is ended before the next one
// starts: the program runs one instance at a time.
//
//   a) against a bare window with a tree-view child (kontekstor_startup_bare.exe);
//   b) against a bare program that builds the program's own window, control by
//      control, with plain Win32 calls (kontekstor_startup_same.exe).
//
// It prints the medians and the median of the rounds' own ratios, and so for the
// second comparison program against the first; then the first "Pokaż": the click
// sent the moment the window shows and once the program waits for input, timed
// until the program has handled it. Figures only: it never fails
// on time. It refuses to run outside a throwaway Wine prefix
// (KX_THROWAWAY_REGISTRY=1), because the program reads that prefix's registry.
#include <windows.h>

#include <timeapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/Handles.h"

namespace {

struct Program {
    const wchar_t* file;   // in the launcher's own folder
    const wchar_t* title;  // of its main window
    const char* label;
};

constexpr Program kKontekstor{L"kontekstor.exe", L"Kontekstor", "kontekstor.exe"};
constexpr Program kBare{L"kontekstor_startup_bare.exe", L"Drzewo", "a bare window with a tree view"};
constexpr Program kSame{L"kontekstor_startup_same.exe", L"Kontekstor", "the same window by plain calls"};

// How long a program may take to show its window before the run is given up.
constexpr double kGiveUpMs = 30000;
// A pause between one process's end and the next one's start, so that what the
// system does after a process ends is not charged to the next.
constexpr DWORD kPauseMs = 100;

double NowMs()
{
    static const double perMs = [] {
        LARGE_INTEGER frequency;
        ::QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / perMs;
}

std::wstring OwnFolder()
{
    std::wstring path(32768, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

std::wstring WindowText(HWND window)
{
    wchar_t text[256] = {};
    const int length = ::GetWindowTextW(window, text, 256);
    return std::wstring(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

// The top-level window of process `process` titled `title`; null while it has none.
HWND FindMainWindow(DWORD process, const wchar_t* title)
{
    HWND window = nullptr;
    while ((window = ::FindWindowExW(nullptr, window, nullptr, title)) != nullptr) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == process) return window;
    }
    return nullptr;
}

// One start of a program, its process running until the object goes.
class Launch {
public:
    explicit Launch(const Program& program) : program_(program)
    {
        std::wstring commandLine = L"\"" + OwnFolder() + program.file + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION started{};
        start_ = NowMs();
        if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &started)) {
            std::fprintf(stderr, "startup: could not start %ls (error %lu)\n", program.file, ::GetLastError());
            std::exit(1);
        }
        process_.Reset(started.hProcess);
        ::CloseHandle(started.hThread);
        id_ = started.dwProcessId;
    }

    ~Launch()
    {
        ::TerminateProcess(process_.Get(), 0);
        ::WaitForSingleObject(process_.Get(), 10000);
        ::Sleep(kPauseMs);
    }

    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    // Milliseconds from the launch until the main window is visible, looking every
    // millisecond; also when it first existed. Gives up (nullopt) when the process
    // ends or takes too long.
    std::optional<double> WaitVisible()
    {
        for (;;) {
            const double now = NowMs();
            if (!window_) window_ = FindMainWindow(id_, program_.title);
            if (window_) {
                if (exists_ < 0) exists_ = now - start_;
                if (::IsWindowVisible(window_)) return now - start_;
            }
            if (now - start_ > kGiveUpMs || ::WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0) {
                std::fprintf(stderr, "startup: %ls showed no window \"%ls\"\n", program_.file, program_.title);
                return std::nullopt;
            }
            ::Sleep(1);
        }
    }

    double ExistedAfter() const { return exists_; }
    HWND Window() const { return window_; }
    HANDLE Process() const { return process_.Get(); }

private:
    const Program& program_;
    UniqueKernelObject process_;
    DWORD id_ = 0;
    double start_ = 0;
    double exists_ = -1;
    HWND window_ = nullptr;
};

double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Samples {
    std::vector<double> visible, exists;
};

// `first` against `second`, `rounds` times in turns (`first` first in even rounds),
// and prints what it measured.
void Compare(const Program& first, const Program& second, int rounds)
{
    Samples samples[2];
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        std::optional<double> times[2];
        for (int turn = 0; turn < 2; ++turn) {
            const int which = (turn + round) % 2;
            Launch launch(which == 0 ? first : second);
            const std::optional<double> visible = launch.WaitVisible();
            if (!visible) continue;
            samples[which].visible.push_back(*visible);
            samples[which].exists.push_back(launch.ExistedAfter());
            times[which] = visible;
        }
        if (times[0] && times[1]) ratios.push_back(*times[0] / *times[1]);
    }
    std::printf("%s against %s, %d rounds:\n", first.label, second.label, rounds);
    for (int which = 0; which < 2; ++which) {
        std::printf("  %-32ls visible after %7.1f ms (window made after %6.1f ms)\n",
                    (which == 0 ? first : second).file, Median(samples[which].visible),
                    Median(samples[which].exists));
    }
    std::printf("  median of the rounds' ratios: %.3f (%zu rounds)\n", Median(ratios), ratios.size());
    std::fflush(stdout);
}

// What a child window is made of, as the launcher compares two windows.
struct ChildShape {
    std::wstring className, text;
    RECT rect;  // in the parent's client area
    LONG_PTR style;

    bool operator==(const ChildShape& other) const
    {
        return className == other.className && text == other.text && ::EqualRect(&rect, &other.rect) &&
               style == other.style;
    }
};

// The children of `window` in their Z-order (which is the tab order).
std::vector<ChildShape> ChildrenOf(HWND window)
{
    std::vector<ChildShape> children;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ChildShape shape;
        wchar_t name[64] = {};
        ::GetClassNameW(child, name, 64);
        shape.className = name;
        shape.text = WindowText(child);
        ::GetWindowRect(child, &shape.rect);
        ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&shape.rect), 2);
        shape.style = ::GetWindowLongPtrW(child, GWL_STYLE);
        children.push_back(shape);
    }
    return children;
}

void PrintShape(const char* whose, const ChildShape& shape)
{
    std::printf("    %s: %ls \"%ls\" at %ld,%ld %ldx%ld, style %08llx\n", whose, shape.className.c_str(),
                shape.text.c_str(), shape.rect.left, shape.rect.top, shape.rect.right - shape.rect.left,
                shape.rect.bottom - shape.rect.top, static_cast<unsigned long long>(shape.style));
}

// Says whether the comparison program's window is the program's: its client size
// and every child, in order, alike.
void CompareWindows()
{
    std::vector<ChildShape> shapes[2];
    RECT clients[2] = {}, frames[2] = {};
    LONG_PTR styles[2] = {};
    const Program* programs[2] = {&kKontekstor, &kSame};
    for (int i = 0; i < 2; ++i) {
        Launch launch(*programs[i]);
        if (!launch.WaitVisible()) return;
        shapes[i] = ChildrenOf(launch.Window());
        ::GetClientRect(launch.Window(), &clients[i]);
        ::GetWindowRect(launch.Window(), &frames[i]);
        styles[i] = ::GetWindowLongPtrW(launch.Window(), GWL_STYLE);
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < std::max(shapes[0].size(), shapes[1].size()); ++i) {
        const bool both = i < shapes[0].size() && i < shapes[1].size();
        if (both && shapes[0][i] == shapes[1][i]) continue;
        if (++differing == 1) std::printf("the windows differ:\n");
        std::printf("  child %zu:\n", i + 1);
        if (i < shapes[0].size()) PrintShape("kontekstor.exe", shapes[0][i]);
        if (i < shapes[1].size()) PrintShape("the same window", shapes[1][i]);
    }
    if (!::EqualRect(&clients[0], &clients[1])) {
        ++differing;
        std::printf("the client areas differ: %ldx%ld and %ldx%ld\n", clients[0].right, clients[0].bottom,
                    clients[1].right, clients[1].bottom);
    }
    if (!::EqualRect(&frames[0], &frames[1]) || styles[0] != styles[1]) {
        ++differing;
        std::printf("the windows' frames differ: at %ld,%ld %ldx%ld, style %08llx, and at %ld,%ld %ldx%ld, style %08llx\n",
                    frames[0].left, frames[0].top, frames[0].right - frames[0].left, frames[0].bottom - frames[0].top,
                    static_cast<unsigned long long>(styles[0]), frames[1].left, frames[1].top,
                    frames[1].right - frames[1].left, frames[1].bottom - frames[1].top,
                    static_cast<unsigned long long>(styles[1]));
    }
    if (differing == 0) {
        std::printf("the same window: a %ldx%ld client area and %zu controls alike\n", clients[0].right,
                    clients[0].bottom, shapes[0].size());
    }
    std::fflush(stdout);
}

// The window's "Pokaż" button.
HWND ShowButton(HWND form)
{
    HWND child = nullptr;
    while ((child = ::FindWindowExW(form, child, L"Button", nullptr)) != nullptr) {
        wchar_t text[16] = {};
        ::GetWindowTextW(child, text, 16);
        if (::lstrcmpW(text, L"Poka\u017c") == 0) return child;
    }
    return nullptr;
}

// Clicks "Pokaż" as the button reports a click to its window, and returns how long
// the program took to handle it (the tree loaded and drawn into), or nullopt.
std::optional<double> ClickShow(HWND form)
{
    HWND button = ShowButton(form);
    if (!button) {
        std::fprintf(stderr, "startup: the window has no button \"Poka\u017c\"\n");
        return std::nullopt;
    }
    const double start = NowMs();
    DWORD_PTR result = 0;
    const WPARAM command = MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(button)), BN_CLICKED);
    if (!::SendMessageTimeoutW(form, WM_COMMAND, command, reinterpret_cast<LPARAM>(button), SMTO_NORMAL, 30000,
                               &result)) {
        return std::nullopt;
    }
    return NowMs() - start;
}

// The first "Pokaż" of a run, sent the moment the window shows and, in other runs,
// once the program is idle waiting for input.
void FirstShow(int rounds)
{
    std::vector<double> atOnce, atOnceFromLaunch, whenIdle;
    for (int round = 0; round < rounds; ++round) {
        for (const bool idle : {false, true}) {
            Launch launch(kKontekstor);
            const std::optional<double> visible = launch.WaitVisible();
            if (!visible) continue;
            if (idle) ::WaitForInputIdle(launch.Process(), 10000);
            const std::optional<double> click = ClickShow(launch.Window());
            if (!click) continue;
            if (idle) {
                whenIdle.push_back(*click);
            } else {
                atOnce.push_back(*click);
                atOnceFromLaunch.push_back(*visible + *click);
            }
        }
    }
    std::printf("the first \"Poka\u017c\" of a run, %d rounds:\n", rounds);
    std::printf("  sent as the window shows: handled in %6.1f ms (%6.1f ms after the launch)\n", Median(atOnce),
                Median(atOnceFromLaunch));
    std::printf("  sent once the program is idle: handled in %6.1f ms\n", Median(whenIdle));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    const char* throwaway = std::getenv("KX_THROWAWAY_REGISTRY");
    if (!throwaway || std::string(throwaway) != "1") {
        std::fprintf(stderr,
                     "startup: refusing to run outside a throwaway Wine prefix (KX_THROWAWAY_REGISTRY=1, as "
                     "cmake/wine-run.sh sets it)\n");
        return 2;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;
    // The polls sleep one millisecond, not a scheduler tick.
    ::timeBeginPeriod(1);
    // One start of each, not counted: the files are read from disk once.
    for (const Program* program : {&kKontekstor, &kBare, &kSame}) {
        Launch warm(*program);
        (void)warm.WaitVisible();
    }
    CompareWindows();
    Compare(kKontekstor, kBare, rounds);
    Compare(kKontekstor, kSame, rounds);
    // The floor of the second comparison against that of the first.
    Compare(kSame, kBare, rounds);
    FirstShow(rounds);
    ::timeEndPeriod(1);
    return 0;
}
