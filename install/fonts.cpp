/*
 * Copies each named font file from the installation directory into the Fonts folder unless a file
 * of that name is already there, then registers it. The uninstall record learns of the file, the
 * key and the value before the value is written under HKEY_LOCAL_MACHINE and Windows loads the
 * font. Running programs hear of the change once, after the loop, and only if a font was copied.
 */
#include "install/fonts.h"

#include <windows.h>

#include <cstdio>

#include "install/font_name.h"
#include "sys/file_ops.h"
#include "sys/registry.h"
#include "install/install_log.h"
#include "install/uninstall_recorder.h"

namespace install {
namespace {

bool HasExtension(const std::string& name, const char* extension) {
  // Compares the last four characters without regard to case, so "ARIAL.TTF" matches ".ttf"; names
  // shorter than four characters never match.
  return name.size() >= 4 && lstrcmpiA(name.c_str() + name.size() - 4, extension) == 0;
}

std::optional<std::string> ReadFullName(const std::string& path) {
  // stdio rather than a stream: streams bring the locale machinery into setup.exe.
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return std::nullopt;
  std::vector<uint8_t> data;
  uint8_t buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
    data.insert(data.end(), buffer, buffer + n);
  std::fclose(in);
  return TrueTypeFullName(data);
}

// Windows loads at start only the fonts listed here.
const char* FontsKey() {
  // The high bit of GetVersion is set on the Windows 95 family, which keeps the list under a
  // different key.
  bool nine_x = (GetVersion() & 0x80000000u) != 0;
  return nine_x ? "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Fonts"
                : "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
}

void RegisterFont(const std::string& path, const std::string& file_name) {
  std::optional<std::string> full_name;
  if (HasExtension(file_name, ".ttf")) full_name = ReadFullName(path);
  sys::RegKey key;
  const std::string value = FontValueName(file_name, full_name);
  // The key is recorded before it is created, and the value only once the key has opened. The font
  // is recorded and loaded either way.
  RecordKeyCreation(FontsKey());
  if (key.Create(HKEY_LOCAL_MACHINE, FontsKey()) == ERROR_SUCCESS) {
    RecordValueWrite(FontsKey(), value);
    key.SetString(value, file_name);
  }
  RecordFont(path);
  AddFontResourceA(path.c_str());
}

}  // namespace

std::string FontValueName(const std::string& file_name,
                          const std::optional<std::string>& full_name) {
  if (full_name && HasExtension(file_name, ".ttf")) return *full_name + " (TrueType)";
  return file_name;
}

void InstallFonts(const std::string& install_dir, const std::optional<std::string>& fonts_folder,
                  const std::vector<std::string>& names) {
  if (!fonts_folder) {
    Log("fonts skipped: the Fonts folder is unknown");
    return;
  }
  bool added = false;
  for (const std::string& name : names) {
    std::string target = *fonts_folder + "\\" + name;
    if (sys::FileExists(target)) {
      Log("font " + name + " skipped: present in " + *fonts_folder);
      continue;
    }
    if (sys::CopyFileTo(install_dir + "\\" + name, target, true)) {
      // False because the target was just found absent.
      RecordFileWritten(target, false);
      RegisterFont(target, name);
      Log("font " + name + " installed");
      added = true;
    } else {
      Log("font " + name + " not copied: " + SystemError(GetLastError()));
    }
  }
  // Tell running programs once; a hung window must not hold up the installation.
  if (added) {
    SendMessageTimeoutA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0, SMTO_ABORTIFHUNG, 1000, nullptr);
  }
}

}  // namespace install
