#include "archive/backup.h"

#include <algorithm>

#include "archive/chunk_decoder.h"
#include "archive/file_io.h"
#include "archive/format.h"
#include "archive/stream_reader.h"
#include "archive/target_path.h"
#include "base/text_rules.h"

using archive::File;
using archive::StoredEntry;
using archive::StreamReader;

namespace {

constexpr const char* kCannotReadFile = "Cannot read file";
constexpr const char* kInsertDisk = "Please insert disk %s and click OK to continue.";

std::string without_leading_zeros(const std::string& text) {
  const auto first = text.find_first_not_of('0');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// The disk number of a marker for OnNeedDisk; a marker without one cannot be answered.
uint16_t disk_number(const std::string& text, const std::string& marker,
                     const std::string& volume) {
  const bool digits =
      !text.empty() && text.size() <= 5 &&
      std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  if (!digits || std::stoul(text) > 0xFFFF)
    throw EConvertError("The volume marker \"" + marker + "\" in " + volume +
                        " names no disk: three digits from 001 to 999 are needed");
  return static_cast<uint16_t>(std::stoul(text));
}

// The text for a file that could not be created.
std::string create_failure(archive::CreateResult r) {
  switch (r) {
    case archive::CreateResult::Link: return "a link stands on its path";
    case archive::CreateResult::NotFile:
      return "something else than a plain file stands at its name";
    case archive::CreateResult::Kept: return "it is a volume of the archive being read";
    default: return "it cannot be created";
  }
}

// Where a target path is trusted up to: the target folder when the path lies in it, else the
// path's own folder (a handler's choice, or a stored place when the folder is empty).
struct Split {
  std::string root, below;
};
Split split_target(const std::string& folder, const std::string& path) {
  if (!folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0)
    return {folder, path.substr(folder.size())};
  const auto cut = path.find_last_of('\\');
  if (cut == std::string::npos) return {std::string(), path};
  return {path.substr(0, cut == 0 ? 1 : cut), path.substr(cut + 1)};
}

}  // namespace

// One data stream of a restore: its bytes go to the output file, and each chunk keeps the
// windows alive and reports progress ("EC2" chunks only while a file is written).
class TBackupFile::Sink final : public archive::StreamSink {
 public:
  Sink(TBackupFile& owner, File* out, bool do_restore)
      : owner_(owner), out_(out), do_restore_(do_restore) {}
  bool go_on() override { return owner_.continue_; }
  bool decode() const override { return do_restore_; }
  void chunk(archive::StreamKind kind, std::span<const uint8_t> bytes) override {
    // A short write is a failed file in both stream kinds.
    if (do_restore_ && !bytes.empty() && !out_->write(bytes.data(), bytes.size()))
      throw EInOutError("Write error", 0);
    owner_.process_messages();
    if (out_ || kind == archive::StreamKind::Lzrw) owner_.chunk_done(bytes.size());
  }

