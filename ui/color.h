// Colours as the layout and setup.inf give them: 0x00BBGGRR, or 0x80000000 plus a system
// colour index.
#pragma once

#include <cstdint>
#include <windows.h>

namespace ui {

using TColor = std::uint32_t;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clBlue = 0x00FF0000;
constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clSilver = 0x00C0C0C0;
constexpr TColor clGray = 0x00808080;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clBtnShadow = 0x80000010;
constexpr TColor clBtnHighlight = 0x80000014;
constexpr TColor clWindow = 0x80000005;

// The RGB value to paint with; system colours are looked up now.
COLORREF ColorToRGB(TColor color);

}  // namespace ui
