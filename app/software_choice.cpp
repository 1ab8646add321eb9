// SIGroupClick: the chosen software's entries go into the window, the unit strings and the
// work lists, in the order of the file's reading; a bad colour stops the choice there.
#include "app/color_value.h"
#include "app/main_form.h"
#include "app/unit_strings.h"
#include "inf/ini_file.h"
#include "sys/ansi_case_fold.h"
#include "inf/software_key.h"

namespace {

// Characters 0 to 32 count as blank at both ends.
bool IsBlank(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

}  // namespace

void TForm1::SIGroupClick() {
  std::string key = SoftwareKey(SIGroup.Items().at(SIGroup.ItemIndex()));
  IniFile ini = IniFile::Load(SourceFolderPath() + "setup.inf", nullptr, sys::AnsiCaseFold())
                    .value_or(IniFile());
  const std::string setup = key + "_Setup";

  HLabel1.SetCaption(ini.ReadString(setup, "Software", ""));
  HLabel2.SetCaption(HLabel1.Caption());
  NextBtn.SetEnabled(!IsBlank(HLabel1.Caption()));
  VLabel1.SetCaption(ini.ReadString(setup, "Version", ""));
  VLabel2.SetCaption(VLabel1.Caption());
  UName.SetText(ini.ReadString(setup, "RegisteredTo", ""));
  main_unit::SelCompany = ini.ReadString(setup, "Company", "");
  UOrg.SetText(main_unit::SelCompany);
  main_unit::SelExecutable = ini.ReadString(setup, "Executable", "");
  main_unit::SelInstallDir = ini.ReadString(setup, "InstallDirectory", "");
  ServerName.SetText(ini.ReadString(setup, "ServerName", ""));
  FountainFill1.SetFromColor(ColorValue(ini.ReadString(setup, "FromColor", "clBlue")));
  FountainFill1.SetToColor(ColorValue(ini.ReadString(setup, "ToColor", "clBlack")));
  Repaint();  // the gradient and the labels over it, at once

  RegMemo.SetLines(ini.ReadSectionValues(key + "_Registry"));
  FilesMemo.SetLines(ini.ReadSectionValues(key + "_Files"));
}
