// A scratch medium folder (setup.inf, setup.cab, the installer's own path inside it), the
// application set up for it, a scripted dialog service, and TForm1 created on demand.
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/main_form.h"
#include "app/unit_strings.h"
#include "tests/common/scratch_folder.h"
#include "tests/ui/scripted_dialogs.h"
#include "ui/application.h"

class WizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A test that walks several cases calls SetUp again: each case starts from an empty folder.
    test_common::remove_tree(folder_);
    std::filesystem::create_directories(folder_);
    ui::Application().Reset();
    ui::Application().SetExeName(Source() + "SETUP.EXE");
    ui::Application().SetScreenWidth(800);
    main_unit::ClearUnitStrings();
  }

  void TearDown() override {
    form.reset();
    ui::Application().Reset();
    main_unit::ClearUnitStrings();
  }

  // The source folder with its trailing "\".
  std::string Source() const { return folder_.string() + "\\"; }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }

  // A medium with both files; `inf` is the text of setup.inf.
  void Medium(const std::string& inf) {
    Write("setup.inf", inf);
    Write("setup.cab", "placeholder");
  }

  TForm1& Create() {
    form = std::make_unique<TForm1>();
    form->Installer = [this](const install::InstallRequest&, install::InstallProgress&,
                             const install::InstallServices&) { ++installs; };
    form->Restart = [this] { ++restarts; };
    return *form;
  }

  // Presses a button as a user or a driver does: through its window.
  static void Press(ui::TSpeedButton& button) { SendMessageA(button.Handle(), BM_CLICK, 0, 0); }

  test_common::ScratchFolder scratch_{"wizard"};
  const std::filesystem::path folder_ = scratch_.root();
  ScriptedDialogs dialogs;
  std::unique_ptr<TForm1> form;
  int installs = 0;
  int restarts = 0;
};

// Two softwares: ACC with every entry, PAY with few.
inline const char* kTwoSoftwares =
    "[Softwares]\r\n"
    "Accounts=ACC\r\n"
    "Payroll=PAY\r\n"
    "[ACC_Setup]\r\n"
    "Software=Accounts Manager\r\n"
    "Version=Version 2.1\r\n"
    "RegisteredTo=Jane Doe\r\n"
    "Company=Example Ltd\r\n"
    "Executable=accounts.exe\r\n"
    "InstallDirectory=C:\\Apps\\Acc\r\n"
    "ServerName=dbServer\r\n"
    "FromColor=clRed\r\n"
    "ToColor=clBlack\r\n"
    "[ACC_Registry]\r\n"
    "Path=\"c:\\data\"\r\n"
    "Empty=\r\n"
    "Mode=fast\r\n"
    "[ACC_Files]\r\n"
    "1=%INSDIR%\\a.txt\r\n"
    "[PAY_Setup]\r\n"
    "Software=Payroll\r\n"
    "Version=Version 1.0\r\n";