 private:
  TBackupFile& owner_;
  File* out_;
  bool do_restore_;
};

TBackupFile::TBackupFile() = default;
TBackupFile::~TBackupFile() = default;

void TBackupFile::SetBackupMode(TBackupMode mode) {
  if (mode == backup_mode_) return;
  backup_mode_ = mode;
  if (mode == bmIncremental) SetArchiveFlag = true;
}

bool TBackupFile::Restore(std::string ArchiveName, std::string TargetFolder) {
  if (!TargetFolder.empty() && TargetFolder.back() != '\\') TargetFolder += '\\';
  error_.clear();
  failure_.clear();
  folder_ = TargetFolder;
  restored_ = 0;
  written_ = 0;
  continue_ = true;
  if (!archive::file_exists(ArchiveName)) return false;
  if (!decoder_) decoder_ = std::make_unique<archive::ChunkDecoder>();

  StreamReader in(*decoder_);
  read_header(in, ArchiveName);
  do_restore_ = true;
  seen_file_ = false;
  for (auto entry = in.next_entry(); entry.kind != StoredEntry::Kind::End;
       entry = in.next_entry()) {
    if (entry.kind == StoredEntry::Kind::Marker)
      switch_volume(in, ArchiveName, entry.name);
    else
      restore_entry(in, TargetFolder, entry.name);
    if (!continue_) break;
  }
  in.close();

  const bool result = error_.empty() && continue_;
  if (OnProgress) {
    bool ignored = continue_;
    OnProgress(*this, std::string(), 100, ignored);
  }
  if (!error_.empty() && MessageDialog)
    MessageDialog(error_, archive::MessageKind::Error, archive::MessageButtons::Ok);
  return result;
}

void TBackupFile::read_header(StreamReader& in, const std::string& path) {
  volume_ = path;
  const auto header = in.open(path, false);
  total_ = header.total_size;
  reserved_ = header.reserved;
  written_ = 0;
}

void TBackupFile::restore_entry(StreamReader& in, const std::string& folder,
                                const std::string& name) {
  const int32_t stamp = in.read_dos_time();
  last_stamp_ = stamp;
  seen_file_ = true;
  const auto path = archive::target_path(folder, name, RestoreFullPath);
  current_ = path.value_or(folder + text::FileNamePart(name));
  if (archive::is_file_list(name)) {
    do_restore_ = false;
    return RestoreStream(in, nullptr, false);
  }
  if (!path) {
    // A name that would lead outside the target folder fails like a file that cannot be created.
    do_restore_ = false;
    return fail_file("its stored name leads outside the target folder");
  }
  do_restore_ = decide(current_, stamp);
  if (OnRestoreFile) OnRestoreFile(*this, current_, stamp, do_restore_);
  const bool existed = OnFileWritten && do_restore_ && archive::file_exists(current_);
  File out;
  if (do_restore_) do_restore_ = open_output(in, out);
  const bool created = out.is_open();
  if (do_restore_)
    write_file(in, stamp, out);
  else
    RestoreStream(in, nullptr, false);
  if (created && OnFileWritten) OnFileWritten(*this, current_, existed);
}

// Creates the output file of the current entry below the target folder: false when its folder
// cannot be made (the file is skipped); `out` stays closed when the file fails.
bool TBackupFile::open_output(const StreamReader& in, File& out) {
  if (!archive::folder_of(current_)) throw EInOutError("Unable to create directory", 0);
  const Split where = split_target(folder_, current_);
  const auto made = out.create_below(where.root, where.below, in.volume_ids());
  if (made == archive::CreateResult::NoFolder) {
    if (OnFolderFailed) OnFolderFailed(*this, current_);
    return false;
  }
  if (made != archive::CreateResult::Created) failure_ = create_failure(made);
  return true;
}

bool TBackupFile::decide(const std::string& path, int32_t stamp) const {
  if (RestoreMode == rmAll) return true;  // no age needed: spare the look-up per file
  // The entry itself is judged: a link at the name or on the way is no file, wherever it points.
  const Split where = split_target(folder_, path);
  const auto age = archive::entry_dos_time(where.root, where.below);
  switch (RestoreMode) {
    case rmAll: return true;
    case rmNoOverwrite: return !age;
    case rmNewer: return !age || *age < stamp;
    case rmExisting: return age.has_value();
    case rmExistingNewer: return age && *age < stamp;
  }
  return true;
}

void TBackupFile::write_file(StreamReader& in, int32_t stamp, File& out) {
  try {
    if (!out.is_open()) throw EInOutError(failure_.empty() ? "it cannot be created" : failure_, 0);
    RestoreStream(in, &out, true);
    ++restored_;
  } catch (const std::exception& e) {
    fail_file(e.what());
  } catch (...) {
    fail_file("its data cannot be restored");
  }
  if (out.is_open()) {
    out.set_dos_time(stamp);
    out.close();
  }
}

void TBackupFile::fail_file(std::string detail) {
  error_ = kCannotReadFile;
  failure_ = std::move(detail);
  continue_ = false;
}

void TBackupFile::switch_volume(StreamReader& in, const std::string& archive_name,
                                const std::string& marker) {
  in.close();
  const std::string number = archive::volume_number_text(marker);
  const std::string disk_text = without_leading_zeros(number);
  std::string next;
  do {
    if (OnNeedDisk)
      OnNeedDisk(*this, disk_number(disk_text, marker, volume_), continue_);
    else
      continue_ = ask_for_disk(disk_text);
    next = archive::volume_path(volume_base(archive_name), number);
  } while (!archive::file_exists(next) && continue_);
  if (!continue_) return;

  volume_ = next;
  in.open_volume(next);  // a volume read before would make the archive endless
  // Without a file entry before the marker there is nothing to continue: a path left over from
  // an earlier restore must not receive this data.
  const bool append = do_restore_ && seen_file_;
  File out;
  const Split where = split_target(folder_, current_);
  if (append && !out.open_append_below(where.root, where.below))
    throw EInOutError("Cannot open file", 0);
  RestoreStream(in, append ? &out : nullptr, append);
  if (out.is_open()) {
    out.set_dos_time(last_stamp_);
    out.close();
  }
}

std::string TBackupFile::volume_base(const std::string& archive_name) const {
  if (VolumeFolder.empty()) return archive_name;
  const auto sep = archive_name.find_last_of("\\/:");
  const std::string name = sep == std::string::npos ? archive_name : archive_name.substr(sep + 1);
  const bool ends_in_separator = VolumeFolder.find_last_of("\\/:") == VolumeFolder.size() - 1;
  return VolumeFolder + (ends_in_separator ? "" : "\\") + name;
}

bool TBackupFile::ask_for_disk(const std::string& disk_text) {
  if (!MessageDialog) return false;
  std::string text = kInsertDisk;
  text.replace(text.find("%s"), 2, disk_text);
  return MessageDialog(text, archive::MessageKind::Information,
                       archive::MessageButtons::OkCancel) == archive::MessageResult::Ok;
}

void TBackupFile::RestoreStream(StreamReader& in, File* out, bool DoRestore) {
  Sink sink(*this, out, DoRestore);
  in.read_stream(sink);
}

void TBackupFile::chunk_done(std::size_t produced) {
  written_ += static_cast<int64_t>(produced);
  if (OnProgress) OnProgress(*this, current_, percent(), continue_);
}

TPercentage TBackupFile::percent() const {
  if (total_ <= 0) return 100;
  return static_cast<TPercentage>(std::min<int64_t>(100, written_ * 100 / total_));
}

void TBackupFile::process_messages() {
  if (ProcessMessages) ProcessMessages();
}
