#include "platform/system/System.h"

SystemServices& Services() noexcept
{
    static SystemServices services = PlatformServices();
    return services;
}

ScopedServices::ScopedServices(const SystemServices& replacement) : previous_(Services())
{
    SystemServices& s = Services();
    if (replacement.mutex) s.mutex = replacement.mutex;
    if (replacement.beep) s.beep = replacement.beep;
    if (replacement.shell) s.shell = replacement.shell;
    if (replacement.messageBox) s.messageBox = replacement.messageBox;
    if (replacement.screen) s.screen = replacement.screen;
    if (replacement.commandLine) s.commandLine = replacement.commandLine;
    if (replacement.knownFolders) s.knownFolders = replacement.knownFolders;
    if (replacement.files) s.files = replacement.files;
    if (replacement.clock) s.clock = replacement.clock;
    if (replacement.programs) s.programs = replacement.programs;
    if (replacement.version) s.version = replacement.version;
    if (replacement.shellOwner) s.shellOwner = replacement.shellOwner;
    if (replacement.shellRestart) s.shellRestart = replacement.shellRestart;
    if (replacement.resourceTexts) s.resourceTexts = replacement.resourceTexts;
    if (replacement.ansiCodePage) s.ansiCodePage = replacement.ansiCodePage;
    if (replacement.fileDialogs) s.fileDialogs = replacement.fileDialogs;
    if (replacement.packages) s.packages = replacement.packages;
}

ScopedServices::~ScopedServices()
{
    Services() = previous_;
}

bool IsWindows11OrLater(const SystemVersion& version) noexcept
{
    // The minor version plays no part: 10.0.22000 passes, 10.0.19045 does not.
    return version.majorVersion > 10 || (version.majorVersion == 10 && version.buildNumber >= Windows11FirstBuild);
}

String ParamStr1(CommandLineService& commandLine)
{
    std::vector<String> args = commandLine.Arguments();
    return args.empty() ? String() : args.front();
}

String ExpandPercentNames(StringView text, const std::function<std::optional<String>(StringView)>& lookup)
{
    String out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find(u'%', at);
        const std::size_t close = open == StringView::npos ? StringView::npos : text.find(u'%', open + 1);
        if (close == StringView::npos) {
            out.append(text.substr(at));
            break;
        }
        out.append(text.substr(at, open - at));
        const std::optional<String> value = lookup(text.substr(open + 1, close - open - 1));
        if (value) {
            // The value goes in as it is: a "%" inside it is not expanded again.
            out.append(*value);
        } else {
            out.append(text.substr(open, close - open + 1));
        }
        // A closing "%" does not open the next name: with A unknown, "%A%B%" stays whole even if B
        // is known.
        at = close + 1;
    }
    return out;
}
