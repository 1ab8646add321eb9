// TBackupFile: restores the stored files of an archive (format.h) into a folder, asking for
// further volumes, deciding per file whether to restore it, and reporting progress.
//
// Restore(archive, folder) returns True when the archive was read up to its end entry, no file
// failed and nobody cancelled. It returns False at once, without events, when the archive file
// does not exist. Exceptions leave it for a volume that cannot be opened, whose header is short
// or that was read before in this restore ("Cannot read archive", EArchiveUnreadable), an archive
// that ends inside an entry's name length, name or date-time, a damaged data stream of a skipped
// file, a target path without a folder, and any failure during or after a volume switch. A failure
// while a file is written ends the restore with the error box "Cannot read file" (result False);
// the earlier files stay restored.
//
// Files are written as File::create_below writes them: below the target folder no link is
// followed, an existing file is replaced by a new one, and no volume of this restore is written
// over; each of these fails the file. The restore modes judge the entry at the name itself.
//
// Progress: the bytes written so far in this restore (all volumes) * 100 / the header's total
// size, rounded down and held to 0..100. An archive whose total size is 0 (or less) has nothing
// left to do, so it reports 100.
//
// Owner's seams: ProcessMessages is called after every chunk. MessageDialog shows the volume prompt
// and the error box; without a MessageDialog the prompt counts as Cancel and no error box is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "archive/reader.h"
#include "archive/restore_host.h"
#include "archive/zlib_errors.h"

namespace archive {
class ChunkDecoder;
class StreamReader;
}  // namespace archive

enum TBackupMode { bmAll, bmIncremental };
enum TCompressionLevel { clFastest, clNone, clDefault, clMax };
enum TRestoreMode { rmAll, rmNoOverwrite, rmNewer, rmExisting, rmExistingNewer };
// How many restore modes there are: kept beside the list so that a new mode is counted.
constexpr int kRestoreModeCount = rmExistingNewer + 1;

using TPercentage = uint8_t;  // 0..100

class TBackupFile;
using TProgressEvent = std::function<void(TBackupFile& Sender, std::string Filename,
                                          TPercentage Percent, bool& Continue)>;
using TNeedDiskEvent = std::function<void(TBackupFile& Sender, uint16_t DiskID, bool& Continue)>;
using TRestoreFileEvent =
    std::function<void(TBackupFile& Sender, std::string& Filename, int32_t FA, bool& DoRestore)>;
using TFolderFailedEvent = std::function<void(TBackupFile& Sender, const std::string& Filename)>;
using TFileWrittenEvent =
    std::function<void(TBackupFile& Sender, const std::string& Filename, bool Replaced)>;

class TBackupFile {
 public:
  TBackupFile();
  ~TBackupFile();
  TBackupFile(const TBackupFile&) = delete;
  TBackupFile& operator=(const TBackupFile&) = delete;

  // Always "2.00"; writing it has no effect.
  std::string Version() const { return "2.00"; }
  void SetVersion(const std::string&) {}
  // Switching to bmIncremental also sets SetArchiveFlag.
  TBackupMode BackupMode() const { return backup_mode_; }
  void SetBackupMode(TBackupMode mode);

  // Settings of the writing side; restoring reads none of them.
  std::string BackupTitle;
  TCompressionLevel CompressionLevel = clFastest;
  int32_t MaxSize = 0;
  bool SetArchiveFlag = false;
  bool SaveFileID = false;

  // Restoring.
  TRestoreMode RestoreMode = rmAll;
  bool RestoreFullPath = false;
  TProgressEvent OnProgress;
  TNeedDiskEvent OnNeedDisk;
  TRestoreFileEvent OnRestoreFile;
  // Ours: a file to restore is skipped because its folder cannot be made. The restore goes on
  // as without it; a tool can name the file.
  TFolderFailedEvent OnFolderFailed;
  // Ours: the folder further volumes are looked for in; empty means beside the first volume.
  // OnNeedDisk may set it for the volume it was asked for.
  std::string VolumeFolder;
  // Ours: a file was created (and closed), whole or not; Replaced: a file of that name was there
  // before. An installer records it to take it back later.
  TFileWrittenEvent OnFileWritten;

  archive::ProcessMessagesFn ProcessMessages;
  archive::MessageBoxFn MessageDialog;

  bool Restore(std::string ArchiveName, std::string TargetFolder);

  // The path of the file handled last; kept after the restore.
  const std::string& CurrentFile() const { return current_; }
  // "Cannot read file" after a failed file, else empty.
  const std::string& ErrorText() const { return error_; }
  // Why the file failed, in words for a person (empty when none failed): what stood in its
  // way, or what was wrong with its data.
  const std::string& FailureDetail() const { return failure_; }
  int RestoredCount() const { return restored_; }
  // The bytes the last restore wrote into files.
  int64_t RestoredBytes() const { return written_; }

 private:
  class Sink;  // what one data stream does with its chunks

  // Reads one data stream, writing its bytes to `out` when DoRestore (both kinds).
  void RestoreStream(archive::StreamReader& in, archive::File* out, bool DoRestore);

  void read_header(archive::StreamReader& in, const std::string& path);
  bool open_output(const archive::StreamReader& in, archive::File& out);
  void restore_entry(archive::StreamReader& in, const std::string& folder, const std::string& name);
  bool decide(const std::string& path, int32_t stamp) const;
  // Restores the current entry into `out`, created for it (a closed file fails the entry).
  void write_file(archive::StreamReader& in, int32_t stamp, archive::File& out);
  void switch_volume(archive::StreamReader& in, const std::string& archive_name,
                     const std::string& marker);
  bool ask_for_disk(const std::string& disk_text);
  std::string volume_base(const std::string& archive_name) const;
  void fail_file(std::string detail);
  void chunk_done(std::size_t produced);
  TPercentage percent() const;
  void process_messages();

  TBackupMode backup_mode_ = bmAll;
  std::unique_ptr<archive::ChunkDecoder> decoder_;

  // One restore's state.
  std::string current_;
  std::string error_;
  std::string failure_;
  std::string folder_;  // the target folder, with its "\"
  std::string volume_;  // the volume being read
  int32_t total_ = 0;
  int32_t reserved_ = 0;
  int64_t written_ = 0;
  bool continue_ = true;
  int restored_ = 0;
  bool do_restore_ = true;  // the decision about the last file entry
  bool seen_file_ = false;  // a file entry has come in this restore
  int32_t last_stamp_ = 0;  // the stored date-time of the last file entry
};
