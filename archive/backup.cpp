#include "archive/backup.h"

#include <algorithm>

#include "archive/chunk_decoder.h"
#include "archive/file_io.h"
#include "archive/format.h"
#include "archive/reader.h"
#include "archive/target_path.h"

using archive::ArchiveReader;
using archive::File;

namespace {

constexpr const char* kCannotReadArchive = "Cannot read archive";
constexpr const char* kCannotReadFile = "Cannot read file";
constexpr const char* kInvalidArchiveType = "Invalid archive type";
constexpr const char* kInsertDisk = "Please insert disk %s and click OK to continue.";

std::string without_leading_zeros(const std::string& text) {
  const auto first = text.find_first_not_of('0');
  return first == std::string::npos ? std::string() : text.substr(first);
}

uint16_t disk_number(const std::string& text) {
  const bool digits = !text.empty() && text.size() <= 5 &&
                      std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  if (!digits || std::stoul(text) > 0xFFFF)
    throw EConvertError("'" + text + "' is not a valid integer value");
  return static_cast<uint16_t>(std::stoul(text));
}

}  // namespace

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
  restored_ = 0;
  continue_ = true;
  if (!archive::file_exists(ArchiveName)) return false;
  if (!decoder_) decoder_ = std::make_unique<archive::ChunkDecoder>();

  ArchiveReader in;
  read_header(in, ArchiveName);
  do_restore_ = true;
  seen_file_ = false;
  int32_t name_length = 0;
  do {
    name_length = in.read_i32("name length");
    if (name_length > 0) {
      const std::string name = in.read_text(name_length, "name");
      if (archive::is_volume_marker(name))
        switch_volume(in, ArchiveName, name);
      else
        restore_entry(in, TargetFolder, name);
    }
  } while (name_length != archive::kEndEntry && continue_);
  in.close();

  const bool result = error_.empty() && continue_;
  if (OnProgress) {
    bool ignored = continue_;
    OnProgress(*this, std::string(), 100, ignored);
  }
  if (!error_.empty() && MessageBox)
    MessageBox(error_, archive::MessageKind::Error, archive::MessageButtons::Ok);
  return result;
}

void TBackupFile::read_header(ArchiveReader& in, const std::string& path) {
  if (!in.open(path)) throw Exception(kCannotReadArchive);
  try {
    const int32_t title_length = in.read_i32("title length");
    in.skip(title_length, "title");
    total_ = in.read_i32("total size");
    reserved_ = in.read_i32("reserved");
  } catch (const archive::EReadError&) {
    throw Exception(kCannotReadArchive);
  }
  written_ = 0;
}

void TBackupFile::restore_entry(ArchiveReader& in, const std::string& folder, const std::string& name) {
  const int32_t stamp = in.read_i32("date-time");
  last_stamp_ = stamp;
  seen_file_ = true;
  const auto path = archive::target_path(folder, name, RestoreFullPath);
  current_ = path.value_or(folder + archive::file_name_part(name));
  if (archive::is_file_list(name)) {
    do_restore_ = false;
    return RestoreStream(in, nullptr, false);
  }
  if (!path) {
    // A name that would lead outside the target folder fails like a file that cannot be created.
    do_restore_ = false;
    return fail_file();
  }
  do_restore_ = decide(current_, stamp);
  if (OnRestoreFile) OnRestoreFile(*this, current_, stamp, do_restore_);
  File out;
  if (do_restore_) {
    const auto target_folder = archive::folder_of(current_);
    if (!target_folder) throw EInOutError("Unable to create directory", 0);
    // Most files go to a folder that is already there: the file is tried first and its folders
    // made only when that fails. A folder that cannot be made skips the file.
    if (!out.create(current_)) {
      do_restore_ = archive::make_folders(*target_folder);  // true when the folder exists
      if (do_restore_) out.create(current_);  // a failure here fails the file in write_file
    }
  }
  if (do_restore_)
    write_file(in, stamp, out);
  else
    RestoreStream(in, nullptr, false);
}

