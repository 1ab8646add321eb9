#include "archive/writer.h"

#include <zlib.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include "archive/file_io.h"
#include "archive/format.h"
#include "archive/lzrw_encoder.h"

namespace archive {

namespace {

// A volume marker entry: its name length and "NEXT:DISKnnn".
constexpr int64_t kMarkerBytes = kNumberSize + kVolumeMarker.size() + kVolumeDigits;
// An empty data stream: the tag and an end record ("EC2") or the stream length 0 ("ECS").
constexpr int64_t kEmptyStreamBytes = kTagSize + kNumberSize;
constexpr int kLastVolume = 999;

using ReadFn = std::function<std::ptrdiff_t(uint8_t*, std::size_t)>;

std::size_t piece_size(Method m) {
  return m == Method::Zlib ? std::size_t(kZlibChunkMax) : kLzrwPieceMax;
}

// One deflate state reused for every chunk: each chunk is still a complete zlib stream of its
// own (reset in between), without a fresh allocation of the deflate tables per chunk.
class Deflater {
 public:
  explicit Deflater(int level) {
    if (level > 0 && deflateInit(&z_, level) != Z_OK) throw EArchiveWriteError("Out of memory");
    ready_ = level > 0;
  }
  ~Deflater() {
    if (ready_) deflateEnd(&z_);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // The zlib stream of src[0..n) into dst (room for n bytes) and its length, or 0 when it
  // would not be shorter than n.
  std::size_t pack(const uint8_t* src, std::size_t n, uint8_t* dst) {
    if (deflateReset(&z_) != Z_OK) throw EArchiveWriteError("Compression error");
    z_.next_in = const_cast<Bytef*>(src);
    z_.avail_in = uInt(n);
    z_.next_out = dst;
    z_.avail_out = uInt(n - 1);
    return deflate(&z_, Z_FINISH) == Z_STREAM_END ? std::size_t(z_.total_out) : 0;
  }

 private:
  z_stream z_{};
  bool ready_ = false;
};

// Cuts one file's data into chunk records (length and bytes) of the chosen stream kind.
class Chunker {
 public:
  Chunker(const WriterOptions& options, ReadFn read, uint64_t size, const std::string& name)
      : method_(options.method),
        level_(options.level),
        read_(std::move(read)),
        left_(size),
        name_(name),
        piece_(piece_size(method_)) {}

  // The next chunk record into rec; false after the last one.
  bool next(std::vector<uint8_t>& rec, std::size_t& decoded) {
    const std::size_t want = std::size_t(std::min<uint64_t>(left_, piece_.size()));
    if (want == 0) {
      check_at_end();
      return false;
    }
    const std::ptrdiff_t got = read_(piece_.data(), want);
    if (got < 0) throw EArchiveWriteError("Cannot read " + name_);
    if (std::size_t(got) != want) throw EArchiveWriteError(name_ + " changed while being read");
    left_ -= want;
    decoded = want;
    if (method_ == Method::Zlib)
      zlib_record(want, rec);
    else
      lzrw_record(want, rec);
    return true;
  }

 private:
  void check_at_end() {
    uint8_t extra;
    const std::ptrdiff_t got = read_(&extra, 1);
    if (got < 0) throw EArchiveWriteError("Cannot read " + name_);
    if (got > 0) throw EArchiveWriteError(name_ + " changed while being read");
  }

  void zlib_record(std::size_t n, std::vector<uint8_t>& rec) {
    rec.resize(kNumberSize + n);
    const std::size_t packed =
        level_ > 0 ? deflater_.pack(piece_.data(), n, rec.data() + kNumberSize) : 0;
    if (packed > 0) {
      rec.resize(kNumberSize + packed);
      put_i32(rec.data(), int32_t(packed));
      return;
    }
    put_i32(rec.data(), -int32_t(n));  // a piece that does not shrink is stored
    std::memcpy(rec.data() + kNumberSize, piece_.data(), n);
  }

  void lzrw_record(std::size_t n, std::vector<uint8_t>& rec) {
    encoder_.Encode(piece_.data(), n, block_, level_ > 0);
    rec.resize(kNumberSize + block_.size());
    put_i32(rec.data(), int32_t(block_.size()));
    std::memcpy(rec.data() + kNumberSize, block_.data(), block_.size());
  }

