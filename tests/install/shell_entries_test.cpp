// Program group over DDE against a recording server of our own, and the desktop shortcut read
// back through the shell link object.
#include <gtest/gtest.h>

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <thread>

#include "install/shell_entries.h"
#include "sys/com_apartment.h"
#include "sys/dde_client.h"
#include "sys/errors.h"
#include "sys/system_message.h"
#include "tests/common/dde_recorder.h"
#include "tests/install/test_support.h"

namespace {

// Quotes inside names are passed through unescaped, and the program path stays unquoted even with
// spaces.
TEST(ProgramGroupCommands, PathUnquotedNamesQuotedAndNothingEscaped) {
  EXPECT_EQ(
      install::ProgramGroupCommands("My \"Best\" Stock", "c:\\program files\\stock\\stock.exe",
                                    "My \"Best\" Stock 2.1"),
      "[CreateGroup(\"My \"Best\" Stock\")]\r\n"
      "[AddItem(c:\\program files\\stock\\stock.exe, \"My \"Best\" Stock 2.1\")]\r\n"
      "[ExitProgMan(1)]\r\n");
}

TEST(ProgramGroup, ServerWithEmptyTopicReceivesTheThreeLinesOnce) {
  sys::DdeInstance dde;
  // CreateProgramGroup only talks DDE through an initialized instance on this thread.
  ASSERT_EQ(dde.Result(), static_cast<UINT>(DMLERR_NO_ERROR));
  testsupport::DdeRecorder server;
  install::CreateProgramGroup("Stock", "c:\\stock\\stock.exe", "Stock 2.1");

  std::vector<std::string> executes = server.WaitForExecutes(1);
  ASSERT_EQ(executes.size(), 1u);
  // The execute data includes its terminating null byte.
  EXPECT_EQ(executes[0], std::string("[CreateGroup(\"Stock\")]\r\n"
                                     "[AddItem(c:\\stock\\stock.exe, \"Stock 2.1\")]\r\n"
                                     "[ExitProgMan(1)]\r\n") +
                             '\0');
}

// Ends our own children named progman.exe (the automatic connect starts one) and counts them.
int EndStartedProgramManagers() {
  // Matches by parent process ID and by case-insensitive executable name, so unrelated progman.exe
  // processes are untouched.
  int ended = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (entry.th32ParentProcessID == GetCurrentProcessId() &&
        lstrcmpiA(entry.szExeFile, "progman.exe") == 0) {
      HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID);
      if (process != nullptr) {
        // Only successful terminations are counted.
        ended += TerminateProcess(process, 0) ? 1 : 0;
        CloseHandle(process);
      }
    }
  }
  CloseHandle(snapshot);
  return ended;
}

// The return of CreateProgramGroup without a server shows the connect attempt does not hang.
TEST(ProgramGroup, NoServerNeitherBlocksNorReports) {
  sys::DdeInstance dde;
  EXPECT_NO_THROW(install::CreateProgramGroup("Stock", "c:\\stock\\stock.exe", "Stock 2.1"));
  // Wine ships a progman.exe that serves no DDE: it is started, and the second try fails too.
  EXPECT_EQ(EndStartedProgramManagers(), 1);
}

// A server is running, but without a DdeInstance the call sends nothing and raises nothing;
// WaitForExecutes returns empty after its wait.
TEST(ProgramGroup, WithoutDdeInstanceNothingIsSent) {
  testsupport::DdeRecorder server;
  EXPECT_NO_THROW(install::CreateProgramGroup("Stock", "c:\\stock\\stock.exe", "Stock 2.1"));
  EXPECT_TRUE(server.WaitForExecutes(1).empty());
}

struct LinkRead {
  std::string path;
  std::string working_folder;
};

// Fields stay "<unreadable>" if the shell link object cannot be created or the file cannot be
// loaded, so a failed read shows up as an assertion mismatch.
LinkRead ReadLink(const std::string& file) {
  sys::ComPtr<IShellLinkA> link;
  sys::ComPtr<IPersistFile> persist;
  LinkRead read{"<unreadable>", "<unreadable>"};
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              link.Receive())) ||
      FAILED(link->QueryInterface(IID_IPersistFile, persist.Receive()))) {
    return read;
  }
  // Widening byte by byte assumes an ASCII path.
  std::wstring wide(file.begin(), file.end());
  if (FAILED(persist->Load(wide.c_str(), STGM_READ))) return read;
  char buffer[MAX_PATH + 1] = {};
  // SLGP_RAWPATH returns the stored path without environment variable expansion.
  link->GetPath(buffer, MAX_PATH, nullptr, SLGP_RAWPATH);
  read.path = buffer;
  link->GetWorkingDirectory(buffer, MAX_PATH);
  read.working_folder = buffer;
  return read;
}

TEST(DesktopShortcut, LinkPointsAtTheProgramAndReplacesAnOldOne) {
  sys::ComApartment com;
  enginetest::ScratchFolder desktop("desktop");
  enginetest::ScratchFolder install_dir("program");
  enginetest::WriteFile(install_dir / "old.exe", "MZ");
  enginetest::WriteFile(install_dir / "stock.exe", "MZ");

  // The second call must replace the first link, since both use the fixed name software.lnk.
  install::CreateDesktopShortcut(install_dir / "old.exe", desktop.path());
  install::CreateDesktopShortcut(install_dir / "stock.exe", desktop.path());

  LinkRead link = ReadLink(desktop / "software.lnk");
  EXPECT_EQ(link.path, install_dir / "stock.exe");
  // Either form of the folder is the same folder to the shell.
  std::string folder = link.working_folder;
  // The shell may store the folder with or without a trailing backslash.
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  EXPECT_EQ(folder, install_dir.path());
}

TEST(DesktopShortcut, WithoutDesktopFolderNoLinkIsSaved) {
  sys::ComApartment com;
  enginetest::ScratchFolder cwd("cwd");
  // The current folder is set to a scratch folder so that a link saved relative to it would be
  // found.
  SetCurrentDirectoryA(cwd.path().c_str());
  EXPECT_NO_THROW(install::CreateDesktopShortcut("c:\\stock\\stock.exe", std::nullopt));
  EXPECT_FALSE(enginetest::Exists(cwd / "software.lnk"));
  EXPECT_FALSE(enginetest::Exists("\\software.lnk"));
  // Restores the current folder so later tests and the scratch removal are not affected.
  SetCurrentDirectoryA(enginetest::ExeFolder().c_str());
}

TEST(DesktopShortcut, LinkObjectUnavailableRaisesOleSysError) {
  enginetest::ScratchFolder desktop("desktop");
  // A thread without COM: creating the link object fails there.
  std::thread([&] {
    try {
      install::CreateDesktopShortcut("c:\\stock\\stock.exe", desktop.path());
      ADD_FAILURE() << "no failure";
    } catch (const EOleSysError& e) {
      EXPECT_EQ(e.ErrorCode, CO_E_NOTINITIALIZED);
      EXPECT_EQ(e.Message(), sys::OleErrorMessage(CO_E_NOTINITIALIZED));
    }
  }).join();
  EXPECT_FALSE(enginetest::Exists(desktop / "software.lnk"));
}

}  // namespace
