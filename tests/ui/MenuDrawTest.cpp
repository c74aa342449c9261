// The owner-drawn context menu: the sizes the items ask for and what their drawing
// puts on the canvas, through the handlers the layout gives each item.
#include <gtest/gtest.h>

#include <algorithm>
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
    // Eight points here, while the expected calls below say 12: the size has to come from the
    // menu's drawing and not from the canvas it is handed.
    font.SetSize(8);
    font.Color = clWindowText;
    return font;
}

// The form brings its real menu, so the items carry the handlers they have in the program. The
// surface keeps both a list of calls as text and the painted pixels, and the tests check whichever
// shows the rule better.
class MenuDrawTest : public ::testing::Test {
protected:
    // Returns the calls of this one item: they are copied out before the list is cleared. The
    // pixels are not cleared, so several draws in a test paint over one another as on a screen.
    // The canvas is new each time, which keeps font changes from reaching the next draw.
    Calls Draw(TMenuItem& item, const TRect& rect, bool selected)
    {
        TCanvas canvas(&surface, MenuFont());
        item.DrawItem(canvas, rect, selected);
        Calls calls = surface.Calls();
        surface.ClearCalls();
        return calls;
    }

    // The order matters, as members are destroyed in reverse: the form goes before the store, the
    // fake system and the hint state that were set up ahead of it.
    MemoryStore store;
    ScopedRegistryStore storeScope{store};
    FakeSystem system;
    ScopedHintState hints;
    std::unique_ptr<TForm5> form = std::make_unique<TForm5>(nullptr);
    // Ten pixels wider than a tile, so a probe at x 210 still lies on the surface.
    RecordingSurface surface{220, 260};  // the whole menu: seven tiles and two separators
};

// The part of a recorded DrawText between its format and its colour; the space at the end
// separates it from the colour.
const std::string Face = "font \"Tahoma\" 12pt regular ";