  Method method_;
  int level_;
  ReadFn read_;
  uint64_t left_;
  std::string name_;
  std::vector<uint8_t> piece_;
  std::vector<uint8_t> block_;
  LzrwEncoder encoder_;
  Deflater deflater_{level_};
};

// The volume files: size accounting, markers and the data stream framing.
class Volumes {
 public:
  Volumes(std::string path, const WriterOptions& options, std::vector<std::string>& written)
      : path_(std::move(path)),
        method_(options.method),
        limit_(options.volume_size),
        written_(written) {
    open(path_);
  }

  // Bytes that may still go into this volume, keeping room for a marker or the end entry.
  int64_t room() const { return limit_ > 0 ? limit_ - kMarkerBytes - used_ : INT64_MAX; }
  bool fresh() const { return fresh_; }
  void settle() { fresh_ = false; }

  void write(const void* p, std::size_t n) {
    if (!file_.write(p, n)) throw EArchiveWriteError("Cannot write " + current_);
    used_ += int64_t(n);
  }
  void write_i32(int32_t v) {
    uint8_t b[kNumberSize];
    put_i32(b, v);
    write(b, sizeof b);
  }

  void open_stream() {
    write(method_ == Method::Zlib ? kTagZlib : kTagLzrw, kTagSize);
    stream_length_at_ = used_;
    stream_length_ = 0;
    if (method_ == Method::Lzrw) write_i32(0);  // patched when the stream closes
  }
  void add_chunk(const std::vector<uint8_t>& rec) {
    write(rec.data(), rec.size());
    stream_length_ += int64_t(rec.size());
  }
  int64_t closing_bytes() const { return method_ == Method::Zlib ? kNumberSize : 0; }
  void close_stream() {
    if (method_ == Method::Zlib) {
      write_i32(kEndRecord);
      return;
    }
    if (stream_length_ == 0) return;
    const int64_t end = file_.position();
    uint8_t b[kNumberSize];
    put_i32(b, int32_t(stream_length_));
    if (!file_.seek(stream_length_at_) || !file_.write(b, sizeof b) || !file_.seek(end))
      throw EArchiveWriteError("Cannot write " + current_);
  }

  // Ends this volume with a marker and opens the next, which begins with an open data stream.
  void next_volume() {
    if (++number_ > kLastVolume)
      throw EArchiveWriteError("More than " + std::to_string(kLastVolume) + " volumes needed");
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number_);
    const std::string marker = std::string(kVolumeMarker) + digits;
    write_i32(int32_t(marker.size()));
    write(marker.data(), marker.size());
    finish_file();
    open(volume_path(path_, digits));
    open_stream();
    fresh_ = true;
  }

  void finish() {
    write_i32(kEndEntry);
    finish_file();
  }

 private:
  void open(const std::string& path) {
    current_ = path;
    if (!file_.create(path)) throw EArchiveWriteError("Cannot create " + path);
    written_.push_back(path);
    used_ = 0;
  }
  void finish_file() { file_.close(); }

  std::string path_;
  Method method_;
  int64_t limit_;
  std::vector<std::string>& written_;
  File file_;
  std::string current_;
  int64_t used_ = 0;
  int number_ = 1;
  bool fresh_ = true;  // holds nothing but the header or a continuation stream
  int64_t stream_length_at_ = 0;
  int64_t stream_length_ = 0;
};

class ArchiveWriter {
 public:
  ArchiveWriter(const std::string& path, const WriterOptions& options, uint64_t total,
                const WriteProgress& progress, std::vector<std::string>& written)
      : options_(options), volumes_(path, options, written), total_(total), progress_(progress) {
    volumes_.write_i32(int32_t(options.title.size()));
    volumes_.write(options.title.data(), options.title.size());
    volumes_.write_i32(int32_t(total));
    volumes_.write_i32(0);  // reserved
  }

