// The controls' own rules, on a form of their own: scaling, self-sizing labels, radio group
// choice, speed button clicks and shortcuts, notebook page changes, CharCase, the gradient.
#include <gtest/gtest.h>

#include "ui/edit.h"
#include "ui/form.h"
#include "ui/fountain_fill.h"
#include "ui/label.h"
#include "ui/notebook.h"
#include "ui/panel.h"
#include "ui/radio_group.h"
#include "ui/speed_button.h"

namespace {

// Each test gets a fresh form, and every control a test creates takes that form (or a page of it)
// as its parent, so no control or handle carries over from one test to the next.
class ToolkitTest : public ::testing::Test {
 protected:
  ui::TForm form{"TToolkitTestForm", "toolkit"};
};

// The checks add width to left and height to top, so they test where the scaled right and bottom
// edges land, not the scaled width or height.
TEST_F(ToolkitTest, ScalingRoundsEveryEdgeAndTheFont) {
  ui::TPanel panel(&form, 10);
  panel.SetBounds(7, 9, 451, 43);  // right 458, bottom 52
  ui::TFont font = panel.Font();
  font.height = 37;
  panel.SetFont(font);
  // The factor is 79/100. Left 7 becomes 5.53 and top 9 becomes 7.11. The right edge 458 becomes
  // 361.82 and the bottom edge 52 becomes 41.08. The font height 37 becomes 29.23. Each is rounded
  // to the nearest whole number.
  form.ScaleBy(79, 100);
  // 5.53 -> 6, 7.11 -> 7, 361.82 -> 362, 41.08 -> 41, 29.23 -> 29
  EXPECT_EQ(panel.Left(), 6);
  EXPECT_EQ(panel.Top(), 7);
  EXPECT_EQ(panel.Left() + panel.Width(), 362);
  EXPECT_EQ(panel.Top() + panel.Height(), 41);
  EXPECT_EQ(panel.Font().height, 29);
}

// The label starts with its right edge at 690 + 98 = 788. Whatever width the caption gives it,
// that sum must stay 788, so the label grows to the left.
TEST_F(ToolkitTest, RightAlignedLabelKeepsItsRightEdgeAsItSizesToItsText) {
  ui::TLabel label(&form, 11);
  label.SetAlignment(ui::TAlignment::taRightJustify);
  label.SetBounds(690, 56, 98, 23);
  label.SetCaption("Version 1.0");
  int short_width = label.Width();
  EXPECT_GT(short_width, 0);
  // This checks the short caption before the longer one, so the right edge is shown to hold both
  // when the label shrinks from its set width of 98 and when it grows.
  EXPECT_EQ(label.Left() + label.Width(), 788);
  label.SetCaption("Version 1.0 with a much longer text");
  EXPECT_GT(label.Width(), short_width);
  EXPECT_EQ(label.Left() + label.Width(), 788);
  EXPECT_EQ(label.Text(), "Version 1.0 with a much longer text");
}

// For the default alignment the left edge stays at 9, and the width grows past the 10 it was given
// to fit the caption.
TEST_F(ToolkitTest, LeftAlignedLabelKeepsItsLeftEdge) {
  ui::TLabel label(&form, 12);
  label.SetBounds(9, 9, 10, 10);
  label.SetCaption("Select a Software to Install ...");
  EXPECT_EQ(label.Left(), 9);
  EXPECT_GT(label.Width(), 10);
}

// Items are created from the group's id upward. Item 0 of group 20 has the control id 21, as the
// last check shows.
TEST_F(ToolkitTest, RadioGroupRunsOnClickOnlyWhenTheChoiceChanges) {
  ui::TRadioGroup group(&form, 20);
  group.SetBounds(0, 0, 200, 100);
  int clicks = 0;
  group.OnClick = [&] { ++clicks; };
  group.SetItems({"a=1", "b=2", "c=3"});
  EXPECT_EQ(group.ItemIndex(), -1);
  EXPECT_EQ(clicks, 0);

  // BM_CLICK goes through the item's own window, the same route an outside driver uses. So the
  // group must notice the change from the button's notification, not from its own setter.
  SendMessageA(group.ItemHandle(1), BM_CLICK, 0, 0);  // as a driver would
  EXPECT_EQ(group.ItemIndex(), 1);
  EXPECT_EQ(clicks, 1);
  // A click on the item that is already chosen leaves the index unchanged, so OnClick must not run
  // a second time.
  SendMessageA(group.ItemHandle(1), BM_CLICK, 0, 0);  // the chosen item again
  EXPECT_EQ(clicks, 1);
  // A choice made by the program also counts as a change: OnClick runs, and the item buttons'
  // check states follow the new index.
  group.SetItemIndex(2);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(SendMessageA(group.ItemHandle(2), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(group.ItemHandle(1), BM_GETCHECK, 0, 0), BST_UNCHECKED);

  char text[32] = {};
  GetWindowTextA(group.ItemHandle(0), text, sizeof text);
  EXPECT_STREQ(text, "a=1");
  EXPECT_EQ(GetDlgCtrlID(group.ItemHandle(0)), 21);
}

// "&Next >>" makes N the shortcut. DialogChar matches it without regard to case ('n' here, 'N'
// later), and returns false once the button is disabled, so the shortcut does not click either.
TEST_F(ToolkitTest, SpeedButtonClicksOnlyWhileEnabled) {
  ui::TSpeedButton button(&form, 30);
  button.SetCaption("&Next >>");
  int clicks = 0;
  button.OnClick = [&] { ++clicks; };
  SendMessageA(button.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(form.DialogChar('n'));
  EXPECT_EQ(clicks, 2);
  button.SetEnabled(false);
  SendMessageA(button.Handle(), BM_CLICK, 0, 0);
  EXPECT_FALSE(form.DialogChar('N'));
  EXPECT_EQ(clicks, 2);
}

// "&&" stands for one literal ampersand and is skipped, so in "Fish && &Chips" only the second "&"
// marks a letter. An ampersand at the very end has no letter after it and gives 0.
TEST(AccelChar, FindsTheLetterAfterASingleAmpersand) {
  EXPECT_EQ(ui::AccelChar("<< &Prev"), 'P');
  EXPECT_EQ(ui::AccelChar("Fish && &Chips"), 'C');
  EXPECT_EQ(ui::AccelChar("plain"), 0);
  EXPECT_EQ(ui::AccelChar("trailing&"), 0);
}

// With four pages, only 1 to 3 are other valid indexes. 0 is the current page, and -1 and 4 lie
// outside 0..3, so none of the three calls may change the page or run OnPageChanged.
TEST_F(ToolkitTest, NotebookChangesPageOnlyToAnotherValidIndex) {
  ui::TNotebook book(&form, 40,
                     {"Welcome", "User Information", "Installation Information", "Final Setup"});
  book.SetBounds(0, 0, 100, 100);
  int changes = 0;
  book.OnPageChanged = [&] { ++changes; };
  for (int index : {0, -1, 4}) book.SetPageIndex(index);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(book.PageIndex(), 0);
  book.SetPageIndex(2);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(book.Page(2).Visible());
  EXPECT_FALSE(book.Page(0).Visible());
  EXPECT_EQ(book.Page(3).Text(), "Final Setup");
  // Page ids follow the notebook's id 40, so page 3 has id 44, that is 40 + 1 + 3.
  EXPECT_EQ(book.Page(3).Id(), 44);
}

// The form is shown and brought forward so that SetFocus and GetFocus act on a visible window of
// this thread. It is hidden again at the end.
TEST_F(ToolkitTest, FocusLeavesAHiddenPageForTheFirstControlOfTheNewOne) {
  ui::TNotebook book(&form, 40, {"User", "Directory", "Final"});
  book.SetBounds(0, 0, 300, 200);
  ui::TEdit name(&book.Page(0), 50), other(&book.Page(0), 51);
  ui::TEdit disabled(&book.Page(1), 52), folder(&book.Page(1), 53);
  // Page 1's first edit is disabled, so the control expected to take focus is the second one,
  // folder. This shows that disabled controls are passed over.
  disabled.SetEnabled(false);
  ShowWindow(form.Handle(), SW_SHOW);
  SetForegroundWindow(form.Handle());
  SetFocus(other.Handle());
  ASSERT_EQ(GetFocus(), other.Handle());

  folder.SetText("C:\\Apps");
  book.SetPageIndex(1);
  EXPECT_EQ(GetFocus(), folder.Handle());
  // The starting values 1 and 0 are ones EM_GETSEL could not report for a full selection, so a
  // call that writes nothing fails the checks. "C:\Apps" is 7 characters, hence a selection from 0
  // to 7.
  DWORD start = 1, end = 0;  // the text is selected, as after Tab: typing replaces it
  SendMessageA(folder.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 7u);
  book.SetPageIndex(2);  // nothing to focus there: the window keeps it, not the hidden edit
  EXPECT_EQ(GetFocus(), form.Handle());
  // Focus elsewhere than on the page that goes is left alone.
  book.SetPageIndex(0);
  // Focus now sits on the form itself, not on page 0's controls, so leaving page 0 must not move
  // it to page 1's edit.
  book.SetPageIndex(1);
  EXPECT_EQ(GetFocus(), form.Handle());
  // Hiding the form here keeps the shown window from outliving this test's checks.
  ShowWindow(form.Handle(), SW_HIDE);
}

// The case rule applies both to SetText and to a raw WM_SETTEXT sent to the edit's window, so text
// that reaches the control from anywhere is converted.
TEST_F(ToolkitTest, CharCaseAppliesToTextSetByTheProgramAndFromOutside) {
  ui::TEdit upper(&form, 50, ui::TEditCharCase::ecUpperCase);
  ui::TEdit lower(&form, 51, ui::TEditCharCase::ecLowerCase);
  upper.SetText("dbServer");
  lower.SetText("C:\\Apps\\Acc");
  EXPECT_EQ(upper.Text(), "DBSERVER");
  EXPECT_EQ(lower.Text(), "c:\\apps\\acc");
  SendMessageA(upper.Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("typed text"));
  SendMessageA(lower.Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("D:\\Typed"));
  EXPECT_EQ(upper.Text(), "TYPED TEXT");
  EXPECT_EQ(lower.Text(), "d:\\typed");
}

// Band 0 of n is the top colour and band n-1 the bottom colour. In between, each channel moves in
// proportion i/(n-1). For band 33 of 100, blue is 255 - 255*33/99 = 255 - 85 = 170.
TEST(FountainFill, BandsRunFromTheTopColourToTheBottomColour) {
  COLORREF from = RGB(0, 0, 255), to = RGB(0, 0, 0);
  EXPECT_EQ(ui::TFountainFill::BandColor(from, to, 0, 100), from);
  EXPECT_EQ(ui::TFountainFill::BandColor(from, to, 99, 100), to);
  EXPECT_EQ(GetBValue(ui::TFountainFill::BandColor(from, to, 33, 100)), 255 - 255 * 33 / 99);
}

// Both colours are COLORREF values, whose low byte is red. Four steps over 200 rows give bands of
// 50 rows each. Band 1 is a third of the way from red to blue: red 255 - 85 = 170, and blue 85.
TEST_F(ToolkitTest, GradientPaintsStepsBandsOverItsWholeArea) {
  ui::TFountainFill fill(&form, 60);
  fill.SetBounds(0, 0, 50, 200);
  fill.SetFromColor(0x000000FF);  // red
  fill.SetToColor(0x00FF0000);    // blue
  fill.SetSteps(4);
  // The control paints into an off-screen bitmap compatible with the screen, so pixels can be read
  // back with GetPixel without showing anything.
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 50, 200);
  HGDIOBJ old = SelectObject(dc, bitmap);
  fill.PaintTo(dc, 0, 0);
  EXPECT_EQ(GetPixel(dc, 10, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 10, 49), RGB(255, 0, 0));   // band 0 covers rows 0..49
  EXPECT_EQ(GetPixel(dc, 10, 50), RGB(170, 0, 85));  // band 1
  EXPECT_EQ(GetPixel(dc, 49, 199), RGB(0, 0, 255));  // the last band is the bottom colour
  // The original bitmap is put back into the DC before the test bitmap is deleted, because GDI
  // objects must not be deleted while selected into a DC.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

}  // namespace
