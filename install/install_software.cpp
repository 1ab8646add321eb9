#include "install/install_software.h"

#include <windows.h>

#include <optional>

#include "archive/backup.h"
#include "archive/reader.h"
#include "base/exception.h"
#include "install/engine_config.h"
#include "install/file_steps.h"
#include "install/fonts.h"
#include "install/install_paths.h"
#include "install/product_registration.h"
#include "install/shell_entries.h"
#include "sys/file_ops.h"
#include "sys/private_folder.h"
#include "sys/registry.h"

namespace install {
namespace {

constexpr char kGuardedFailure[] = "Registry Updation Errors !!";

void CreateFolders(const std::string& install_dir) {
  // Single level each; a folder that exists or lacks its parent is not a failure. The temporary
  // folder itself is made by HoldTempFolder.
  for (const std::string& folder : {install_dir, EngineFolder(install_dir), TempRoot(install_dir)}) {
    sys::MakeDirectory(folder);
  }
}

// The elevated installer unpacks root.cab and engine.cab into the temporary folder and reads
// them back: a folder planted there beforehand (a junction into the system folder, or one that
// other users may write into) would hand them the installation. Such a folder fails like an
// unreadable archive; ours is held until the restores are done.
void HoldTempFolder(sys::TPrivateFolder& hold, const std::string& install_dir) {
  std::string why;
  if (!hold.Hold(TempRoot(install_dir), TempFolder(install_dir), why)) throw archive::EArchiveUnreadable(why);
}

void RestoreArchive(InstallView& view, const std::string& archive, const std::string& target,
                    std::optional<int> main_bar) {
  view.BackupFile().Restore(archive, target);  // false needs no action: the component reported it
  if (main_bar) view.SetMainBar(*main_bar);
  view.ProcessMessages();
}

void MarkTask(InstallView& view, int task, int main_bar) {
  view.MarkTask(task);
  view.SetMainBar(main_bar);
  view.ProcessMessages();
}

ProductInfo ProductFromView(InstallView& view) {
  return {view.SoftwareName(), view.VersionText(),  view.UserName(),
          view.Organization(), view.SelCompany(),   view.InstallDir(),
          view.BackEndIndex(), view.ServerNameText(), view.RegLines()};
}

void WriteRegistry(InstallView& view, const std::string& engine_folder) {
  sys::TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  registry.SetLazyWrite(false);
  WriteEngineConfig(registry, engine_folder);
  WriteProductRegistration(registry, ProductFromView(view));
}

// Steps 1 to 9: folders, the three restores, the directories and the registry stage.
InstallFolders GuardedStretch(InstallView& view, const SystemFolders& system) {
  const std::string engine = EngineFolder(view.InstallDir());
  CreateFolders(view.InstallDir());
  sys::TPrivateFolder temp_hold;
  HoldTempFolder(temp_hold, view.InstallDir());
  const std::string temp = TempFolder(view.InstallDir());
  RestoreArchive(view, view.SourceFolder() + "setup.cab", temp, 30);
  RestoreArchive(view, temp + "\\root.cab", view.InstallDir(), 50);
  RestoreArchive(view, temp + "\\engine.cab", engine, std::nullopt);
  MarkTask(view, 2, 75);
  InstallFolders folders{view.InstallDir(), view.SourceFolder(), system.windows(), system.system()};
  WriteRegistry(view, engine);
  return folders;
}

void ProgramGroup(InstallView& view) {
  std::string program = view.InstallDir() + "\\" + view.SelExecutable();
  CreateProgramGroup(view.SoftwareName(), program,
                     ApplicationTitle(view.SoftwareName(), view.VersionText()));
}

void RegisterControls(const InstallFolders& folders) {
  const std::string& system_dir = RequireSystemDir(folders);
  RegisterServerLibrary(system_dir + "\\oc30.dll");
  RegisterServerLibrary(system_dir + "\\vcf132.ocx");
}

void CleanUp(const std::string& temp) {
  for (const char* name : {"\\root.cab", "\\engine.cab", "\\logow.nwd", "\\logos.nwd"}) {
    if (sys::FileExists(temp + name)) sys::RemoveFile(temp + name);
  }
  if (unsigned long code = sys::RemoveFolder(temp); code != 0) {
    throw EInOutError(InOutErrorMessage(static_cast<int>(code)), static_cast<int>(code));
  }
}

}  // namespace

std::string InOutErrorMessage(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    default: return "I/O error " + std::to_string(code);
  }
}

void InstallSoftware(InstallView& view, const SystemFolders& system) {
  InstallFolders folders;
  try {
    folders = GuardedStretch(view, system);
  } catch (const std::exception& e) {
    // The user sees one fixed text; the cause goes to the debugger.
    const auto* archive_error = dynamic_cast<const archive::EArchiveUnreadable*>(&e);
    const std::string detail = archive_error ? ": " + archive_error->Detail() : "";
    OutputDebugStringA((std::string("install: ") + e.what() + detail + "\n").c_str());
    throw ECustomError(kGuardedFailure);
  } catch (...) {
    throw ECustomError(kGuardedFailure);
  }
  MarkTask(view, 3, 88);
  ProgramGroup(view);
  CopyListedFiles(view.FileLines(), folders);
  CopySharedLibraries(folders);
  RegisterControls(folders);
  CreateDesktopShortcut(view.InstallDir() + "\\" + view.SelExecutable(), system.desktop());
  InstallFonts(view.InstallDir(), system.fonts(), view.FontFiles(view.InstallDir()));
  CopyProgramExecutable(folders, view.SelExecutable());
  CleanUp(TempFolder(view.InstallDir()));
}

void InstallSoftware(InstallView& view) { InstallSoftware(view, RealSystemFolders()); }

}  // namespace install
