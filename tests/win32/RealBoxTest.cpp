// The program's own boxes shown by the system and answered through the real dialog.
#include "platform/system/System.h"  // before <windows.h>, whose macros it avoids

#include <gtest/gtest.h>

#include "app/Form5.h"
#include "ops/HelpText.h"
#include "platform/registry/MemoryStore.h"
#include "win32/support/BoxAnswerer.h"

namespace {

class RealBoxTest : public ::testing::Test {
protected:
    MemoryStore store;
    ScopedRegistryStore storeScope{store};
};

TEST_F(RealBoxTest, HelpTextShowsInTheSystemsBox)
{
    TForm5 form(nullptr);
    BoxAnswerer answerer({Win::IdOk});
    form.InfooDodajmenu1->Click();
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].caption, u"Podstawowe informacje o programie ....");
    EXPECT_EQ(answerer.Boxes()[0].text, HelpText);
    EXPECT_EQ(answerer.Boxes()[0].button, Win::IdOk);
}

TEST_F(RealBoxTest, CloseConfirmationKeepsTheWindowOnNoAndEndsOnYes)
{
    Application->Initialize();
    TForm5* form = nullptr;
    Application->CreateForm(form);
    {
        BoxAnswerer answerer({Win::IdNo, Win::IdYes});
        EXPECT_FALSE(form->Close());
        EXPECT_FALSE(Application->Terminated());
        EXPECT_TRUE(form->Close());
        EXPECT_TRUE(Application->Terminated());
        ASSERT_EQ(answerer.Boxes().size(), 2u);
        for (const AnsweredBox& box : answerer.Boxes()) {
            EXPECT_EQ(box.caption, u"Potwierdź zamknięcie programu");
            EXPECT_EQ(box.text, u"Na pewno chcesz zamknąć program ?");
        }
    }
    Application->DestroyForms();
    Application->Initialize();
}

}  // namespace
