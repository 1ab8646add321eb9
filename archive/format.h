// The archive container, as written by the medium builder and read by the restore component.
// This is the only file that spells the layout out; reader and writer take their constants here.
//
// Every number is a 4-byte signed little-endian integer; texts carry their length in front and
// no terminator. The archive is read strictly front to back: no index, no checksum.
//
//   first volume                         entry (repeated until the end entry)
//   +---------------------------+        +----------------------------------------------+
//   | int32 title length n      |        | int32 name length L                           |
//   | n bytes title (ignored)   |        |   L = 0   end entry: the archive ends here    |
//   | int32 total size          |        |   L < 0   empty slot: read the next L         |
//   | int32 reserved            |        | L bytes stored name, e.g. "C:\DIR\FILE.TXT"   |
//   +---------------------------+        |   "NEXT:DISKnnn"  volume marker: the volume   |
//   | entry ...                 |        |                   ends right after the name   |
//   | int32 0 (end entry)       |        |   "FILE:LIST"     built like a file, never    |
//   +---------------------------+        |                   written to disk             |
//                                        | int32 MS-DOS date-time (files only)           |
//                                        | data stream            (files only)           |
//                                        +----------------------------------------------+
//
//   data stream "EC2" (zlib chunks)            data stream "ECS" (LZRW1/KH blocks)
//   +------------------------------------+     +-----------------------------------------+
//   | 'E' 'C' '2' 0                      |     | 'E' 'C' 'S' 0                           |
//   | int32 c, |c| <= 16384              |     | int32 T = sum over chunks of (4 + c)    |
//   |   c > 0: c bytes, one zlib stream  |     | int32 c, 1 <= c <= 32783                |
//   |          inflating to <= 16384    |     | c bytes, one LZRW1/KH block decoding    |
//   |   c < 0: -c bytes stored as is     |     |          to <= 32783 bytes              |
//   |   c = 0: end record, no bytes      |     | ... until T is used up (no end record)  |
//   | ... repeated until the end record  |     +-----------------------------------------+
//   +------------------------------------+
//
// Volumes: "NEXT:DISK002" in setup.cab names setup.002 (the extension replaced by the three
// digits). A later volume has no header: it starts with one complete data stream that continues
// the file of the last entry before the marker (an empty stream when that file was complete),
// then entries go on as in the first volume. The end entry stands in the last volume.
//
// MS-DOS date-time (local time), held in an int32 and compared signed:
//   bits 31..25 year-1980 | 24..21 month | 20..16 day | 15..11 hour | 10..5 minute | 4..0 sec/2
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace archive {

constexpr std::size_t kNumberSize = 4;
constexpr std::size_t kTagSize = 4;
constexpr char kTagZlib[kTagSize] = {'E', 'C', '2', '\0'};
constexpr char kTagLzrw[kTagSize] = {'E', 'C', 'S', '\0'};

constexpr int32_t kEndEntry = 0;          // name length of the end entry
constexpr int32_t kEndRecord = 0;         // chunk length of an "EC2" end record
constexpr int32_t kZlibChunkMax = 16384;  // |c| of an "EC2" chunk, and its inflated size
constexpr int32_t kLzrwBlockMax = 32783;  // c of an "ECS" chunk, and its decoded size

constexpr std::string_view kVolumeMarker = "NEXT:DISK";
constexpr std::size_t kVolumeDigits = 3;
constexpr std::string_view kFileListName = "FILE:LIST";
constexpr std::size_t kDrivePrefixSize = 3;  // "C:\"

enum class StreamKind { Zlib, Lzrw, Invalid };

// The tag's characters up to its first zero byte decide; so the fourth byte must be zero.
inline StreamKind stream_kind(const char tag[kTagSize]) {
  if (std::memcmp(tag, kTagZlib, kTagSize) == 0) return StreamKind::Zlib;
  if (std::memcmp(tag, kTagLzrw, kTagSize) == 0) return StreamKind::Lzrw;
  return StreamKind::Invalid;
}

inline void put_i32(uint8_t* p, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  p[0] = static_cast<uint8_t>(u);
  p[1] = static_cast<uint8_t>(u >> 8);
  p[2] = static_cast<uint8_t>(u >> 16);
  p[3] = static_cast<uint8_t>(u >> 24);
}

inline int32_t get_i32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                              uint32_t{p[3]} << 24);
}

inline bool is_volume_marker(std::string_view name) {
  return name.substr(0, kVolumeMarker.size()) == kVolumeMarker;
}

inline bool is_file_list(std::string_view name) { return name == kFileListName; }

// Characters 10 to 12 of a marker (fewer when the name is shorter).
inline std::string volume_number_text(std::string_view marker) {
  return std::string(marker.substr(kVolumeMarker.size(), kVolumeDigits));
}

// The path of a further volume: the archive's extension replaced by the volume number.
inline std::string volume_path(const std::string& archive_path, const std::string& number) {
  const auto sep = archive_path.find_last_of("\\/:");
  const auto dot = archive_path.find_last_of('.');
  const bool has_ext = dot != std::string::npos && (sep == std::string::npos || dot > sep);
  return (has_ext ? archive_path.substr(0, dot) : archive_path) + "." + number;
}

// The stored folders and file name without the drive prefix.
inline std::string without_drive(std::string_view name) {
  return std::string(name.size() > kDrivePrefixSize ? name.substr(kDrivePrefixSize) : "");
}

struct DosDateTime {
  int year = 1980;  // 1980..2107
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;  // stored in 2-second steps; odd seconds round down
};

inline int32_t pack_dos_date_time(const DosDateTime& t) {
  const uint32_t date = uint32_t(t.year - 1980) << 9 | uint32_t(t.month) << 5 | uint32_t(t.day);
  const uint32_t time = uint32_t(t.hour) << 11 | uint32_t(t.minute) << 5 | uint32_t(t.second / 2);
  return static_cast<int32_t>((date & 0xFFFF) << 16 | (time & 0xFFFF));
}

inline DosDateTime unpack_dos_date_time(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  const uint32_t date = u >> 16, time = u & 0xFFFF;
  return DosDateTime{int(date >> 9) + 1980, int(date >> 5 & 15), int(date & 31),
                     int(time >> 11),       int(time >> 5 & 63), int(time & 31) * 2};
}

}  // namespace archive
