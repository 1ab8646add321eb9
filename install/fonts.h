// Fonts: copies the installation directory's font files into the Fonts folder where missing
// there, and makes Windows load each one it copied.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace install {

// The Fonts value for a font file: "<full name> (TrueType)" for a readable .ttf, the file name
// otherwise.
std::string FontValueName(const std::string& file_name,
                          const std::optional<std::string>& full_name);

// names: the bare font file names of install_dir (the form's font list). Without a Fonts folder
// nothing is copied. Failures are not reported.
void InstallFonts(const std::string& install_dir, const std::optional<std::string>& fonts_folder,
                  const std::vector<std::string>& names);

}  // namespace install
