#include "archive/walker.h"

#include <optional>

#include "archive/chunk_decoder.h"
#include "archive/format.h"
#include "archive/reader.h"

namespace archive {

namespace {

void add_kind(WalkedEntry& e, const char* kind) {
  if (e.kinds.empty())
    e.kinds = kind;
  else if (e.kinds.find(kind) == std::string::npos)
    e.kinds += std::string("+") + kind;
}

void walk_stream(ArchiveReader& in, ChunkDecoder& decoder, WalkedEntry& e) {
  char tag[kTagSize];
  in.read_exact(tag, sizeof tag, "tag");
  const StreamKind kind = stream_kind(tag);
  if (kind == StreamKind::Invalid) throw Exception("Invalid archive type");
  if (kind == StreamKind::Zlib) {
    add_kind(e, "EC2");
    for (int32_t c; (c = in.read_i32("chunk length")) != kEndRecord;) e.size += decoder.zlib_chunk(in, c).size();
    return;
  }
  add_kind(e, "ECS");
  for (int64_t left = in.read_i32("stream length"); left > 0;) {
    const int32_t c = in.read_i32("block length");
    e.size += decoder.lzrw_chunk(in, c, true).size();
    left -= int64_t{c} + 4;
  }
}

WalkSummary read_header(ArchiveReader& in, VolumeChain& volumes, const std::string& path) {
  volumes.open(in, path);
  WalkSummary s;
  try {
    s.title = in.read_text(in.read_i32("title length"), "title");
    s.total_size = in.read_i32("total size");
    in.read_i32("reserved");
  } catch (const EReadError&) {
    throw EArchiveUnreadable(path + ": its header is incomplete");
  }
  return s;
}

}  // namespace

WalkSummary walk_archive(const std::string& path, const WalkFn& on_entry) {
  ArchiveReader in;
  ChunkDecoder decoder;
  VolumeChain volumes;
  WalkSummary summary = read_header(in, volumes, path);
  std::optional<WalkedEntry> pending;  // reported once no further volume can add to it
  std::string where = "(header)";
  try {
    for (int32_t length; (length = in.read_i32("name length")) != kEndEntry;) {
      if (length < 0) continue;
      const std::string name = in.read_text(length, "name");
      if (is_volume_marker(name)) {
        const std::string next = volume_path(path, volume_number_text(name));
        if (!file_exists(next)) throw EMissingVolume("Missing volume " + next);
        volumes.open(in, next);
        ++summary.volumes;
        WalkedEntry orphan;
        WalkedEntry& target = pending ? *pending : orphan;
        ++target.volumes;
        walk_stream(in, decoder, target);
        continue;
      }
      if (pending) on_entry(*pending);
      where = name;
      pending = WalkedEntry{};
      pending->name = name;
      pending->dos_time = in.read_i32("date-time");
      walk_stream(in, decoder, *pending);
    }
  } catch (const EMissingVolume&) {
    throw;
  } catch (const EArchiveUnreadable&) {
    throw;
  } catch (const Exception& e) {
    throw EDamagedEntry(where, e.Message());
  }
  if (pending) on_entry(*pending);
  return summary;
}

}  // namespace archive
