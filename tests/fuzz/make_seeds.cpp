// Writes the seed corpora of the fuzz targets into OUT/<target>/, made from the small fixtures
// (no blobs are kept in the repository).
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/format.h"
#include "tests/fuzz/fixtures.h"
#include "tests/fuzz/restore_input.h"

namespace {

using fuzz::ArchiveBuilder;
using fuzz::Bytes;

// Writes bytes to dir/name. A failure to open leaves the seed out without any report.
void write(const std::string& dir, const std::string& name, const Bytes& bytes) {
  std::ofstream(dir + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Byte copy of a text; the string's terminating zero is not included.
Bytes of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Each seed's name tells the block case it covers. A first byte of 0x80 is the stored form that
// reference_lzrw copies unchanged.
void lzrw_seeds(const std::string& dir) {
  write(dir, "worked", fuzz::worked_lzrw_block());
  write(dir, "stored_hi", {0x80, 0x48, 0x69});
  write(dir, "stored_empty", {0x80});
  write(dir, "copy_offset1_len18", {0x00, 0x40, 0x00, 0x41, 0x00, 0x1F});
  write(dir, "longest_run", {0x00, 0x80, 0x00, 0x00, 0x0F, 0xFF, 0x5A});
  Bytes many{0x00, 0x00, 0x00};  // sixteen literals, then a new control word
  for (int i = 0; i < 16; ++i) many.push_back(uint8_t('a' + i));
  many.insert(many.end(), {0xC0, 0x00, 0x00, 0x13, 0x00, 0x00, 0x00, 0x41});
  write(dir, "two_control_words", many);
}

// Whole zlib streams of every block kind: stored, fixed, dynamic, long and short matches.
void inflate_seeds(const std::string& dir) {
  // 3000 bytes cycling a 24-character phrase. Every 331st byte (i = 0, 331, 662, ...) is raised by
  // one, so the matches are broken at irregular places.
  Bytes text;
  for (int i = 0; i < 3000; ++i)
    text.push_back(uint8_t("setup copies the files; "[i % 24] + (i % 331 == 0)));
  const std::pair<const char*, Bytes> inputs[] = {
      {"text", text}, {"empty", {}}, {"run", Bytes(2000, 'z')}, {"ab", of("abababababababab")}};
  // 4 inputs times 3 strategies times 3 levels give 36 seeds, named for example "text_0_9".
  for (const auto& [name, data] : inputs)
    for (int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY})
      for (int level : {0, 1, 9}) {
        // compressBound plus a margin holds the whole stream, so one deflate call with Z_FINISH
        // ends it.
        Bytes z(compressBound(uLong(data.size())) + 64);
        z_stream s{};
        // Window bits 15 make a zlib stream with its header and Adler-32 trailer, the form
        // inflate_zlib_stream is held to.
        deflateInit2(&s, level, Z_DEFLATED, 15, 8, strategy);
        s.next_in = const_cast<Bytef*>(data.data());
        s.avail_in = uInt(data.size());
        s.next_out = z.data();
        s.avail_out = uInt(z.size());
        deflate(&s, Z_FINISH);
        // Cut to the bytes deflate actually wrote.
        z.resize(s.total_out);
        deflateEnd(&s);
        write(dir, std::string(name) + "_" + std::to_string(strategy) + "_" + std::to_string(level),
              z);
      }
}

void restore_seeds(const std::string& dir) {
  for (const auto& f : fuzz::fixtures()) {
    // A second volume is joined only when the fixture has one.
    const bool v2 = !f.volume2.empty();
    // Settings bits as fuzz_restore reads them: bits 0-2 pick the second pass's mode (mod
    // kRestoreModeCount), 0x08 full paths, 0x10 no OK answers, 0x20 a disk handler. So 0x13 is
    // mode 3 with no OK answers, and 0x0A is mode 2 with full paths.
    for (uint8_t settings : {0x00, 0x0A, 0x13, 0x0C, 0x21})
      write(dir, f.name + "_" + std::to_string(settings),
            fuzz::join_restore_input(settings, f.volume1, f.volume2, v2));
  }
  // An archive with no file, only its header and end.
  ArchiveBuilder empty;
  empty.header("", 0).end();
  write(dir, "empty_archive", fuzz::join_restore_input(0, empty.bytes(), {}, false));
  ArchiveBuilder dotdot;
  // A name that climbs above its root, restored with full paths (0x08).
  dotdot.header("", 1).file("C:\\..\\..\\UP.TXT", fuzz::kWorkedTime).ec2({"x"}, false).end();
  write(dir, "dotdot_full", fuzz::join_restore_input(0x08, dotdot.bytes(), {}, false));
  // Names that meet the links the sandbox plants in the target folder.
  ArchiveBuilder links;
  links.header("", 3).file("C:\\LINK\\src\\OUT.TXT", fuzz::kWorkedTime).ec2({"x"}, false);
  links.file("C:\\DANGLING", fuzz::kWorkedTime).ec2({"y"}, false);
  links.file("C:\\LINK", fuzz::kWorkedTime).ec2({"z"}, false).end();
  write(dir, "links_full", fuzz::join_restore_input(0x08, links.bytes(), {}, false));
  // The same link archive without full paths, so only the bare names meet the links.
  write(dir, "links_flat", fuzz::join_restore_input(0x00, links.bytes(), {}, false));
}

void inf_seeds(const std::string& dir) {
  // Covers values with quotes and spaces, an empty value, a repeated name differing only in case,
  // a comment line, a software missing from the list, and colours written as a name, in hex and in
  // decimal.
  write(dir, "sample",
        of("[Softwares]\r\nSoftware 1=SW1\r\nTools=A=B\r\nExtra=\r\n\r\n"
           "[SW1_Setup]\r\nSoftware=Demo\r\nVersion=Version 1.0\r\n"
           "RegisteredTo= \"Someone\" \r\nCompany='Maker'\r\nExecutable=demo.exe\r\n"
           "InstallDirectory=c:\\demo\r\nServerName=srv\r\nFromColor=clred\r\n"
           "ToColor=$0000FF\r\n\r\n[SW1_Registry]\r\nPath=\"c:\\data\"\r\nEmpty=\r\n"
           "path=second\r\n\r\n[SW1_Files]\r\nf1=%INSDIR%\\a.txt\r\n; comment\r\n"
           "[B_Setup]\r\nSoftware=Other\r\nFromColor=16711680\r\nToColor=\r\n"));
  // The lowest 32-bit value behind leading spaces, and a colour given by name.
  write(dir, "colors",
        of("[Softwares]\nx=K\n[K_Setup]\nFromColor=  -2147483648\nToColor=clInfoBk\n"));
}

void roundtrip_seeds(const std::string& dir) {
  // The first two bytes of a seed are its options. "he" gives zlib (0x68 & 1 = 0), level (0x34 &
  // 15) % 10 = 4, a file-list entry (bit 5 set) and one volume ('e' = 0x65 < 128).
  write(dir, "text", of("hello, hello, hello, hello"));
  write(dir, "run", Bytes(5000, 'z'));
  Bytes ramp;
  // 40000 bytes, more than one LZRW piece. Its first bytes 0 and 7 choose zlib at level 0, no file
  // list and one volume.
  for (int i = 0; i < 40000; ++i) ramp.push_back(uint8_t(i * 7 + (i >> 8)));
  write(dir, "ramp", ramp);
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 for a wrong call, with no seed written.
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds OUT\n");
    return 2;
  }
  const std::string out = argv[1];
  const std::pair<const char*, void (*)(const std::string&)> sets[] = {
      {"lzrw", lzrw_seeds},
      {"inflate", inflate_seeds},
      {"restore", restore_seeds},
      {"inf", inf_seeds},
      {"roundtrip", roundtrip_seeds}};
  // Each set writes into OUT/<name>, its folder made first.
  for (const auto& [name, make] : sets) {
    const std::string dir = out + "/" + name;
    std::filesystem::create_directories(dir);
    make(dir);
  }
  return 0;
}
