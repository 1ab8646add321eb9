/*
 * Finds the name table through the font's table directory, then ranks each full-name record of
 * that table and decodes the best one. Every read goes through Cursor, so short or garbled data
 * gives an empty result rather than a read past the buffer.
 */
#include "install/font_name.h"

namespace install {
namespace {

// Big-endian reads that fail, rather than run past the end, on a short font.
class Cursor {
 public:
  explicit Cursor(const std::vector<uint8_t>& data) : data_(data) {}
  bool U16(size_t at, uint32_t& out) const {
    if (at + 2 > data_.size()) return false;
    out = (data_[at] << 8) | data_[at + 1];
    return true;
  }
  bool U32(size_t at, uint32_t& out) const {
    uint32_t high, low;
    if (!U16(at, high) || !U16(at + 2, low)) return false;
    out = (high << 16) | low;
    return true;
  }
  // Compares length with the room left so that at plus length cannot wrap: with 10 bytes, at 8 and
  // length 4 fail because 4 > 2.
  bool Has(size_t at, size_t length) const {
    return at <= data_.size() && length <= data_.size() - at;
  }

 private:
  const std::vector<uint8_t>& data_;
};

std::optional<size_t> FindNameTable(const Cursor& in) {
  uint32_t tables;
  if (!in.U16(4, tables)) return std::nullopt;
  for (uint32_t i = 0; i < tables; ++i) {
    // Directory records are 16 bytes each from offset 12, with the tag first and the table's
    // offset 8 bytes in.
    size_t record = 12 + 16 * i;
    uint32_t tag, offset;
    if (!in.U32(record, tag) || !in.U32(record + 8, offset)) return std::nullopt;
    if (tag == 0x6E616D65) return offset;  // 'name'
  }
  return std::nullopt;
}

std::string Decode(const std::vector<uint8_t>& font, size_t at, size_t length, bool unicode) {
  std::string text;
  if (!unicode) return std::string(font.begin() + at, font.begin() + at + length);
  // Reads big-endian 16-bit units and drops an odd last byte, so 00 41 04 10 gives "A?".
  for (size_t i = 0; i + 1 < length; i += 2) {
    unsigned code = (font[at + i] << 8) | font[at + i + 1];
    text.push_back(code < 256 ? static_cast<char>(code) : '?');
  }
  return text;
}

}  // namespace

std::optional<std::string> TrueTypeFullName(const std::vector<uint8_t>& font) {
  Cursor in(font);
  std::optional<size_t> table = FindNameTable(in);
  uint32_t count, strings;
  if (!table || !in.U16(*table + 2, count) || !in.U16(*table + 4, strings)) return std::nullopt;
  std::optional<std::string> best;
  int best_rank = 0;
  for (uint32_t i = 0; i < count; ++i) {
    size_t record = *table + 6 + 12 * i;
    uint32_t platform, encoding, language, name_id, length, offset;
    if (!in.U16(record, platform) || !in.U16(record + 2, encoding) ||
        !in.U16(record + 4, language) || !in.U16(record + 6, name_id) ||
        !in.U16(record + 8, length) || !in.U16(record + 10, offset)) {
      return std::nullopt;
    }
    if (name_id != 4) continue;
    bool windows = platform == 3 && (encoding == 1 || encoding == 0);
    bool mac = platform == 1 && encoding == 0;
    // Other platforms rank 0 and are never taken, because best_rank starts at 0.
    int rank = windows ? (language == 0x409 ? 3 : 2) : (mac ? 1 : 0);
    size_t at = *table + strings + offset;
    // Only a higher rank replaces the best, so the first of several equal records wins. A string
    // outside the data is skipped, but a record cut off earlier ends the search.
    if (rank <= best_rank || !in.Has(at, length)) continue;
    best = Decode(font, at, length, windows);
    best_rank = rank;
  }
  if (best && best->empty()) return std::nullopt;
  return best;
}

}  // namespace install
