#include "install/install_software.h"

#include <windows.h>

#include <optional>

#include "archive/backup.h"
#include "archive/reader.h"
#include "base/exception.h"
#include "install/engine_config.h"
#include "install/file_steps.h"
#include "install/fonts.h"
#include "install/install_log.h"
#include "install/install_paths.h"
#include "install/product_registration.h"
#include "install/shell_entries.h"
#include "install/uninstall_entry.h"
#include "install/uninstall_recorder.h"
#include "sys/file_list.h"
#include "sys/file_ops.h"
#include "sys/private_folder.h"
#include "sys/registry.h"

namespace install {
namespace {

constexpr char kGuardedFailure[] = "Registry Updation Errors !!";

// The folders made, for the uninstall record, which can start only once the first exists.
std::vector<std::string> CreateFolders(const std::string& install_dir) {
  // Single level each; a folder that exists or lacks its parent is not a failure. The temporary
  // folder itself is made by HoldTempFolder.
  std::vector<std::string> created;
  for (const std::string& folder :
       {install_dir, EngineFolder(install_dir), TempRoot(install_dir)}) {
    const bool existed = sys::DirectoryExists(folder);
    sys::MakeDirectory(folder);
    const bool made = !existed && sys::DirectoryExists(folder);
    if (made) created.push_back(folder);
    Log("folder " + folder + (existed ? ": exists" : made ? ": created" : ": not created"));
  }
  return created;
}

// "Uninstall=Yes": the record beside the installation, the uninstaller and the entry in the
// installed programs come first, so that whatever follows can be taken back.
void StartUninstallRecord(UninstallRecorder& recorder, const InstallRequest& request,
                          const std::vector<std::string>& created) {
  if (!request.uninstall) return;
  const std::string path = request.install_dir + "\\" + uninstall::kRecordFileName;
  if (unsigned long code = recorder.Open(path, request.software_key, request.software_name);
      code != 0) {
    Log("cannot open the uninstall record " + path + ": " + SystemError(code));
    throw EInOutError("Cannot write the uninstall record " + path, static_cast<int>(code));
  }
  for (const std::string& folder : created) RecordFolderCreated(folder);
  RegisterUninstaller(request);
}

// The elevated installer unpacks root.cab and engine.cab into the temporary folder and reads
// them back: a folder planted there beforehand (a junction into the system folder, or one that
// other users may write into) would hand them the installation. Such a folder fails like an
// unreadable archive; ours is held until the restores are done.
void HoldTempFolder(sys::TPrivateFolder& hold, const std::string& install_dir) {
  std::string why;
  const bool existed = sys::DirectoryExists(TempFolder(install_dir));
  if (!hold.Hold(TempRoot(install_dir), TempFolder(install_dir), why))
    throw archive::EArchiveUnreadable(why);
  if (!existed) RecordFolderCreated(TempFolder(install_dir));
  Log("folder " + TempFolder(install_dir) + ": held for the restores");
}

// One run's request, progress and services, so each step below is a call of a few lines.
struct Run {
  const InstallRequest& request;
  InstallProgress& progress;
  const InstallServices& services;
  UninstallRecorder& recorder;
};

// The component tells the record each file it writes, for this run only.
class RestoreRecording {
 public:
  explicit RestoreRecording(TBackupFile& backup) : backup_(backup) {
    if (Recording())
      backup_.OnFileWritten = [](TBackupFile&, const std::string& path, bool existed) {
        RecordFileWritten(path, existed);
      };
  }
  ~RestoreRecording() { backup_.OnFileWritten = nullptr; }
  RestoreRecording(const RestoreRecording&) = delete;
  RestoreRecording& operator=(const RestoreRecording&) = delete;

