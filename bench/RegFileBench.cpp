// The .reg file reader on a file shaped like an export of a menu: entries with a
// text, an icon (hex(2):, folded over lines as the editor folds it) and flags, each
// with a command subkey holding a command line.
#include "RegFileBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchPlatform.h"
#include "ops/RegImport.h"
#include "platform/registry/MemoryStore.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/RegFileReader.h"
#include "platform/system/System.h"

namespace {

template <class Fn>
double Fastest(int runs, Fn&& fn)
{
    double best = 1e30;
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        fn();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// The text of a file holding one menu's shell key and `entries` entries below it,
// each with its command key.
String MenuExport(int entries)
{
    KeySnapshot shell{u"shell", {}, {}};
    for (int i = 0; i < entries; ++i) {
        const String name = u"Entry " + Utf8ToString(std::to_string(i));
        KeySnapshot entry{name,
                          {{u"", RegValue::String(RegType::Sz, u"Otwórz w " + name)},
                           {u"Icon", RegValue::String(RegType::ExpandSz, u"%SystemRoot%\\system32\\shell32.dll,3")},
                           {u"CommandFlags", RegValue::Dword(0x20)}},
                          {}};
        entry.subkeys.push_back(
            {u"command", {{u"", RegValue::String(RegType::Sz, u"\"C:\\Program Files\\Tool\\tool.exe\" \"%1\"")}}, {}});
        shell.subkeys.push_back(std::move(entry));
    }
    std::vector<KeyAtPath> keys(1);
    keys[0].key = {Hive::CurrentUser, u"Software\\Classes\\*\\shell"};
    keys[0].state = std::move(shell);
    return RegFileText(keys);
}

}  // namespace

void RunRegFileBench(int wanted, int runs)
{
    const int entries = wanted / 2;
    const int keys = 1 + 2 * entries;
    const String text = MenuExport(entries);
    const std::vector<std::uint8_t> utf16 = RegFileBytes(text);
    // The same file as REGEDIT4: its text is ASCII, so the bytes of ANSI are its units.
    std::vector<std::uint8_t> ansi;
    const String regedit4 = u"REGEDIT4" + text.substr(text.find(u'\r'));
    for (const char16_t unit : regedit4) ansi.push_back(static_cast<std::uint8_t>(unit));

    AnsiCodePageService& codePage = *Services().ansiCodePage;
    RegFileDocument document;
    bool read = true;
    const double version5 = Fastest(runs, [&] { read = !ReadRegFile(utf16, codePage, document) && read; });
    const std::size_t operations = document.operations.size();
    const double regedit4Time = Fastest(runs, [&] { read = !ReadRegFile(ansi, codePage, document) && read; });
    const double apply = Fastest(runs, [&] {
        MemoryStore store;
        read = ApplyRegFile(store, document) == RegStatus::Ok && read;
    });
    // Checked against the places and previewed as the window shows it, in this
    // target's registry (the real one under Wine), where none of its keys exists yet.
    read = !ReadRegFile(utf16, codePage, document) && read;
    const std::unique_ptr<RegistryStore> store = MakeBenchStore();
    const ClassesRoots classes;
    const BlockedLists blocked;
    ImportCheck check;
    const double checkTime = Fastest(runs, [&] { check = CheckImportPlaces(*store, classes, blocked, document); });
    std::vector<String> lines;
    const double previewTime = Fastest(runs, [&] {
        lines = ImportPreviewLines(*store, check, {*Services().knownFolders, *Services().programs});
    });
    read = read && check.Allowed() && !lines.empty();
    if (!read) std::printf("warning: the file did not read, apply or pass the check\n");
    std::printf(".reg file of %d keys (%zu operations, %.2f MB in UTF-16), fastest of %d runs:\n", keys, operations,
                utf16.size() / 1e6, runs);
    std::printf("  read, version 5.00 in UTF-16: %8.2f ms, %6.3f us/key\n", version5 * 1e3, version5 / keys * 1e6);
    std::printf("  read, REGEDIT4 in ANSI:       %8.2f ms, %6.3f us/key\n", regedit4Time * 1e3,
                regedit4Time / keys * 1e6);
    std::printf("  applied to a store in memory: %8.2f ms, %6.3f us/key\n", apply * 1e3, apply / keys * 1e6);
    std::printf("  places checked in the registry: %6.2f ms, %6.3f us/key\n", checkTime * 1e3, checkTime / keys * 1e6);
    std::printf("  previewed, %zu lines:        %8.2f ms, %6.3f us/key\n", lines.size(), previewTime * 1e3,
                previewTime / keys * 1e6);
    std::printf("  read, checked and previewed:  %8.2f ms (goal: under 1000 ms)\n",
                (version5 + checkTime + previewTime) * 1e3);
}
