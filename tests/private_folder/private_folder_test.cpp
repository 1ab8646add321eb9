// The temporary folder of the elevated installer: made private, accepted when it is ours,
// refused when it was planted (others may write into it, or it leads elsewhere), and held.
#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <string>

#include "sys/private_folder.h"

namespace {

// A scratch parent folder in the system's temporary folder, removed with its contents.
class PrivateFolderTest : public ::testing::Test {
 protected:
  PrivateFolderTest() {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    parent = std::string(temp) + "private-folder-" + std::to_string(GetCurrentProcessId()) + "-" +
             std::to_string(GetTickCount());
    CreateDirectoryA(parent.c_str(), nullptr);
    folder = parent + "\\NWD";
  }
  ~PrivateFolderTest() override {
    DeleteFileA((folder + "\\x.txt").c_str());
    RemoveDirectoryA(folder.c_str());
    RemoveDirectoryA((parent + "-moved").c_str());
    RemoveDirectoryA(parent.c_str());
  }

  // Makes the folder as someone else would have, with the descriptor in SDDL.
  bool Plant(const char* sddl) {
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &sd, nullptr))
      return false;
    SECURITY_ATTRIBUTES sa{sizeof sa, sd, FALSE};
    const bool made = CreateDirectoryA(folder.c_str(), &sa) != 0;
    LocalFree(sd);
    return made;
  }

  std::string parent, folder;
};

std::string Sddl(const std::string& path) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, nullptr, nullptr, &sd) != ERROR_SUCCESS)
    return "";
  char* text = nullptr;
  std::string s;
  if (ConvertSecurityDescriptorToStringSecurityDescriptorA(
          sd, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr)) {
    s = text;
    LocalFree(text);
  }
  LocalFree(sd);
  return s;
}

bool RunningOnWine() {
  return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// Whether this system keeps the descriptor a folder is made with (Wine 8 does not: it shows
// one made up from the Unix permissions instead).
bool KeepsDescriptors(const std::string& parent) {
  const std::string probe = parent + "\\probe";
  PSECURITY_DESCRIPTOR sd = nullptr;
  ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;OICI;FA;;;WD)", SDDL_REVISION_1, &sd,
                                                       nullptr);
  SECURITY_ATTRIBUTES sa{sizeof sa, sd, FALSE};
  CreateDirectoryA(probe.c_str(), &sa);
  LocalFree(sd);
  const bool kept = Sddl(probe).find("(A;OICI;FA;;;WD)") != std::string::npos;
  RemoveDirectoryA(probe.c_str());
  return kept;
}

// The judgement of an existing folder, on descriptors as text: this runs wherever the security
// calls do, also where the file system keeps no descriptors.
TEST(PrivateFolderJudgement, OnlyAdministratorsSystemAndTheUserMayOwnOrWrite) {
  const std::string user = "S-1-5-21-1-2-3-1001";
  struct Case {
    std::string sddl;
    std::string reason;  // empty: private
  };
  const Case cases[] = {
      {"O:BAD:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)", ""},  // ours
      {"O:" + user + "D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;FA;;;" + user + ")", ""},
      {"O:SYD:P(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)", ""},  // others only read
      {"O:BAD:P(A;OICI;FA;;;BA)(D;OICI;FA;;;WD)", ""},        // a denial harms nobody
      {"O:BAD:(A;OICI;FA;;;WD)", "the folder lets S-1-1-0 write into it"},
      {"O:BAD:P(A;OICI;FA;;;BA)(A;;0x2;;;AU)", "the folder lets S-1-5-11 write into it"},
      {"O:BAD:P(A;OICI;FA;;;BA)(A;OICIIO;GA;;;BU)", "the folder lets S-1-5-32-545 write into it"},
      {"O:BAD:P(A;;WD;;;S-1-5-21-9-9-9-1002)", "the folder lets S-1-5-21-9-9-9-1002 write into it"},
      {"O:BUD:P(A;OICI;FA;;;BA)", "the folder is owned by S-1-5-32-545"},  // its owner may grant
      {"O:BA", "the folder lets everyone write into it"},                  // no access list
  };
  for (const Case& c : cases) EXPECT_EQ(sys::NotPrivateReason(c.sddl, user), c.reason) << c.sddl;
}