 private:
  TBackupFile& backup_;
};

void Reach(Run& run, const Milestone& milestone) {
  run.progress.Reach(milestone);
  run.progress.ProcessMessages();
}

void RestoreArchive(Run& run, const std::string& archive, const std::string& target,
                    std::optional<Milestone> reached) {
  Log("restore " + archive + " into " + target);
  // The system's tick count: the C++ clock would bring the POSIX thread library's along.
  const DWORD started = GetTickCount();
  // False needs no action: the component reported it.
  RestoreRecording recording(run.services.backup);
  const bool restored = run.services.backup.Restore(archive, target);
  if (LogOpen()) {
    const DWORD elapsed_ms = GetTickCount() - started;
    const std::string& error = run.services.backup.ErrorText();
    Log("restored " + std::to_string(run.services.backup.RestoredCount()) + " files (" +
        std::to_string(run.services.backup.RestoredBytes()) + " bytes) from " + archive + " in " +
        std::to_string(elapsed_ms) + " ms" +
        (restored                   ? ""
         : sys::FileExists(archive) ? ", incomplete"
                                    : ", archive missing") +
        (error.empty() ? "" : " (" + error + ")"));
  }
  if (reached)
    Reach(run, *reached);
  else
    run.progress.ProcessMessages();
}

void WriteRegistry(const InstallRequest& request, const std::string& engine_folder) {
  sys::TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  registry.SetLazyWrite(false);
  WriteEngineConfig(registry, engine_folder);
  WriteProductRegistration(registry, request);
}

// Steps 1 to 9: folders, the three restores, the directories and the registry stage.
InstallFolders GuardedStretch(Run& run) {
  const std::string& dir = run.request.install_dir;
  const std::string engine = EngineFolder(dir);
  StartUninstallRecord(run.recorder, run.request, CreateFolders(dir));
  sys::TPrivateFolder temp_hold;
  HoldTempFolder(temp_hold, dir);
  const std::string temp = TempFolder(dir);
  Log("step: archives");
  RestoreArchive(run, run.request.source_folder + "setup.cab", temp, kSetupCabRestored);
  RestoreArchive(run, temp + "\\root.cab", dir, kRootCabRestored);
  RestoreArchive(run, temp + "\\engine.cab", engine, std::nullopt);
  Reach(run, kFilesRestored);
  InstallFolders folders{dir, run.request.source_folder, run.services.system.windows(),
                         run.services.system.system()};
  Log("step: registry (database engine configuration, product registration)");
  WriteRegistry(run.request, engine);
  return folders;
}

std::string ProgramPath(const InstallRequest& request) {
  return request.install_dir + "\\" + request.executable;
}

void ProgramGroup(const InstallRequest& request) {
  RecordGroup(request.software_name);
  CreateProgramGroup(request.software_name, ProgramPath(request),
                     ApplicationTitle(request.software_name, request.version));
}

void RegisterControls(const InstallFolders& folders) {
  const std::string& system_dir = RequireSystemDir(folders);
  for (const char* name : {"\\oc30.dll", "\\vcf132.ocx"}) {
    RecordControl(system_dir + name);
    RegisterServerLibrary(system_dir + name);
  }
}

void CleanUp(const std::string& temp) {
  for (const char* name : {"\\root.cab", "\\engine.cab", "\\logow.nwd", "\\logos.nwd"}) {
    if (sys::FileExists(temp + name)) {
      sys::RemoveFile(temp + name);
      Log("deleted " + temp + name);
    }
  }
  if (unsigned long code = sys::RemoveFolder(temp); code != 0) {
    Log("cannot remove " + temp + ": " + SystemError(code));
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

std::vector<std::string> FontFilesOf(const std::string& folder) {
  return sys::ListFolderFiles(folder, sys::kFontMask);
}

InstallServices RealServices(TBackupFile& backup) {
  return {backup, FontFilesOf, RealSystemFolders()};
}

void InstallSoftware(const InstallRequest& request, InstallProgress& progress,
                     const InstallServices& services) {
  UninstallRecorder recorder;
  Run run{request, progress, services, recorder};
  InstallFolders folders;
  Log("step: folders");
  try {
    folders = GuardedStretch(run);
  } catch (const std::exception& e) {
    // The user sees one fixed text; the cause goes to the debugger and the log.
    const auto* archive_error = dynamic_cast<const archive::EArchiveUnreadable*>(&e);
    const std::string detail = archive_error ? ": " + archive_error->Detail() : "";
    OutputDebugStringA((std::string("install: ") + e.what() + detail + "\n").c_str());
    Log("failed: " + Describe(e) + detail + " (shown as \"" + kGuardedFailure + "\")");
    throw ECustomError(kGuardedFailure);
  } catch (...) {
    Log(std::string("failed: unknown exception (shown as \"") + kGuardedFailure + "\")");
    throw ECustomError(kGuardedFailure);
  }
  Reach(run, kRegistryWritten);
  Log("step: program group");
  ProgramGroup(request);
  Log("step: listed files");
  CopyListedFiles(request.file_lines, folders);
  Log("step: shared libraries");
  CopySharedLibraries(folders);
  Log("step: control registration");
  RegisterControls(folders);
  Log("step: desktop shortcut");
  CreateDesktopShortcut(ProgramPath(request), services.system.desktop());
  Log("step: fonts");
  InstallFonts(request.install_dir, services.system.fonts(),
               services.font_files(request.install_dir));
  Log("step: program executable");
  CopyProgramExecutable(folders, request.executable);
  Log("step: clean-up");
  CleanUp(TempFolder(request.install_dir));
  if (Recording()) SetEstimatedSize(request.software_key, RecordedBytes());
}

}  // namespace install