TEST_F(MenuDrawTest, ItemsAskForTheirTileSizes)
{
    struct Case {
        TMenuItem* item;
        int width, height;
    };
    // Separators ask for the full width of a tile but a height of 5. The sum in the classic menu's
    // row comes to 236, the one width here that is over 210.
    const Case cases[] = {{form->InfooDodajmenu1, 210, 35},    {form->UruchomRegedit1, 210, 35},
                          {form->N1, 210, 5},                  {form->Pokamenugwne1, 210, 35},
                          {form->Pokamenudlaplikw1, 210, 35},  {form->Pokamenudlafolderw1, 210, 35},
                          {form->Pokainnemenu1, 210, 35},      {form->Szukaj1, 210, 35},
                          {form->N2, 210, 5},
                          {form->Cofnijostatnizmian1, 210, 35}, {form->Pokakopiezapasowe1, 210, 35},
                          {form->Eksportuj1, 210, 35},         {form->Importuj1, 210, 35},
                          {form->Zapiszzmianyztejsesji1, 210, 35},
                          {form->N3, 210, 5},
                          // Its caption's offset and shift, 25 characters of 8 pixels (the
                          // recording surface's estimate at 12 points) and a margin.
                          {form->KlasycznemenuWindows111, 25 + 1 + 25 * 8 + 10, 35},
                          {form->Menupulpitu1, 210, 35},       {form->Menufolderwnadysku1, 210, 35},
                          {form->Menudyskw1, 210, 35},         {form->Menuplikwifolderw1, 210, 35},
                          {form->Menutabiblioteki1, 210, 35},  {form->Menutypupliku1, 210, 35},
                          {form->Caemenupliku1, 210, 35},      {form->Caemenufolderu1, 210, 35},
                          {form->Caemenupulpitu1, 210, 35},    {form->MenuNowy1, 210, 35}};
    // An item added to the menu without a row above fails here, before anything is measured.
    ASSERT_EQ(std::size(cases),
              static_cast<std::size_t>(form->PopupMenu1->Count() + form->Pokainnemenu1->Count()))
        << "every item of the menu and of its submenu";
    for (const Case& c : cases) {
        SCOPED_TRACE(StringToUtf8(c.item->Name()));
        TCanvas canvas(&surface, MenuFont());
        // Reset for each item, so a handler that sets nothing cannot pass with the size of the
        // item before it.
        int width = 0, height = 0;
        c.item->MeasureItem(canvas, width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
    // Without owner draw the menu would not use the measuring and drawing handlers at all.
    EXPECT_TRUE(form->PopupMenu1->OwnerDraw());
    EXPECT_TRUE(surface.Calls().empty());
}

// Compares the whole list of calls in order, so an extra call or one out of place fails too. The
// fill has to come first, or it would cover the frame and the caption.
TEST_F(MenuDrawTest, EachItemPaintsAsItsKindAndHighlightSay)
{
    struct Case {
        const char* name;
        TMenuItem* item;
        TRect rect;
        bool selected;
        Calls expected;
    };
    // A plain caption starts 25 right of and 6 below its tile's corner: a tile at (0,35) puts it
    // at (25,41). A highlighted one moves one more pixel both ways, so (0,75) gives (26,82), and a
    // frame is drawn between fill and text. A separator's line lies 2 below its top and 10 in from
    // the sides, 72 and 10 to 200 for the one at 70; the highlight changes nothing there.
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
    // Calls the drawing directly with the form's style, because this item belongs to no menu and
    // has no handler.
    DrawMenuItem(*form->MenuStyle, item, canvas, TRect{0, 0, 210, 35}, false);
    // The fill and the caption. ASSERT, because the next check indexes the second call.
    ASSERT_EQ(surface.Calls().size(), 2u);
    // Format 0: no DT_NOPREFIX, so the layout underlines "R" and drops the "&".
    EXPECT_EQ(surface.Calls()[1],
              "DrawText (25,6)-(210,35) \"Uruchom &Regedit\" format 0 " + Face + "rgb(68,102,136) transparent");
}

TEST_F(MenuDrawTest, MovingTheHighlightRepaintsTheOldItemPlainAndFramesTheNewOne)
{
    const TRect first{0, 0, 210, 35}, second{0, 35, 210, 70};
    // The three draws share the surface's pixels: the first item is lit, then painted plain, then
    // the second is lit. The plain fill must cover the old frame and highlight completely, since
    // nothing else wipes them.
    Draw(*form->InfooDodajmenu1, first, true);
    Draw(*form->InfooDodajmenu1, first, false);
    Draw(*form->UruchomRegedit1, second, true);
    const TColor normal = RGBColor(233, 236, 243), lit = RGBColor(250, 251, 235), frame = RGBColor(230, 207, 136);
    struct Probe {
        const char* where;
        int x, y;
        TColor colour;
    };
    // A rectangle's right and bottom lie just outside it, so the second tile's last column is 209
    // and its last row 69. The probe at (1,36) is one pixel in from the corner and shows that the
    // frame is one pixel thick. Column 210 is past the tile and keeps the surface's white.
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
            // A line leaves out its end point: from 10 to 200 it covers 10 to 199, which leaves
            // ten pixels free on both sides of 210.
            const bool onLine = y == 2 && x >= 10 && x < 200;
            // ASSERT stops at the first wrong pixel; otherwise a shifted line could report
            // hundreds of the 1050.
            ASSERT_EQ(surface.Pixel(x, y), onLine ? clBlack : RGBColor(233, 236, 243)) << x;
        }
    }
}