bool TBackupFile::decide(const std::string& path, int32_t stamp) const {
  if (RestoreMode == rmAll) return true;  // no age needed: spare the look-up per file
  const auto age = archive::file_dos_time(path);
  switch (RestoreMode) {
    case rmAll: return true;
    case rmNoOverwrite: return !age;
    case rmNewer: return !age || *age < stamp;
    case rmExisting: return age.has_value();
    case rmExistingNewer: return age && *age < stamp;
  }
  return true;
}

void TBackupFile::write_file(ArchiveReader& in, int32_t stamp, File& out) {
  try {
    if (!out.is_open()) throw EInOutError("Cannot create file", 0);
    RestoreStream(in, &out, true);
    ++restored_;
  } catch (...) {
    fail_file();
  }
  if (out.is_open()) {
    out.set_dos_time(stamp);
    out.close();
  }
}

void TBackupFile::fail_file() {
  error_ = kCannotReadFile;
  continue_ = false;
}

void TBackupFile::switch_volume(ArchiveReader& in, const std::string& archive_name,
                                const std::string& marker) {
  in.close();
  const std::string number = archive::volume_number_text(marker);
  const std::string disk_text = without_leading_zeros(number);
  std::string next;
  do {
    if (OnNeedDisk)
      OnNeedDisk(*this, disk_number(disk_text), continue_);
    else
      continue_ = ask_for_disk(disk_text);
    next = archive::volume_path(archive_name, number);
  } while (!archive::file_exists(next) && continue_);
  if (!continue_) return;

  if (!in.open(next)) throw Exception(kCannotReadArchive);
  // Without a file entry before the marker there is nothing to continue: a path left over from
  // an earlier restore must not receive this data.
  const bool append = do_restore_ && seen_file_;
  File out;
  if (append && !out.open_append(current_)) throw EInOutError("Cannot open file", 0);
  RestoreStream(in, append ? &out : nullptr, append);
  if (out.is_open()) {
    out.set_dos_time(last_stamp_);
    out.close();
  }
}

bool TBackupFile::ask_for_disk(const std::string& disk_text) {
  if (!MessageBox) return false;
  std::string text = kInsertDisk;
  text.replace(text.find("%s"), 2, disk_text);
  return MessageBox(text, archive::MessageKind::Information, archive::MessageButtons::OkCancel) ==
         archive::MessageResult::Ok;
}

void TBackupFile::RestoreStream(ArchiveReader& in, File* out, bool DoRestore) {
  char tag[archive::kTagSize];
  in.read_exact(tag, sizeof tag, "tag");
  switch (archive::stream_kind(tag)) {
    case archive::StreamKind::Lzrw: return LzrwRestoreStream(in, out, DoRestore);
    case archive::StreamKind::Invalid: throw Exception(kInvalidArchiveType);
    case archive::StreamKind::Zlib: break;
  }
  while (continue_) {
    const int32_t c = in.read_i32("chunk length");
    std::size_t produced = 0;
    if (c != archive::kEndRecord && DoRestore) {
      const auto bytes = decoder_->zlib_chunk(in, c);
      // A short write is a failed file here as much as in an "ECS" stream.
      if (!out->write(bytes.data(), bytes.size())) throw EInOutError("Write error", 0);
      produced = bytes.size();
    } else if (c != archive::kEndRecord) {
      decoder_->skip_zlib_chunk(in, c);
    }
    process_messages();
    if (out) chunk_done(produced);
    if (c == archive::kEndRecord) break;
  }
}

void TBackupFile::LzrwRestoreStream(ArchiveReader& in, File* out, bool DoRestore) {
  int64_t left = in.read_i32("stream length");
  while (left > 0 && continue_) {
    const int32_t c = in.read_i32("block length");
    const auto bytes = decoder_->lzrw_chunk(in, c, DoRestore);
    if (DoRestore && !out->write(bytes.data(), bytes.size())) throw EInOutError("Write error", 0);
    left -= int64_t{c} + 4;
    process_messages();
    chunk_done(bytes.size());
  }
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
