#pragma once
// The modal window "Szukaj": a search across every menu. The window reads the
// registry once, when it opens, into an index (menu/MenuSearch.h); every change of
// its edit line searches the index and lists one line per node found.
#include <optional>

#include "platform/forms/Forms.h"
#include "menu/MenuSearch.h"

// A node the user chose among the results: its view (with the view's parameter)
// and its node path.
struct SearchHit {
    std::int32_t view = 0;
    String parameter;
    String path;
    bool operator==(const SearchHit&) const = default;
};

class TSearchForm : public TForm {
public:
    TSearchForm(TObject* owner, MenuSearchIndex index);

    // ---- controls, in layout order (owned by the form; app/layout/SearchLayout.cpp)
    TEdit* Edit1 = nullptr;       // what to look for
    TListBox* ListBox1 = nullptr;  // the results
    TButton* Button1 = nullptr;   // "Pokaż", the default button
    TButton* Button2 = nullptr;   // "Zamknij", the cancel button

    // The line of the list when nothing is found.
    static constexpr StringView NothingFound = u"Nic nie znaleziono.";

    const MenuSearchIndex& Index() const noexcept { return index_; }
    // The rows of the index the list shows, line by line; empty when nothing is found.
    const std::vector<std::size_t>& Results() const noexcept { return results_; }
    // The node "Pokaż" accepted; nothing before.
    const std::optional<SearchHit>& Chosen() const noexcept { return chosen_; }

    // Every change of Edit1's text: the search, its results listed, the first selected.
    void Edit1Change(TObject* sender);
    // "Pokaż" (also Enter, or a double click on a result): the selected result ends
    // the window with mrOk; without one the window stays.
    void Button1Click(TObject* sender);

private:
    void CreateLayout();

    MenuSearchIndex index_;
    std::vector<std::size_t> results_;
    std::optional<SearchHit> chosen_;
};

// Opens the search window over the main window, the index read from the registry
// as it is now, and waits until it is closed: the node chosen, or nothing when the
// user closed it ("Zamknij", Esc or the close button).
std::optional<SearchHit> AskSearch(RegistryStore& store, const ClassesRoots& classes, ResourceTextService& texts,
                                   ProgramSearchService& programs, PackageService& packages);
