#pragma once
// The examination of a command line before Modify writes it: the faults that keep
// Explorer from running it (a program it cannot find, an unquoted path with a space,
// a placeholder the menu does not fill, one that splits a name with spaces, or a
// drive's root that takes the closing quote after it for a quote of its own).
#include <optional>
#include <vector>

#include "platform/String.h"
#include "menu/Views.h"
#include "ops/MessageBoxes.h"

class KnownFolderService;
class ProgramSearchService;

// The problems of `text` as Explorer runs it in a menu of the kind `menu`, one line
// each, in a fixed order: the program cannot be found, its unquoted path holds a
// space, a background menu uses "%1" or "%L", a placeholder of a menu of files and
// folders stands outside quotes, a placeholder of the drive menu stands right before
// a closing quote (no placeholder is examined when the kind is not known). A line
// whose first item, bare or in quotes, is "%1", "%L" or "%V" runs the file itself: no
// program is looked for, and only the placeholder lines apply.
// `expands`: the value is (or stays) REG_EXPAND_SZ, so environment variables are
// expanded first. An empty line, or one of blanks only, has no problems.
std::vector<String> ExamineCommandLine(StringView text, bool expands, std::optional<MenuKind> menu,
                                       KnownFolderService& folders, ProgramSearchService& programs);

// The question shown for the problems `lines`.
String CommandLineQuestion(const std::vector<String>& lines);

// The question "Sprawdź polecenie" for `text` examined with the system's answers;
// nothing when it has no problems.
std::optional<BoxText> CommandLineCheckQuestion(StringView text, bool expands, std::optional<MenuKind> menu,
                                                KnownFolderService& folders, ProgramSearchService& programs);
// Examines `text` with the system's answers and, when it has problems, asks whether
// to write it anyway. True when the line may be written: no problem, or the answer
// Yes.
bool ConfirmCommandLine(StringView text, bool expands, std::optional<MenuKind> menu, KnownFolderService& folders,
                        ProgramSearchService& programs);
