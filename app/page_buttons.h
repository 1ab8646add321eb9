// Enabled states of "<< &Prev", "&Next >>" and "&Install" after a change to each page.
// "&Cancel" is enabled on every page and never changed.
#pragma once

#include <array>

struct PageButtons {
  bool prev, next, install;
};

constexpr std::array<PageButtons, 4> kPageButtons{{
    {false, true, false},  // Welcome
    {true, true, false},   // User Information
    {true, false, true},   // Installation Information
    {true, true, false},   // Final Setup (the Install handler disables them at once)
}};
