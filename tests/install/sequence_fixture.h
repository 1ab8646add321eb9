// The whole installation sequence with a fake form, small archives made here, a redirected
// HKEY_LOCAL_MACHINE, our own "PROGMAN" server and scratch system folders. The temporary
// folder is the real C:\TEMP\NWD (the test holds a lock on it).
#pragma once

#include <gtest/gtest.h>

#include "archive/writer.h"
#include "install/install_log.h"
#include "install/install_software.h"
#include "sys/com_apartment.h"
#include "sys/dde_client.h"
#include "tests/common/dde_recorder.h"
#include "tests/install/fake_run.h"
#include "tests/install/test_support.h"

namespace enginetest {

inline const char kTempFolder[] = "C:\\TEMP\\NWD";
inline const int32_t kStamp = 0x5A8C6000;  // 2025-04-12 12:00:00

// An archive of the given files of folder, stored under "C:\MEDIUM\<name>".
inline void MakeArchive(const std::string& path, const std::string& folder,
                        const std::vector<std::string>& names) {
  std::vector<archive::SourceFile> files;
  for (const std::string& name : names) {
    std::string file = folder + "\\" + name;
    files.push_back({"C:\\MEDIUM\\" + name, file, ReadFile(file).size(), kStamp});
  }
  archive::write_archive(path, files, {});
}

class Sequence : public ::testing::Test {
 protected:
  Sequence() {
    RemoveTree(kTempFolder);
    for (const char* folder : {"src", "stage", "win", "sys", "desk", "fonts"}) {
      CreateDirectoryA((root / folder).c_str(), nullptr);
    }
    run.request.install_dir = root / "Stock App";
    run.request.source_folder = root / "src\\";
    run.request.file_lines = {"1=%INSDIR%\\data\\stock.dat"};
    run.request.registry_lines = {"Edition=Pro"};
    WriteFile(root / "src\\stock.dat", "listed");
    WriteFile(root / "src\\stock.exe", "medium exe");
    log.Open(root / "install.log");
    folders = {[this] { return std::optional(root / "win"); },
               [this] { return std::optional(root / "sys"); },
               [this] { return std::optional(root / "desk"); },
               [this] { return std::optional(root / "fonts"); }};
  }
  ~Sequence() override { RemoveTree(kTempFolder); }

  std::string Stage(const std::string& name, const std::string& bytes) {
    WriteFile(root / "stage\\" + name, bytes);
    return name;
  }
  void StageLibraries() {
    for (const char* name : {"oc30.dll", "vcf132.ocx"}) {
      std::string kind = name == std::string("oc30.dll") ? oc30_kind : "ok";
      CopyInto(ExeFolder() + "\\regdlls\\" + kind + "\\" + name, root / "stage\\" + name);
    }
  }
  // setup.cab holding root.cab (program, libraries, a font) and engine.cab, plus extras.
  void MakeMedium(const std::vector<std::string>& extras = {}) {
    StageLibraries();
    MakeArchive(root / "stage\\root.cab", root / "stage",
                {Stage("stock.exe", "restored exe"), Stage("mfcans32.dll", "m"),
                 Stage("ntwdblib.dll", "n"), "oc30.dll", "vcf132.ocx", Stage("demo.fon", "f")});
    MakeArchive(root / "stage\\engine.cab", root / "stage", {Stage("idapi32.cfg", "cfg")});
    std::vector<std::string> setup = {"root.cab", "engine.cab", Stage("logow.nwd", "logo")};
    setup.insert(setup.end(), extras.begin(), extras.end());
    MakeArchive(root / "src\\setup.cab", root / "stage", setup);
  }
  void Install() { run.Install(folders); }
  // The cause the user does not see, as the installation log keeps it.
  bool Logged(const std::string& part) {
    return ReadFile(root / "install.log").find(part) != std::string::npos;
  }
  std::string Product(const std::string& name) {
    return ReadString(hklm->Root(), "Software\\NWD", name);
  }

  sys::ComApartment com;
  sys::DdeInstance dde;
  testsupport::DdeRecorder progman;
  ScratchFolder root{"seq"};
  std::unique_ptr<HklmOverride> hklm = std::make_unique<HklmOverride>();
  FakeRun run;
  install::SystemFolders folders;
  std::string oc30_kind = "ok";
  install::LogFile log;
};

}  // namespace enginetest
