// A folder for files that an elevated installer writes and reads back (its temporary folder at
// the drive root, which any user could make beforehand): only administrators, the system and
// the running user may write into it, it is no link to somewhere else, and it stays where it is
// while it is held.
#pragma once

#include <string>

namespace sys {

class TPrivateFolder {
 public:
  TPrivateFolder() = default;
  ~TPrivateFolder();
  TPrivateFolder(const TPrivateFolder&) = delete;
  TPrivateFolder& operator=(const TPrivateFolder&) = delete;

  // Makes `folder` inside `parent` when it is missing, with a protected security descriptor
  // (full access for Administrators, SYSTEM and the running user; nothing inherited), then
  // holds both so that neither can be moved, replaced or removed until this object goes.
  // False, with the reason in `why`, when `parent` or `folder` is a reparse point (symbolic
  // link, junction, mount point) or not a folder, or when `folder` was there already and
  // someone else may write into it or own it. A folder left by an earlier run passes.
  bool Hold(const std::string& parent, const std::string& folder, std::string& why);
  void Release();

 private:
  void* parent_ = nullptr;  // HANDLEs, held without leave to delete or rename
  void* folder_ = nullptr;
};

// The judgement Hold passes on an existing folder, for a descriptor in SDDL: empty when only
// Administrators, SYSTEM and `user` (a SID string) own it or may write into it or into what it
// will hold, else why not ("the folder lets S-1-1-0 write into it").
std::string NotPrivateReason(const std::string& sddl, const std::string& user);
// The SID string of the user this process runs as.
std::string RunningUserSid();

}  // namespace sys
