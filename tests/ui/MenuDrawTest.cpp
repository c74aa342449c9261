// The owner-drawn context menu: the sizes the items ask for and what their drawing
// puts on the canvas, through the handlers the layout gives each item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Form5.h"
#include "platform/forms/RecordingSurface.h"
#include "platform/registry/MemoryStore.h"
#include "support/FakeSystem.h"
#include "support/HintGuard.h"
#include "ui/MenuDraw.h"

namespace {

using Calls = std::vector<std::string>;

// The face the menu canvas starts with; the drawing keeps it.
TFont MenuFont()
{
    TFont font;
    font.Name = u"Tahoma";
    font.SetSize(8);
    font.Color = clWindowText;
    return font;
}

class MenuDrawTest : public ::testing::Test {
protected:
    Calls Draw(TMenuItem& item, const TRect& rect, bool selected)
    {
        TCanvas canvas(&surface, MenuFont());
        item.DrawItem(canvas, rect, selected);
        Calls calls = surface.Calls();
        surface.ClearCalls();
        return calls;
    }

    MemoryStore store;
    ScopedRegistryStore storeScope{store};
    FakeSystem system;
    ScopedHintState hints;
    std::unique_ptr<TForm5> form = std::make_unique<TForm5>(nullptr);
    RecordingSurface surface{220, 260};  // the whole menu: seven tiles and two separators
};

const std::string Face = "font \"Tahoma\" 12pt regular ";

TEST_F(MenuDrawTest, ItemsAskForTheirTileSizes)
{
    struct Case {
        TMenuItem* item;
        int width, height;
    };
    const Case cases[] = {{form->InfooDodajmenu1, 210, 35},    {form->UruchomRegedit1, 210, 35},
                          {form->N1, 210, 5},                  {form->Pokamenugwne1, 210, 35},
                          {form->Pokamenudlaplikw1, 210, 35},  {form->Pokamenudlafolderw1, 210, 35},
                          {form->Pokainnemenu1, 210, 35},      {form->N2, 210, 5},
                          {form->Cofnijostatnizmian1, 210, 35}, {form->Pokakopiezapasowe1, 210, 35},
                          {form->Menupulpitu1, 210, 35},       {form->Menufolderwnadysku1, 210, 35},
                          {form->Menudyskw1, 210, 35},         {form->Menuplikwifolderw1, 210, 35},
                          {form->Menutabiblioteki1, 210, 35},  {form->Menutypupliku1, 210, 35}};
    ASSERT_EQ(std::size(cases),
              static_cast<std::size_t>(form->PopupMenu1->Count() + form->Pokainnemenu1->Count()))
        << "every item of the menu and of its submenu";
    for (const Case& c : cases) {
        SCOPED_TRACE(StringToUtf8(c.item->Name()));
        TCanvas canvas(&surface, MenuFont());
        int width = 0, height = 0;
        c.item->MeasureItem(canvas, width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
    EXPECT_TRUE(form->PopupMenu1->OwnerDraw());
    EXPECT_TRUE(surface.Calls().empty());
}

TEST_F(MenuDrawTest, EachItemPaintsAsItsKindAndHighlightSay)
{
    struct Case {
        const char* name;
        TMenuItem* item;
        TRect rect;
        bool selected;
        Calls expected;
    };
    const Case cases[] = {
        {"normal item", form->UruchomRegedit1, TRect{0, 35, 210, 70}, false,
         {"FillRect (0,35)-(210,70) rgb(233,236,243)",
          "DrawText (25,41)-(210,70) \"Uruchom Regedit\" format 0 " + Face + "rgb(68,102,136) transparent"}},
        {"highlighted item", form->Pokamenugwne1, TRect{0, 75, 210, 110}, true,
         {"FillRect (0,75)-(210,110) rgb(250,251,235)", "FrameRect (0,75)-(210,110) rgb(230,207,136)",
          "DrawText (26,82)-(210,110) \"Pokaż menu główne\" format 0 " + Face + "rgb(50,50,50) transparent"}},
        // The system may give an item more room than it asked for: the tile fills it.
        {"wider rectangle", form->InfooDodajmenu1, TRect{3, 3, 225, 38}, false,
         {"FillRect (3,3)-(225,38) rgb(233,236,243)",
          "DrawText (28,9)-(225,38) \"Podstawowe informacje\" format 0 " + Face + "rgb(68,102,136) transparent"}},
        {"separator", form->N1, TRect{0, 70, 210, 75}, false,
         {"FillRect (0,70)-(210,75) rgb(233,236,243)", "Line (10,72)-(200,72) rgb(0,0,0) width 1"}},
        {"separator under the pointer", form->N1, TRect{0, 70, 210, 75}, true,
         {"FillRect (0,70)-(210,75) rgb(233,236,243)", "Line (10,72)-(200,72) rgb(0,0,0) width 1"}},
        // The items after the second separator are drawn as the others.
        {"second separator", form->N2, TRect{0, 180, 210, 185}, false,
         {"FillRect (0,180)-(210,185) rgb(233,236,243)", "Line (10,182)-(200,182) rgb(0,0,0) width 1"}},
        {"undo item", form->Cofnijostatnizmian1, TRect{0, 185, 210, 220}, false,
         {"FillRect (0,185)-(210,220) rgb(233,236,243)",
          "DrawText (25,191)-(210,220) \"Cofnij ostatnią zmianę\" format 0 " + Face + "rgb(68,102,136) transparent"}},
        {"undo item highlighted", form->Cofnijostatnizmian1, TRect{0, 185, 210, 220}, true,
         {"FillRect (0,185)-(210,220) rgb(250,251,235)", "FrameRect (0,185)-(210,220) rgb(230,207,136)",
          "DrawText (26,192)-(210,220) \"Cofnij ostatnią zmianę\" format 0 " + Face + "rgb(50,50,50) transparent"}},
        {"backups item", form->Pokakopiezapasowe1, TRect{0, 220, 210, 255}, false,
         {"FillRect (0,220)-(210,255) rgb(233,236,243)",
          "DrawText (25,226)-(210,255) \"Pokaż kopie zapasowe\" format 0 " + Face + "rgb(68,102,136) transparent"}},
        {"backups item highlighted", form->Pokakopiezapasowe1, TRect{0, 220, 210, 255}, true,
         {"FillRect (0,220)-(210,255) rgb(250,251,235)", "FrameRect (0,220)-(210,255) rgb(230,207,136)",
          "DrawText (26,227)-(210,255) \"Pokaż kopie zapasowe\" format 0 " + Face + "rgb(50,50,50) transparent"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Draw(*c.item, c.rect, c.selected), c.expected);
    }
}

TEST_F(MenuDrawTest, AnAmpersandIsLeftToTheTextLayoutAsAnAccessKeyMark)
{
    TMenuItem item(u"Test1", u"Uruchom &Regedit");
    TCanvas canvas(&surface, MenuFont());
    DrawMenuItem(*form->MenuStyle, item, canvas, TRect{0, 0, 210, 35}, false);
    ASSERT_EQ(surface.Calls().size(), 2u);
    // Format 0: no DT_NOPREFIX, so the layout underlines "R" and drops the "&".
    EXPECT_EQ(surface.Calls()[1],
              "DrawText (25,6)-(210,35) \"Uruchom &Regedit\" format 0 " + Face + "rgb(68,102,136) transparent");
}

TEST_F(MenuDrawTest, MovingTheHighlightRepaintsTheOldItemPlainAndFramesTheNewOne)
{
    const TRect first{0, 0, 210, 35}, second{0, 35, 210, 70};
    Draw(*form->InfooDodajmenu1, first, true);
    Draw(*form->InfooDodajmenu1, first, false);
    Draw(*form->UruchomRegedit1, second, true);
    const TColor normal = RGBColor(233, 236, 243), lit = RGBColor(250, 251, 235), frame = RGBColor(230, 207, 136);
    struct Probe {
        const char* where;
        int x, y;
        TColor colour;
    };
    for (const Probe& p : {Probe{"old item's corner", 0, 0, normal}, Probe{"old item's inside", 100, 17, normal},
                           Probe{"new item's top edge", 100, 35, frame}, Probe{"new item's left edge", 0, 50, frame},
                           Probe{"new item's right edge", 209, 50, frame},
                           Probe{"new item's bottom edge", 100, 69, frame}, Probe{"new item's inside", 1, 36, lit},
                           Probe{"right of the tiles", 210, 50, clWhite}}) {
        SCOPED_TRACE(p.where);
        EXPECT_EQ(DescribeColor(surface.Pixel(p.x, p.y)), DescribeColor(p.colour));
    }
}

TEST_F(MenuDrawTest, SeparatorLineIsTwoPixelsDownAndTenShortOfEitherSide)
{
    Draw(*form->N1, TRect{0, 0, 210, 5}, false);
    for (int y = 0; y < 5; ++y) {
        SCOPED_TRACE(y);
        for (int x = 0; x < 210; ++x) {
            const bool onLine = y == 2 && x >= 10 && x < 200;
            ASSERT_EQ(surface.Pixel(x, y), onLine ? clBlack : RGBColor(233, 236, 243)) << x;
        }
    }
}

// At another scale the tiles, the caption's offset and the separator's margins and
// offset are multiplied, each on its own; the frame, the line and the highlighted
// caption's one-pixel shift stay one pixel.
TEST_F(MenuDrawTest, AtAnotherScaleTilesAndOffsetsScaleAndLinesStayOnePixel)
{
    struct ScaleCase {
        int dpi;
        int tileWidth, tileHeight, separatorHeight;
        Calls item, highlighted, separator;
    };
    const std::string face = "font \"Tahoma\" 12pt regular ";
    const ScaleCase cases[] = {
        {120, 263, 44, 6,
         {"FillRect (0,0)-(263,44) rgb(233,236,243)",
          "DrawText (31,8)-(263,44) \"Uruchom Regedit\" format 0 " + face + "rgb(68,102,136) transparent"},
         {"FillRect (0,0)-(263,44) rgb(250,251,235)", "FrameRect (0,0)-(263,44) rgb(230,207,136)",
          "DrawText (32,9)-(263,44) \"Uruchom Regedit\" format 0 " + face + "rgb(50,50,50) transparent"},
         {"FillRect (0,0)-(263,6) rgb(233,236,243)", "Line (13,3)-(250,3) rgb(0,0,0) width 1"}},
        {144, 315, 53, 8,
         {"FillRect (0,0)-(315,53) rgb(233,236,243)",
          "DrawText (38,9)-(315,53) \"Uruchom Regedit\" format 0 " + face + "rgb(68,102,136) transparent"},
         {"FillRect (0,0)-(315,53) rgb(250,251,235)", "FrameRect (0,0)-(315,53) rgb(230,207,136)",
          "DrawText (39,10)-(315,53) \"Uruchom Regedit\" format 0 " + face + "rgb(50,50,50) transparent"},
         {"FillRect (0,0)-(315,8) rgb(233,236,243)", "Line (15,3)-(300,3) rgb(0,0,0) width 1"}},
        {192, 420, 70, 10,
         {"FillRect (0,0)-(420,70) rgb(233,236,243)",
          "DrawText (50,12)-(420,70) \"Uruchom Regedit\" format 0 " + face + "rgb(68,102,136) transparent"},
         {"FillRect (0,0)-(420,70) rgb(250,251,235)", "FrameRect (0,0)-(420,70) rgb(230,207,136)",
          "DrawText (51,13)-(420,70) \"Uruchom Regedit\" format 0 " + face + "rgb(50,50,50) transparent"},
         {"FillRect (0,0)-(420,10) rgb(233,236,243)", "Line (20,4)-(400,4) rgb(0,0,0) width 1"}},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.dpi);
        TCanvas canvas(&surface, MenuFont(), c.dpi);
        int width = 0, height = 0;
        form->UruchomRegedit1->MeasureItem(canvas, width, height);
        EXPECT_EQ(width, c.tileWidth);
        EXPECT_EQ(height, c.tileHeight);
        form->N1->MeasureItem(canvas, width, height);
        EXPECT_EQ(width, c.tileWidth);
        EXPECT_EQ(height, c.separatorHeight);

        const TRect tile{0, 0, c.tileWidth, c.tileHeight};
        auto draw = [&](TMenuItem& item, const TRect& rect, bool selected) {
            item.DrawItem(canvas, rect, selected);
            Calls calls = surface.Calls();
            surface.ClearCalls();
            return calls;
        };
        EXPECT_EQ(draw(*form->UruchomRegedit1, tile, false), c.item);
        EXPECT_EQ(draw(*form->UruchomRegedit1, tile, true), c.highlighted);
        EXPECT_EQ(canvas.Font.Height, MulDivRounded(12, c.dpi, 72));  // 12 points at this scale
        EXPECT_EQ(draw(*form->N1, TRect{0, 0, c.tileWidth, c.separatorHeight}, false), c.separator);
    }
}

}  // namespace