// At another scale the tiles, the caption's offset and the separator's margins and
// offset are multiplied, each on its own; the frame, the line and the highlighted
// caption's one-pixel shift stay one pixel.
TEST_F(MenuDrawTest, AtAnotherScaleTilesAndOffsetsScaleAndLinesStayOnePixel)
{
    // Halves round up. At 120 dpi, a factor of 1.25, the width 210 gives 262.5 and so 263, the
    // height 35 gives 44 and the separator's 5 gives 6. The caption's 25 gives 31 and its 6 gives
    // 8. The highlighted caption is at 31 + 1 = 32; scaling 26 as one number would give 33. The
    // separator's right end is the scaled width less the scaled margin, 263 - 13 = 250.
    struct ScaleCase {
        int dpi;
        int tileWidth, tileHeight, separatorHeight;
        Calls item, highlighted, separator;
    };
    // The recorded size is in points, so it reads 12pt at each scale here although the pixel
    // height grows.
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
        // One canvas serves the whole case, so its font can be looked at after the drawing.
        TCanvas canvas(&surface, MenuFont(), c.dpi);
        int width = 0, height = 0;
        form->UruchomRegedit1->MeasureItem(canvas, width, height);
        EXPECT_EQ(width, c.tileWidth);
        EXPECT_EQ(height, c.tileHeight);
        form->N1->MeasureItem(canvas, width, height);
        EXPECT_EQ(width, c.tileWidth);
        EXPECT_EQ(height, c.separatorHeight);

        // These tiles are wider than the 220 pixels of the surface. The recorded calls still give
        // the full rectangles, which is why this test compares calls and no pixels.
        const TRect tile{0, 0, c.tileWidth, c.tileHeight};
        // Does what the fixture's Draw does, but on this canvas; Draw makes its own without a
        // scale.
        auto draw = [&](TMenuItem& item, const TRect& rect, bool selected) {
            item.DrawItem(canvas, rect, selected);
            Calls calls = surface.Calls();
            surface.ClearCalls();
            return calls;
        };
        EXPECT_EQ(draw(*form->UruchomRegedit1, tile, false), c.item);
        EXPECT_EQ(draw(*form->UruchomRegedit1, tile, true), c.highlighted);
        // That is 20 pixels at 120 dpi, 24 at 144 and 32 at 192. The canvas began at 8 points, so
        // the handlers must have set the size.
        EXPECT_EQ(canvas.Font.Height, MulDivRounded(12, c.dpi, 72));  // 12 points at this scale
        EXPECT_EQ(draw(*form->N1, TRect{0, 0, c.tileWidth, c.separatorHeight}, false), c.separator);
    }
}

// The classic menu's caption is longer than a tile of 210: its tile grows to hold it,
// at every scale; a short caption keeps the tile's width.
TEST_F(MenuDrawTest, TheClassicMenuTileIsAsWideAsItsCaptionNeeds)
{
    for (const int dpi : {96, 120, 144, 192}) {
        SCOPED_TRACE(dpi);
        TCanvas canvas(&surface, MenuFont(), dpi);
        int width = 0, height = 0;
        form->KlasycznemenuWindows111->MeasureItem(canvas, width, height);
        // A second canvas measures the caption, so the font set here cannot influence the item's
        // own measuring. It needs the 12 points of the drawing; at the 8 it starts with, the
        // caption would come out too narrow.
        TCanvas probe(&surface, MenuFont(), dpi);
        probe.Font.SetSize(12);
        const int caption = probe.TextExtent(u"Klasyczne menu Windows 11").cx;
        // The offset and the margin are scaled and rounded apart from each other, and the 1 for
        // the highlighted caption's shift is not scaled. At 96 dpi this is 25 + 1 + 200 + 10 =
        // 236.
        EXPECT_EQ(width, canvas.ScaleValue(25) + 1 + caption + canvas.ScaleValue(10));
        // Keeps the case meaningful: if the caption fitted a normal tile, the growth would not be
        // tested.
        EXPECT_GT(width, canvas.ScaleValue(210));
        EXPECT_EQ(height, canvas.ScaleValue(35));

        TMenuItem shortOne(u"Test1", u"Krótki");
        // The last argument is the least width, given unscaled; the function scales it, so a short
        // caption at 120 dpi gets 263.
        EXPECT_EQ(MenuItemWidth(*form->MenuStyle, shortOne, canvas, 210), canvas.ScaleValue(210));
    }
    EXPECT_TRUE(surface.Calls().empty()) << "measuring draws nothing";
}

