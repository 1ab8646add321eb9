/*
 * Drives the setup wizard through its windows. The constructor starts setup.exe, Form finds the
 * main window by its caption and keeps the handle, and every lookup searches that window's
 * descendants by text. Hidden pages keep controls with the same captions, so lookups prefer
 * visible ones, and the current page is the one whose title is visible. Edits are found by where
 * they sit beside a label, and percentage labels by their order from top to bottom. The waits
 * defined here poll for at most ten seconds.
 */
#include "tests/e2e/wizard.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace e2e {
namespace {

// Indexed by page number, so Page returns the index of the first visible title.
const char* const kPageTitles[] = {"1: Welcome", "2: User Information",
                                   "3: Select Installation Directory", "4: Installing"};

int MidY(HWND hwnd) {
  RECT r = ScreenRect(hwnd);
  return (r.top + r.bottom) / 2;
}

bool EndsWithPercent(const std::string& s) { return !s.empty() && s.back() == '%'; }

}  // namespace

Wizard::Wizard(const std::string& medium)
    : process_(
          std::make_unique<Process>(medium + "\\setup.exe", std::vector<std::string>{}, medium)) {}

HWND Wizard::Form() {
  // The kept handle is reused while the window still exists; otherwise this waits for a top window
  // of the process with the form caption.
  if (!form_ || !IsWindow(form_)) form_ = WaitTopWindow(Pid(), nullptr, kFormCaption);
  return form_;
}

HWND Wizard::Control(const char* text) {
  // Prefer a visible control: hidden pages hold controls with the same captions.
  for (HWND h : Descendants(Form(), nullptr, text))
    if (IsVisible(h)) return h;
  // If no matching control is visible, Child looks one up whatever its visibility.
  return Child(Form(), nullptr, text);
}

bool Wizard::WaitEnabled(const char* caption, bool enabled) {
  // The button is looked up once, before the wait, and only its enabled state is polled.
  HWND b = Button(caption);
  return WaitUntil([&] { return IsEnabled(b) == enabled; }, 10000);
}

int Wizard::Page() {
  // FindTopWindow does not wait, so Page returns -1 at once while the process has no form, and
  // WaitPage keeps polling.
  if (!form_ || !IsWindow(form_)) form_ = FindTopWindow(Pid(), nullptr, kFormCaption);
  if (!form_) return -1;
  for (int i = 0; i < 4; ++i) {
    HWND title = FindChild(form_, nullptr, kPageTitles[i]);
    if (title && IsVisible(title)) return i;
  }
  return -1;
}

bool Wizard::WaitPage(int page) {
  return WaitUntil([&] { return Page() == page; }, 10000);
}

void Wizard::Choose(const std::string& item) { Click(Control(item.c_str())); }

// Takes the visible edit whose left edge is at or right of the label's right edge and whose
// vertical middle is closest to the label's. With the label's middle at 100 and edits at 98 and
// 130, the one at 98 wins (distance 2); on a tie the first edit found stays. Throws when none
// qualifies.
HWND Wizard::EditBeside(const char* label) {
  HWND l = Control(label);
  const int y = MidY(l);
  HWND best = nullptr;
  int best_dist = INT_MAX;
  for (HWND e : Descendants(Form(), "Edit")) {
    if (!IsVisible(e) || ScreenRect(e).left < ScreenRect(l).right) continue;
    int d = std::abs(MidY(e) - y);
    if (d < best_dist) best_dist = d, best = e;
  }
  if (!best) throw DriverError(std::string("no edit beside the label ") + label);
  return best;
}

bool Wizard::Shows(const std::string& text) {
  for (HWND h : Descendants(Form(), nullptr, text.c_str()))
    if (IsVisible(h)) return true;
  return false;
}

bool Wizard::WaitUntilShows(const std::string& text) {
  return WaitUntil([&] { return Shows(text); }, 10000);
}

namespace {
std::vector<HWND> PercentLabels(HWND form) {
  std::vector<HWND> found;
  for (HWND h : Descendants(form))
    if (IsVisible(h) && ClassOf(h) != "Edit" && EndsWithPercent(Text(h))) found.push_back(h);
  // Sorted by vertical middle, so index 0 is the topmost label: the overall percentage.
  std::sort(found.begin(), found.end(), [](HWND a, HWND b) { return MidY(a) < MidY(b); });
  return found;
}
}  // namespace

std::string Wizard::MainPercent() {
  auto labels = PercentLabels(Form());
  return labels.empty() ? "" : Text(labels.front());
}

std::string Wizard::ArchivePercent() {
  auto labels = PercentLabels(Form());
  // Empty text when fewer than two percentage labels are visible.
  return labels.size() < 2 ? "" : Text(labels[1]);
}

}  // namespace e2e
