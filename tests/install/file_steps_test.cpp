// Listed files with their folder macros, the shared libraries, control registration with its
// three error texts, and the program executable; all on real folders.
#include <gtest/gtest.h>

#include "install/file_steps.h"
#include "sys/errors.h"
#include "sys/system_message.h"
#include "tests/install/test_support.h"

namespace {

using enginetest::Exists;
using enginetest::ReadFile;
using enginetest::ScratchFolder;
using enginetest::WriteFile;

// Each test gets a fresh scratch tree: inst, win and sys serve as the install, Windows and system
// folders, and src holds source files whose content names the file, so a read shows which source
// was copied.
class ListedFiles : public ::testing::Test {
 protected:
  ListedFiles() {
    for (const char* folder : {"inst", "win", "sys", "src"})
      CreateDirectoryA((root / folder).c_str(), nullptr);
    for (const char* name : {"stock.dat", "stockrt.dll", "inststock.ini", "x.dat", "noeq.dat"}) {
      WriteFile(root / "src" + "\\" + name, std::string("new ") + name);
    }
    // Only the source folder is given with a trailing "\".
    folders = {root / "inst", root / "src" + "\\", root / "win", root / "sys"};
  }
  ScratchFolder root{"listed"};
  install::InstallFolders folders;
};

TEST_F(ListedFiles, MacrosExpandOnlyAtTheStartAndFoldersAreMade) {
  // An older file at the target shows that a listed copy overwrites it.
  WriteFile(root / "sys\\stockrt.dll", "older");
  // Macro matching ignores case: "%WinDir%\deep\er\x.dat" becomes root\win\deep\er\x.dat, the
  // missing folders are made, and src\x.dat is copied there. The blank line yields no copy and no
  // error, and " %INSDIR%\noeq.dat " is trimmed before use.
  install::CopyListedFiles({"1=%insdir%\\data\\stock.dat", "2=%SYSDIR%\\stockrt.dll",
                            "3=%INSDIR%stock.ini", "4=" + root.path() + "\\%INSDIR%\\x.dat",
                            "5=%WinDir%\\deep\\er\\x.dat", "   ", " %INSDIR%\\noeq.dat "},
                           folders);
  struct Case {
    std::string target, content;
  } cases[] = {
      {root / "inst\\data\\stock.dat", "new stock.dat"},
      {root / "sys\\stockrt.dll", "new stockrt.dll"},  // replaced, whatever was there
      {root / "inststock.ini", "new inststock.ini"},   // no "\" after the macro: the name grows
      {root / "%INSDIR%\\x.dat", "new x.dat"},         // macro not at the start stays
      {root / "win\\deep\\er\\x.dat", "new x.dat"},
      {root / "inst\\noeq.dat", "new noeq.dat"},  // a line without "=" is all target
  };
  for (const Case& c : cases) EXPECT_EQ(ReadFile(c.target), c.content) << c.target;
}

TEST_F(ListedFiles, TargetsWithoutAReachableFolderStopWithUnableToCreateDirectory) {
  // Relative targets resolve against the current directory, set to root here so any stray "data"
  // folder would show up inside it.
  SetCurrentDirectoryA(root.path().c_str());
  for (const char* line : {"5=readme.txt", "6=data\\x.dat", "7="}) {
    try {
      // The copy before the failing line stays and the one after it never runs, which the three
      // checks below confirm for each line.
      install::CopyListedFiles({"1=%INSDIR%\\x.dat", line, "9=%INSDIR%\\stock.dat"}, folders);
      ADD_FAILURE() << line << ": no failure";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Unable to create directory") << line;
    }
    EXPECT_TRUE(Exists(root / "inst\\x.dat")) << line;
    EXPECT_FALSE(Exists(root / "inst\\stock.dat")) << line;
    EXPECT_FALSE(Exists(root / "data")) << line;
  }
  // The current directory is shared by the whole process, so it is set back to the executable's
  // folder.
  SetCurrentDirectoryA(enginetest::ExeFolder().c_str());
}

TEST_F(ListedFiles, UnknownWindowsDirectoryNeverBecomesAPath) {
  // Without a Windows folder a %WINDIR% target throws rather than producing a path, while %SYSDIR%
  // targets still copy.
  folders.windows_dir.reset();
  EXPECT_THROW(install::CopyListedFiles({"1=%WINDIR%\\x.dat"}, folders), ECustomError);
  EXPECT_NO_THROW(install::CopyListedFiles({"1=%SYSDIR%\\x.dat"}, folders));
  EXPECT_TRUE(Exists(root / "sys\\x.dat"));
}

TEST_F(ListedFiles, SharedLibrariesCopiedOnlyWhereMissingAndProgramReplaced) {
  // The libraries are taken from the install folder and copied to the system folder only where
  // absent; ntwdblib.dll already exists there and keeps its old content.
  for (const char* name : {"mfcans32.dll", "ntwdblib.dll", "oc30.dll", "vcf132.ocx"}) {
    WriteFile(root / "inst" + "\\" + name, std::string("installed ") + name);
  }
  WriteFile(root / "sys\\ntwdblib.dll", "older");
  install::CopySharedLibraries(folders);
  EXPECT_EQ(ReadFile(root / "sys\\mfcans32.dll"), "installed mfcans32.dll");
  EXPECT_EQ(ReadFile(root / "sys\\ntwdblib.dll"), "older");
  EXPECT_EQ(ReadFile(root / "sys\\vcf132.ocx"), "installed vcf132.ocx");
  EXPECT_EQ(ReadFile(root / "inst\\oc30.dll"), "installed oc30.dll");  // the source stays

  // With no stock.exe in the source folder the copy leaves the existing program alone; once one
  // appears there, it replaces the installed one.
  WriteFile(root / "inst\\stock.exe", "restored");
  install::CopyProgramExecutable(folders, "stock.exe");
  EXPECT_EQ(ReadFile(root / "inst\\stock.exe"), "restored");  // none in the source folder
  WriteFile(root / "src\\stock.exe", "from medium");
  install::CopyProgramExecutable(folders, "stock.exe");
  EXPECT_EQ(ReadFile(root / "inst\\stock.exe"), "from medium");

  // Without a system folder the shared library copy throws.
  folders.system_dir.reset();
  EXPECT_THROW(install::CopySharedLibraries(folders), ECustomError);
}

// The built test library of one kind, copied to a scratch folder (registering leaves a mark).
std::string StageLibrary(const ScratchFolder& dir, const std::string& kind) {
  // Every kind is staged under the same name, oc30.dll, in its own folder, so the marks and
  // deletions of one case cannot meet another's.
  std::string path = dir / "oc30.dll";
  enginetest::CopyInto(enginetest::ExeFolder() + "\\regdlls\\" + kind + "\\oc30.dll", path);
  return path;
}

TEST(RegisterServerLibrary, RegistersOrRaisesTheRightError) {
  ScratchFolder ok_dir("regok"), fail_dir("regfail"), none_dir("regnone"),
      missing_dir("regmissing");
  std::string ok = StageLibrary(ok_dir, "ok");
  EXPECT_NO_THROW(install::RegisterServerLibrary(ok));
  // The ok build writes "<path>.registered" when its entry point runs, so this file proves
  // registration happened.
  EXPECT_TRUE(Exists(ok + ".registered"));

  struct Case {
    std::string path, message;
  } cases[] = {
      {StageLibrary(fail_dir, "fail"), "OLE error a0041234"},
      {StageLibrary(none_dir, "noentry"),
       "Win32 Error.  Code: 127.\n" + sys::SysErrorMessage(ERROR_PROC_NOT_FOUND)},
      {missing_dir / "oc30.dll",
       sys::SysErrorMessage(ERROR_MOD_NOT_FOUND) + ": " + (missing_dir / "oc30.dll")},
  };
  // A failing HRESULT from the entry point gives the OLE text, a missing entry point gives the
  // numbered Win32 text for code 127, and an absent file gives the module-not-found text followed
  // by the path.
  for (const Case& c : cases) {
    try {
      install::RegisterServerLibrary(c.path);
      ADD_FAILURE() << c.path << ": no failure";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // The library was freed after the failure: it can be deleted.
  EXPECT_TRUE(DeleteFileA(cases[0].path.c_str()));
  EXPECT_TRUE(DeleteFileA(cases[1].path.c_str()));
}

TEST(SystemMessages, TextsAndFallbacks) {
  std::string text = sys::SysErrorMessage(ERROR_FILE_NOT_FOUND);
  ASSERT_FALSE(text.empty());
  // The system text comes back with its trailing period and blanks removed.
  EXPECT_NE(text.back(), '.');
  EXPECT_GT(static_cast<unsigned char>(text.back()), 32);
  // A code with no system text gives an empty string; OleErrorMessage then falls back to "OLE
  // error" and the code in lowercase hex, while a code the system knows gives its text.
  EXPECT_EQ(sys::SysErrorMessage(0xA0041234), "");
  EXPECT_EQ(sys::OleErrorMessage(static_cast<long>(0xA0041234)), "OLE error a0041234");
  EXPECT_EQ(sys::OleErrorMessage(E_OUTOFMEMORY), sys::SysErrorMessage(E_OUTOFMEMORY));
  // Code 0 gives a fixed text; any other code gives "Win32 Error.  Code: n." and the system text
  // on the next line.
  EXPECT_EQ(sys::Win32ErrorMessage(0), "A Win32 API function failed");
  EXPECT_EQ(sys::Win32ErrorMessage(5), "Win32 Error.  Code: 5.\n" + sys::SysErrorMessage(5));
}

}  // namespace
