// SIGroupClick: the chosen software's entries go into the window, the unit strings and the
// work lists, in the order of the file's reading; a bad colour stops the choice there.
#include "app/main_form.h"
#include "app/unit_strings.h"
#include "base/text_rules.h"
#include "inf/colors.h"
#include "inf/ini_file.h"
#include "inf/software_key.h"
#include "inf/uninstall_option.h"
#include "sys/ansi_case_fold.h"

void TForm1::SIGroupClick() {
  std::string key = SoftwareKey(SIGroup.Items().at(SIGroup.ItemIndex()));
  IniFile ini = IniFile::Load(SourceFolderPath() + "setup.inf", nullptr, sys::AnsiCaseFold())
                    .value_or(IniFile());
  const std::string setup = key + "_Setup";

  HLabel1.SetCaption(ini.ReadString(setup, "Software", ""));
  HLabel2.SetCaption(HLabel1.Caption());
  NextBtn.SetEnabled(!text::IsBlank(HLabel1.Caption()));
  VLabel1.SetCaption(ini.ReadString(setup, "Version", ""));
  VLabel2.SetCaption(VLabel1.Caption());
  UName.SetText(ini.ReadString(setup, "RegisteredTo", ""));
  main_unit::SelCompany = ini.ReadString(setup, "Company", "");
  UOrg.SetText(main_unit::SelCompany);
  main_unit::SelExecutable = ini.ReadString(setup, "Executable", "");
  main_unit::SelInstallDir = ini.ReadString(setup, "InstallDirectory", "");
  ServerName.SetText(ini.ReadString(setup, "ServerName", ""));
  FountainFill1.SetFromColor(inf::StringToColor(ini.ReadString(setup, "FromColor", "clBlue")));
  FountainFill1.SetToColor(inf::StringToColor(ini.ReadString(setup, "ToColor", "clBlack")));
  Repaint();  // the gradient and the labels over it, at once

  software_key_ = key;
  uninstall_ = inf::UninstallWanted(ini.ReadString(setup, inf::kUninstallEntry, ""));

  RegMemo.SetLines(ini.ReadSectionValues(key + "_Registry"));
  FilesMemo.SetLines(ini.ReadSectionValues(key + "_Files"));
}
