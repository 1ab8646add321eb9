#include "sys/private_folder.h"

// clang-format off
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
// clang-format on

#include <memory>
#include <vector>

namespace sys {

namespace {

// Everything that lets a holder change what the folder holds or who may.
constexpr DWORD kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA |
                               FILE_DELETE_CHILD | FILE_WRITE_ATTRIBUTES | DELETE | WRITE_DAC |
                               WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL | MAXIMUM_ALLOWED;

struct LocalFreeDeleter {
  void operator()(void* p) const { LocalFree(p); }
};
using LocalPtr = std::unique_ptr<void, LocalFreeDeleter>;

// The user of this process's token as a SID string.
std::string TokenUserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size ? size : 1);
  std::string text;
  char* sid_text = nullptr;
  if (GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
      ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid_text)) {
    text = sid_text;
    LocalFree(sid_text);
  }
  CloseHandle(token);
  return text;
}

std::string SidText(PSID sid) {
  char* text = nullptr;
  if (!sid || !ConvertSidToStringSidA(sid, &text)) return {};
  std::string s = text;
  LocalFree(text);
  return s;
}

// Administrators, the system, the creator-owner placeholder and the running user.
bool Trusted(const std::string& sid, const std::string& user) {
  return sid == "S-1-5-32-544" || sid == "S-1-5-18" || sid == "S-1-3-0" ||
         (!user.empty() && sid == user);
}

// Opens a folder itself (not what a reparse point leads to), letting others read and write in
// it but not delete or rename it while the handle lives.
HANDLE OpenHeld(const std::string& path) {
  return CreateFileA(path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// Empty when the held handle is a plain folder, else why not.
std::string NotPlainFolder(HANDLE h, const std::string& path) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info)) return path + ": its attributes cannot be read";
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return path + " is a reparse point";
  if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return path + " is not a folder";
  return {};
}

// Empty when only trusted accounts own the folder or may write into it (or into what it will
// hold), else why not.
std::string Judge(PSID owner, PACL dacl, const std::string& path, const std::string& user) {
  if (!Trusted(SidText(owner), user)) return path + " is owned by " + SidText(owner);
  if (!dacl) return path + " lets everyone write into it";
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    ACE_HEADER* ace = nullptr;
    if (!GetAce(dacl, i, reinterpret_cast<void**>(&ace)))
      return path + ": its access list cannot be read";
    if (ace->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    const auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(ace);
    const std::string sid = SidText(const_cast<DWORD*>(&allowed->SidStart));
    if ((allowed->Mask & kWriteRights) && !Trusted(sid, user))
      return path + " lets " + sid + " write into it";
  }
  return {};
}

std::string OpenToOthers(HANDLE h, const std::string& path, const std::string& user) {
  PSID owner = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (GetSecurityInfo(h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                      &owner, nullptr, &dacl, nullptr, &sd) != ERROR_SUCCESS)
    return path + ": its security descriptor cannot be read";
  const LocalPtr hold(sd);
  return Judge(owner, dacl, path, user);
}

bool MakePrivate(const std::string& path, const std::string& user) {
  // Protected (P): nothing inherited from the drive root, where every user may add folders.
  std::string sddl = "D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)";
  if (!user.empty()) sddl += "(A;OICI;FA;;;" + user + ")";
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &sd,
                                                            nullptr))
    return false;
  const LocalPtr hold(sd);
  SECURITY_ATTRIBUTES sa{sizeof sa, sd, FALSE};
  return CreateDirectoryA(path.c_str(), &sa) != 0;
}

}  // namespace

std::string NotPrivateReason(const std::string& sddl, const std::string& user) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &sd,
                                                            nullptr))
    return "the descriptor " + sddl + " cannot be read";
  const LocalPtr hold(sd);
  PSID owner = nullptr;
  PACL dacl = nullptr;
  BOOL defaulted = FALSE, present = FALSE;
  GetSecurityDescriptorOwner(sd, &owner, &defaulted);
  GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted);
  return Judge(owner, present ? dacl : nullptr, "the folder", user);
}

std::string RunningUserSid() { return TokenUserSid(); }

TPrivateFolder::~TPrivateFolder() { Release(); }

void TPrivateFolder::Release() {
  for (void** h : {&folder_, &parent_}) {
    if (*h) CloseHandle(*h);
    *h = nullptr;
  }
}

bool TPrivateFolder::Hold(const std::string& parent, const std::string& folder, std::string& why) {
  Release();
  const std::string user = TokenUserSid();
  const HANDLE p = OpenHeld(parent);
  if (p == INVALID_HANDLE_VALUE) {
    why = parent + " cannot be opened";
    return false;
  }
  parent_ = p;
  if (why = NotPlainFolder(p, parent); !why.empty()) return false;
  // Made now, it carries our descriptor; it is checked all the same, for someone may have put
  // another in its place between the making and the holding.
  MakePrivate(folder, user);
  const HANDLE f = OpenHeld(folder);
  if (f == INVALID_HANDLE_VALUE) {
    why = folder + " cannot be opened";
    return false;
  }
  folder_ = f;
  if (why = NotPlainFolder(f, folder); !why.empty()) return false;
  why = OpenToOthers(f, folder, user);
  return why.empty();
}

}  // namespace sys
