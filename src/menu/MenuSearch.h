#pragma once
// The search across every menu: an index of every node of every view, read from the
// registry once, and the searches run on it. The index holds, for each node, where
// it is (its view, the view's parameter, its node path), the line a result shows and
// the texts a search looks in, folded as the registry folds names, so that a search
// finds what the registry would call the same name ("ŁÓDŹ" finds "łódź").
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/String.h"
#include "platform/registry/RegistryStore.h"
#include "platform/system/System.h"
#include "menu/MenuNode.h"

class LoadReads;
struct View;

// One node of the index.
struct SearchRow {
    std::int32_t view = 0;  // its view (Views.h)
    String parameter;       // the view's parameter: a file type's view's type
    String path;            // its node path
    String line;            // the result's line: the menu's title, the node path and what the node shows
    // What a search looks in, each folded (FoldRegistryCase) and followed by a null:
    // the key's name; an entry's text as the menu shows it ("W menu:"), a command
    // node's command line, a shell extension handler's display name and DLL, or a
    // packaged command's package name and CLSID.
    String searched;
};

class MenuSearchIndex {
public:
    // Reads every node but the parts of entries (NodeKind::Part) of the views 1 to 8 and of the view of each file type that has
    // a "shell" or "shellex" key below SystemFileAssociations, in both classes of
    // `classes` (the types of both merged, in the registry's order of names), each
    // view's nodes in the tree's order. Indirect texts are read through `texts`, each
    // distinct one once. A key that an extension's whole menu begins with and no menu
    // of one key shows (a program type, "txtfile", by the user's choice or the
    // extension's default value; without one, the extension's own key and "Unknown")
    // is read as part of the whole menu of the first such extension, in the registry's
    // order; other program types are not read. Each node's key is opened once, by its
    // view's loader, which notes what the index finds the node by.
    // A shell extension handler is found by its display name and its DLL too (the DLL's
    // path expanded with `programs`); an entry by the text the menu shows, a canonical
    // verb's text of the system included. With `packages`, the packaged apps'
    // commands are read too (the packages walked and each one's manifest read once for
    // the whole index), and found by their package's name and their CLSID besides their
    // name.
    static MenuSearchIndex Build(RegistryStore& store, const ClassesRoots& classes, ResourceTextService& texts,
                                 ProgramSearchService& programs, PackageService* packages = nullptr);

    const std::vector<SearchRow>& Rows() const noexcept { return rows_; }
    // The rows whose texts hold `query` (letters compared as the registry compares
    // names), in index order; none for an empty query.
    std::vector<std::size_t> Find(StringView query) const;

    // Adds the nodes of the view of row `view` (Build's, or one made elsewhere), as the
    // tree loads them; with `packages`, its packaged apps' commands too.
    void AddView(RegistryStore& store, const ClassesRoots& classes, const View& view, StringView parameter,
                 ResourceTextService& texts, ProgramSearchService& programs, PackageService* packages = nullptr);

private:
    // The same, the load's reads shared with the index's other views.
    void AddView(RegistryStore& store, const ClassesRoots& classes, const View& view, StringView parameter,
                 ResourceTextService& texts, ProgramSearchService& programs, PackageService* packages,
                 LoadReads& reads);

    std::vector<SearchRow> rows_;
};

// `text` folded as the registry folds names, code unit by code unit.
String FoldedForSearch(StringView text);
