// Writes what the screen shows into a 24-bit BMP file (scripts/demo turns them into PNGs).
#pragma once

#include <string>

namespace e2e {
void SaveScreenshot(const std::string& bmp_path);
}
