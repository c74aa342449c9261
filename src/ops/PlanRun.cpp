// How the window runs an edit's plan: what the controls hold and the services are
// handed to the plan, its questions are asked, and its end is shown or its writes
// run through the journal.
#include "app/Form5.h"
#include "ops/EditPlan.h"
#include "ops/MessageBoxes.h"

PlanControls TForm5::PlanControlsNow() const
{
    return {EntryControlsNow(), ShownView, Edit3->Text(), CheckBox12->Checked()};
}

PlanServices TForm5::PlanServicesNow()
{
    return {Store, Classes, Blocked, *System.knownFolders, *System.programs, System.packages, System.resourceTexts};
}

bool TForm5::AskPlan(const EditPlan& plan)
{
    for (const PlanQuestion& question : plan.questions) {
        if (ConfirmYesNo(question.question)) continue;
        if (question.onNo) ShowMessageBox(*question.onNo);
        return false;
    }
    return true;
}

std::optional<ChangeResult> TForm5::EndPlan(const EditPlan& plan)
{
    switch (plan.end) {
    case EditPlan::End::Nothing: return std::nullopt;
    case EditPlan::End::Box:
        ShowMessageBox(plan.box);
        if (plan.reload) ReloadTree(CurrentView);
        return std::nullopt;
    case EditPlan::End::Reload:
        ReloadTree(CurrentView);  // nothing to write, so nothing to back up
        return std::nullopt;
    case EditPlan::End::Write: break;
    }
    return Changes.Run(plan.record, plan.backup,
                       [&plan](RegistryStore& store) { return ApplyPlanWrites(store, plan.writes); });
}
