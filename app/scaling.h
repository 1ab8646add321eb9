// The scaling factor of the main form: M in M:100 for a screen `width` pixels wide.
#pragma once

// M = Trunc(width * 0.00125 * 100) in 80-bit extended arithmetic: 640 -> 79, 800 -> 100,
// 1280 -> 159, 1366 -> 170. Double precision would give 80 at 640.
int ScaleFactorForWidth(int width);
