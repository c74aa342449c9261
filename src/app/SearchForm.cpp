#include "app/SearchForm.h"

#include <utility>

TSearchForm::TSearchForm(TObject* /*owner*/, MenuSearchIndex index) : TForm(u"SearchForm"), index_(std::move(index))
{
    CreateLayout();
    SetActiveControl(Edit1);
}

void TSearchForm::Edit1Change(TObject* /*sender*/)
{
    results_ = index_.Find(Edit1->Text());
    std::vector<String> lines;
    lines.reserve(results_.size());
    for (const std::size_t row : results_) lines.push_back(index_.Rows()[row].line);
    // An empty line looks for nothing; a search that finds nothing says so.
    if (lines.empty() && !Edit1->Text().empty()) lines.emplace_back(NothingFound);
    ListBox1->SetItems(std::move(lines));
    if (!results_.empty()) ListBox1->SetItemIndex(0);
}

void TSearchForm::Button1Click(TObject* /*sender*/)
{
    const int selected = ListBox1->ItemIndex();
    // The NothingFound line can be selected while results_ is empty; the size test keeps it from
    // being accepted.
    if (selected < 0 || static_cast<std::size_t>(selected) >= results_.size()) return;
    const SearchRow& row = index_.Rows()[results_[static_cast<std::size_t>(selected)]];
    chosen_ = SearchHit{row.view, row.parameter, row.path};
    SetModalResult(mrOk);
}

std::optional<SearchHit> AskSearch(RegistryStore& store, const ClassesRoots& classes, ResourceTextService& texts,
                                   ProgramSearchService& programs, PackageService& packages)
{
    MenuSearchIndex index = [&] {
        // Reading every menu takes a while: the wait pointer shows until it is done.
        const ScopedCursor waiting(crHourGlass);
        return MenuSearchIndex::Build(store, classes, texts, programs, &packages);
    }();
    TSearchForm form(nullptr, std::move(index));
    if (form.ShowModal() != mrOk) return std::nullopt;
    return form.Chosen();
}