TEST_F(PrivateFolderTest, ANewFolderGetsAProtectedDescriptorAndIsReusedLater) {
  sys::TPrivateFolder hold;
  std::string why;
  ASSERT_TRUE(hold.Hold(parent, folder, why)) << why;
  hold.Release();
  // A folder left by an earlier run carries that descriptor: it is used again.
  ASSERT_TRUE(hold.Hold(parent, folder, why)) << why;

  const std::string sddl = Sddl(folder);
  if (!KeepsDescriptors(parent))
    GTEST_SKIP() << "this system keeps no descriptors of folders; it shows " << sddl;
  // Protected, full access for Administrators and SYSTEM (and the running user), nobody else.
  EXPECT_EQ(sddl.rfind("D:P", 0), 0u) << sddl;
  EXPECT_NE(sddl.find("(A;OICI;FA;;;BA)"), std::string::npos) << sddl;
  EXPECT_NE(sddl.find("(A;OICI;FA;;;SY)"), std::string::npos) << sddl;
  EXPECT_EQ(sys::NotPrivateReason("O:BA" + sddl, sys::RunningUserSid()), "") << sddl;
}

TEST_F(PrivateFolderTest, AFolderThatOthersMayWriteIntoIsRefused) {
  struct Case {
    const char* sddl;
    const char* who;
  };
  const Case cases[] = {
      {"D:(A;OICI;FA;;;WD)", "S-1-1-0"},                 // everyone, full access
      {"D:P(A;OICI;FA;;;BA)(A;;0x2;;;AU)", "S-1-5-11"},  // authenticated users may add files
      {"D:P(A;OICI;FA;;;BA)(A;OICIIO;FA;;;BU)", "S-1-5-32-545"},  // and may change what is added
  };
  if (!KeepsDescriptors(parent)) GTEST_SKIP() << "this system keeps no descriptors of folders";
  for (const Case& c : cases) {
    ASSERT_TRUE(Plant(c.sddl)) << c.sddl;
    sys::TPrivateFolder hold;
    std::string why;
    EXPECT_FALSE(hold.Hold(parent, folder, why)) << c.sddl;
    EXPECT_NE(why.find(folder + " lets " + c.who + " write into it"), std::string::npos) << why;
    hold.Release();
    RemoveDirectoryA(folder.c_str());
  }
}

TEST_F(PrivateFolderTest, ReadingRightsForOthersDoNoHarm) {
  ASSERT_TRUE(Plant("D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)"));
  sys::TPrivateFolder hold;
  std::string why;
  EXPECT_TRUE(hold.Hold(parent, folder, why)) << why;
}

TEST_F(PrivateFolderTest, AFileInPlaceOfTheFolderOrItsParentIsRefused) {
  const HANDLE f = CreateFileA(folder.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  CloseHandle(f);
  sys::TPrivateFolder hold;
  std::string why;
  EXPECT_FALSE(hold.Hold(parent, folder, why));
  EXPECT_NE(why.find("is not a folder"), std::string::npos) << why;
  DeleteFileA(folder.c_str());
  EXPECT_FALSE(hold.Hold(parent + "\\missing", parent + "\\missing\\NWD", why));
}

TEST_F(PrivateFolderTest, AHeldFolderCannotBeMovedOrRemoved) {
  sys::TPrivateFolder hold;
  std::string why;
  ASSERT_TRUE(hold.Hold(parent, folder, why)) << why;
  if (MoveFileA(folder.c_str(), (parent + "\\other").c_str())) {
    MoveFileA((parent + "\\other").c_str(), folder.c_str());
    if (RunningOnWine())
      GTEST_SKIP() << "Wine lets a folder held without leave to delete it be moved";
    FAIL() << "the held folder was moved";
  }
  EXPECT_FALSE(MoveFileA(parent.c_str(), (parent + "-moved").c_str()));
  EXPECT_FALSE(RemoveDirectoryA(folder.c_str()));
  // Files come and go inside as before.
  const HANDLE f =
      CreateFileA((folder + "\\x.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  EXPECT_NE(f, INVALID_HANDLE_VALUE);
  CloseHandle(f);
  EXPECT_TRUE(DeleteFileA((folder + "\\x.txt").c_str()));
  hold.Release();
  EXPECT_TRUE(RemoveDirectoryA(folder.c_str()));
}

// A junction or symbolic link as the folder (or its parent) would lead the restores elsewhere,
// for example into the system folder.
TEST_F(PrivateFolderTest, AFolderThatIsALinkIsRefused) {
  const std::string target = parent + "\\target";
  CreateDirectoryA(target.c_str(), nullptr);
  const bool made =
      CreateSymbolicLinkA(folder.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY);
  const DWORD a = GetFileAttributesA(folder.c_str());
  if (!made || a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_REPARSE_POINT)) {
    RemoveDirectoryA(folder.c_str());
    RemoveDirectoryA(target.c_str());
    GTEST_SKIP() << "this system makes no symbolic links to folders that show as reparse points";
  }
  sys::TPrivateFolder hold;
  std::string why;
  EXPECT_FALSE(hold.Hold(parent, folder, why));
  EXPECT_NE(why.find("is a reparse point"), std::string::npos) << why;
  hold.Release();
  RemoveDirectoryA(folder.c_str());
  RemoveDirectoryA(target.c_str());
}

}  // namespace