// A checked item: a tick in the caption's colour in the tile's left 20 pixels, drawn
// before the caption, which stays where an unchecked item has it.
TEST_F(MenuDrawTest, ACheckedItemHasATickLeftOfItsCaptionInTheTextColour)
{
    TMenuItem& item = *form->KlasycznemenuWindows111;
    const TRect tile{0, 0, 210, 35};
    // Both unchecked drawings are recorded before SetChecked, so the checked ones can be put
    // together from their calls with the tick's lines in between.
    const Calls plain = Draw(item, tile, false);
    const Calls plainLit = Draw(item, tile, true);
    // Fill and caption when plain, and fill, frame and caption when highlighted. The expected
    // lists below index these calls, so the counts must hold first.
    ASSERT_EQ(plain.size(), 2u);
    ASSERT_EQ(plainLit.size(), 3u);
    item.SetChecked(true);
    const std::string text = "rgb(68,102,136) width 1", lit = "rgb(50,50,50) width 1";
    // The tick is a short stroke down to (8,20) and a long one up to (16,12), and then both again
    // one pixel lower, which makes it two pixels thick. Highlighted, the points move by one both
    // ways, so (5,17) becomes (6,18).
    EXPECT_EQ(Draw(item, tile, false),
              (Calls{plain[0], "Line (5,17)-(8,20) " + text, "Line (8,20)-(16,12) " + text,
                     "Line (5,18)-(8,21) " + text, "Line (8,21)-(16,13) " + text, plain[1]}));
    // Highlighted, it moves with the caption.
    EXPECT_EQ(Draw(item, tile, true),
              (Calls{plainLit[0], plainLit[1], "Line (6,18)-(9,21) " + lit, "Line (9,21)-(17,13) " + lit,
                     "Line (6,19)-(9,22) " + lit, "Line (9,22)-(17,14) " + lit, plainLit[2]}));
}

TEST_F(MenuDrawTest, TheTickStaysInTheLeftTwentyPixelsAtEveryScale)
{
    form->KlasycznemenuWindows111->SetChecked(true);
    for (const int dpi : {96, 120, 144, 192}) {
        for (const bool selected : {false, true}) {
            SCOPED_TRACE(std::to_string(dpi) + (selected ? " highlighted" : " plain"));
            // A new sheet per round, so no ink is left from the round before. The largest tile,
            // 420 by 70 at 192 dpi, fits on it.
            RecordingSurface sheet(500, 100);
            TCanvas canvas(&sheet, MenuFont(), dpi);
            const TRect tile{0, 0, canvas.ScaleValue(210), canvas.ScaleValue(35)};
            form->KlasycznemenuWindows111->DrawItem(canvas, tile, selected);
            const TColor ink = selected ? RGBColor(50, 50, 50) : RGBColor(68, 102, 136);
            // The bounds start inside out, so the first inked pixel replaces all four.
            int inked = 0, left = tile.Right, right = -1, top = tile.Bottom, bottom = -1;
            // Searches the whole sheet and not just the tile, so ink that strays outside moves the
            // bounds and fails a check below.
            for (int y = 0; y < 100; ++y) {
                for (int x = 0; x < 500; ++x) {
                    if (sheet.Pixel(x, y) != ink) continue;
                    ++inked;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
            // A tick two scaled pixels thick and about ten wide, inside the frame and left of
            // the caption's place; the caption itself is not rasterised here.
            EXPECT_GE(inked, canvas.ScaleValue(2) * canvas.ScaleValue(10));
            // The highlighted tile's frame takes column 0, row 0 and the row at Bottom - 1, so
            // these strict limits keep the tick off it. The right limit, 20 scaled, lies short of
            // the caption's 25.
            EXPECT_GT(left, 0);
            EXPECT_LT(right, canvas.ScaleValue(20));
            EXPECT_GT(top, 0);
            EXPECT_LT(bottom, tile.Bottom - 1);
            // The mark is as high as it is wide, give or take a pixel of rounding.
            EXPECT_NEAR(right - left, canvas.ScaleValue(10), 2);
            const std::string caption = "\"Klasyczne menu Windows 11\"";
            // Needed before back(), which must not be called on an empty list.
            ASSERT_FALSE(sheet.Calls().empty());
            // The caption is drawn after the tick, so it is the last call.
            const std::string& last = sheet.Calls().back();
            // rfind from position 0 can match just at the start, which makes this a test of how
            // the call begins. At 120 dpi and highlighted it looks for (32,9): 25 and 6 scaled to
            // 31 and 8, and one pixel added to both.
            EXPECT_EQ(last.rfind("DrawText (" + std::to_string(canvas.ScaleValue(25) + (selected ? 1 : 0)) + "," +
                                     std::to_string(canvas.ScaleValue(6) + (selected ? 1 : 0)) + ")",
                                 0),
                      0u)
                << last;
            EXPECT_NE(last.find(caption), std::string::npos) << last;
        }
    }
}

}  // namespace