  void add(const std::string& name, int32_t dos_time, ReadFn read, uint64_t size) {
    Chunker chunker(options_, std::move(read), size, name);
    std::vector<uint8_t> rec;
    std::size_t decoded = 0;
    bool have = chunker.next(rec, decoded);
    const int64_t head = int64_t(2 * kNumberSize + name.size()) + kEmptyStreamBytes;
    const int64_t first_chunk = have ? int64_t(rec.size()) : 0;
    // A marker may only follow a file entry (the next volume continues that file), so the
    // first entry stays in the first volume; an entry whose first chunk does not fit goes to
    // a new volume, or, in a volume that holds nothing else, starts with an empty part.
    if (head + first_chunk > volumes_.room() && !first_ && !volumes_.fresh()) {
      volumes_.next_volume();
      volumes_.close_stream();
    }
    if (head > volumes_.room())
      throw EArchiveWriteError("The entry " + name + " does not fit into a volume of " +
                               std::to_string(options_.volume_size) + " bytes");
    volumes_.write_i32(int32_t(name.size()));
    volumes_.write(name.data(), name.size());
    volumes_.write_i32(dos_time);
    volumes_.open_stream();
    first_ = false;
    volumes_.settle();
    while (have) {
      if (int64_t(rec.size()) + volumes_.closing_bytes() > volumes_.room()) {
        volumes_.close_stream();
        volumes_.next_volume();
      }
      volumes_.add_chunk(rec);
      volumes_.settle();
      report(decoded);
      have = chunker.next(rec, decoded);
    }
    volumes_.close_stream();
  }

  void add_file(const SourceFile& f) {
    auto source = std::make_shared<File>();
    if (!source->open_read(f.path)) throw EArchiveWriteError("Cannot open " + f.path);
    add(
        f.stored_name, f.dos_time,
        [source](uint8_t* buf, std::size_t n) { return source->read(buf, n); }, f.size);
  }

  void add_memory(const std::string& name, int32_t dos_time, const std::string& data) {
    std::size_t at = 0;
    add(
        name, dos_time,
        [&data, at](uint8_t* buf, std::size_t n) mutable {
          n = std::min(n, data.size() - at);
          std::memcpy(buf, data.data() + at, n);
          at += n;
          return std::ptrdiff_t(n);
        },
        data.size());
  }

  void finish() { volumes_.finish(); }

 private:
  void report(std::size_t decoded) {
    done_ += decoded;
    if (progress_) progress_(done_, total_);
  }

  const WriterOptions& options_;
  Volumes volumes_;
  uint64_t total_;
  const WriteProgress& progress_;
  uint64_t done_ = 0;
  bool first_ = true;
};

void check_options(const WriterOptions& o) {
  if (o.level < 0 || o.level > 9) throw EArchiveWriteError("The level must lie between 0 and 9");
  if (o.title.size() > size_t(INT32_MAX)) throw EArchiveWriteError("The title is too long");
  if (o.volume_size < 0) throw EArchiveWriteError("The volume size must not be negative");
  const int64_t least =
      std::max(min_volume_size(o.method), int64_t(3 * kNumberSize + o.title.size()) + kMarkerBytes);
  if (o.volume_size != 0 && o.volume_size < least)
    throw EArchiveWriteError("A volume of " + std::to_string(o.volume_size) +
                             " bytes cannot hold one chunk and its framing; the least is " +
                             std::to_string(least) + " bytes");
}

std::string file_list_of(const std::vector<SourceFile>& files) {
  std::string list;
  for (const SourceFile& f : files) list += f.stored_name + "\r\n";
  return list;
}

}  // namespace

int64_t min_volume_size(Method method) {
  const int64_t chunk_max = method == Method::Zlib ? kZlibChunkMax : kLzrwBlockMax;
  return kEmptyStreamBytes + int64_t(kNumberSize) + chunk_max + kMarkerBytes;
}

std::vector<std::string> write_archive(const std::string& path,
                                       const std::vector<SourceFile>& files,
                                       const WriterOptions& options,
                                       const WriteProgress& progress) {
  check_options(options);
  uint64_t total = 0;
  int32_t newest = pack_dos_date_time(DosDateTime{});
  for (const SourceFile& f : files) {
    total += f.size;
    if (total > uint64_t(INT32_MAX))
      throw EArchiveWriteError(
          "The files hold more than 2147483647 bytes, too many for one archive");
    // Date-times from 2044 on have the top bit set: compare them unsigned.
    if (uint32_t(f.dos_time) > uint32_t(newest)) newest = f.dos_time;
  }
  std::vector<std::string> written;
  try {
    ArchiveWriter writer(path, options, total, progress, written);
    if (options.file_list)
      writer.add_memory(std::string(kFileListName), newest, file_list_of(files));
    for (const SourceFile& f : files) writer.add_file(f);
    writer.finish();
  } catch (...) {
    for (const std::string& p : written) remove_file(p);
    throw;
  }
  return written;
}

}  // namespace archive
