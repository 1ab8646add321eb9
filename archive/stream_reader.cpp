/*
 * Reads the archive grammar over one ArchiveReader. open reads the first volume's header,
 * next_entry reads each entry's name, and read_stream reads a tag and hands each chunk of the
 * stream to the sink. open resets the volume chain, so the loop check covers only the volumes of
 * this one archive.
 */
#include "archive/stream_reader.h"

#include "archive/chunk_decoder.h"

namespace archive {

namespace {
constexpr const char* kInvalidArchiveType = "Invalid archive type";
}

ArchiveHeader StreamReader::open(const std::string& path, bool keep_title) {
  // volume_path_of builds the names of further volumes from this first path.
  first_ = path;
  volumes_.clear();
  volumes_.open(in_, path);
  ArchiveHeader header;
  try {
    const int32_t title_length = in_.read_i32("title length");
    if (keep_title)
      header.title = in_.read_text(title_length, "title");
    else
      in_.skip(title_length, "title");
    header.total_size = in_.read_i32("total size");
    header.reserved = in_.read_i32("reserved");
  } catch (const EReadError&) {
    throw EArchiveUnreadable(path + ": its header is incomplete");
  }
  return header;
}

StoredEntry StreamReader::next_entry() {
  int32_t length = 0;
  // Negative name lengths are empty slots, read past until a length is not negative.
  do length = in_.read_i32("name length");
  while (length < 0);
  if (length == kEndEntry) return {};
  StoredEntry entry;
  entry.name = in_.read_text(length, "name");
  entry.kind = is_volume_marker(entry.name) ? StoredEntry::Kind::Marker : StoredEntry::Kind::File;
  return entry;
}

std::string StreamReader::volume_path_of(const std::string& marker) const {
  return volume_path(first_, volume_number_text(marker));
}

void StreamReader::open_volume(const std::string& path) { volumes_.open(in_, path); }

StreamKind StreamReader::read_stream(StreamSink& sink) {
  char tag[kTagSize];
  in_.read_exact(tag, sizeof tag, "tag");
  const StreamKind kind = stream_kind(tag);
  switch (kind) {
    case StreamKind::Zlib: read_zlib_chunks(sink); break;
    case StreamKind::Lzrw: read_lzrw_blocks(sink); break;
    case StreamKind::Invalid: throw Exception(kInvalidArchiveType);
  }
  return kind;
}

void StreamReader::read_zlib_chunks(StreamSink& sink) {
  while (sink.go_on()) {
    const int32_t c = in_.read_i32("chunk length");
    std::span<const uint8_t> bytes;
    // The sink is still called for the end record and for skipped chunks, each time with an empty
    // span.
    if (c != kEndRecord && sink.decode())
      bytes = decoder_.zlib_chunk(in_, c);
    else if (c != kEndRecord)
      decoder_.skip_zlib_chunk(in_, c);
    sink.chunk(StreamKind::Zlib, bytes);
    // If go_on() turns false earlier, the rest of the stream is left unread.
    if (c == kEndRecord) break;
  }
}

// The stream length counts each block with its length field; no end record follows.
void StreamReader::read_lzrw_blocks(StreamSink& sink) {
  int64_t left = in_.read_i32("stream length");
  while (left > 0 && sink.go_on()) {
    const int32_t c = in_.read_i32("block length");
    const auto bytes = decoder_.lzrw_chunk(in_, c, sink.decode());
    // A block takes its length c plus its length field. The loop stops once left reaches zero or
    // below, so an overshooting length ends the loop instead of reading on.
    left -= int64_t{c} + int64_t{kNumberSize};
    sink.chunk(StreamKind::Lzrw, bytes);
  }
}

}  // namespace archive
