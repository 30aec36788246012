/*
 * Runs the label reader on 64-byte records built in memory. count_labels finds how many labels
 * precede the end marker, and read_labels then decodes that many into one column per field of the
 * layout. The tests reach both through small sources that offer seek and read, so decode() must
 * count first to size its buffers. The last test makes up its records on demand to cover sizes
 * past 32 bits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "LabelReader.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Holds a reference, so the bytes must outlive the source. A seek accepts any offset; a bad one
// shows up as a failed read, which leaves pos where it was.
struct MemorySource {
  const Bytes& bytes;
  int64_t pos = 0;
  bool seek(int64_t offset) {
    pos = offset;
    return true;
  }
  bool read(uint8_t* record) {
    if (pos < 0 || pos + 64 > static_cast<int64_t>(bytes.size())) return false;
    std::memcpy(record, bytes.data() + pos, 64);
    pos += 64;
    return true;
  }
};

// n records, every one an ordinary label (label_type 1) except the given end markers.
Bytes records(int64_t n, std::vector<int64_t> end_markers = {}, std::size_t extra_bytes = 0) {
  // Byte 14 of a record is its label type, and 0 there marks the end. The extra bytes form a
  // partial record at the tail.
  Bytes b(n * 64 + extra_bytes, 0);
  for (int64_t i = 0; i < n; ++i) b[i * 64 + 14] = 1;
  for (int64_t i : end_markers) b[i * 64 + 14] = 0;
  return b;
}

int64_t count(const Bytes& b) {
  MemorySource src{b};
  return tesmor::count_labels(static_cast<int64_t>(b.size()), src);
}

struct CountCase {
  const char* what;
  Bytes file;
  int64_t want;
};

class LabelCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(LabelCount, FollowsTheSamplingRule) { EXPECT_EQ(count(GetParam().file), GetParam().want); }

// Builds a file whose tail from the first end marker on is zero-filled.
Bytes zero_tail(int64_t n, int64_t first_marker) {
  // Here every record after the first marker is a marker too, so a sampled one past that point
  // also reads as an end.
  Bytes b = records(n);
  std::fill(b.begin() + first_marker * 64, b.end(), 0);
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelCount,
    ::testing::Values(CountCase{"empty", Bytes{}, 0}, CountCase{"shorter than a record", records(0, {}, 63), 0},
                      CountCase{"first record ends", records(5, {0}), 0},
                      CountCase{"65 records, record 64 ends", records(65, {64}), 64},
                      CountCase{"65 records, no end", records(65), 65},
                      CountCase{"trailing partial record ignored", records(65, {}, 40), 65},
                      CountCase{"few records, marker at 3", records(7, {3}), 3},
                      CountCase{"large zero tail", zero_tail(10000, 4321), 4321},
                      CountCase{"large, first record ends", zero_tail(10000, 0), 0},
                      CountCase{"marker only in the last sample interval", records(2000, {1999}), 1999},
                      // A marker between samples, with labels after it that the samples see,
                      // is found only if it lies after the last sample: here it lies before.
                      CountCase{"unsampled marker before the last sample", records(2000, {5}), 2000}),
    [](const ::testing::TestParamInfo<CountCase>& info) {
      // Test names may hold only letters, digits and underscores, so "65 records, no end" becomes
      // 65_records__no_end. Descriptions must stay distinct after this replacement.
      std::string s = info.param.what;
      for (char& c : s) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return s;
    });

// cols points into the buffers that storage owns. Moving a Decoded keeps those pointers valid; a
// copy would still point into the original.
struct Decoded {
  std::vector<std::vector<uint8_t>> storage;
  tesmor::Columns cols;
};

Decoded decode(tesmor::Layout layout, const Bytes& b) {
  const tesmor::LayoutTable& t = tesmor::layout_table(layout);
  const int64_t n = count(b);
  Decoded d;
  for (std::size_t f = 0; f < t.count; ++f) {
    // Eight bytes per label fit the widest column type read here, double. Growing storage moves
    // the inner vectors without relocating their buffers, so pointers already taken stay good.
    d.storage.emplace_back(n * 8, 0);
    d.cols.data.push_back(d.storage.back().data());
  }
  // A fresh source starts again at position 0; count() used up its own.
  MemorySource src{b};
  tesmor::read_labels(layout, n, src, d.cols);
  return d;
}

// Low byte first: 0x1234 is stored as 0x34, 0x12.
void put16(Bytes& b, int64_t rec, int offset, uint16_t v) {
  b[rec * 64 + offset] = v & 0xff;
  b[rec * 64 + offset + 1] = v >> 8;
}
void put32(Bytes& b, int64_t rec, int offset, uint32_t v) {
  put16(b, rec, offset, v & 0xffff);
  put16(b, rec, offset + 2, v >> 16);
}

TEST(LabelDecode, StandardOffsetsUseCodedSizeForRawFormatSix) {
  Bytes b = records(3);
  put32(b, 0, 0, 100);
  put32(b, 0, 4, 7);  // coded_data_size
  // Format 6 makes record 0 advance the offset by its coded size 7 instead of 100: 512 + 7 = 519.
  // Record 1 has format 0 and advances it by its plain size, 519 + 50 = 569.
  b[0 * 64 + 21] = 6;
  put32(b, 1, 0, 50);
  const Decoded d = decode(tesmor::Layout::Standard, b);
  const double* off = d.cols.column<double>(39);
  EXPECT_EQ(off[0], 512.0);
  EXPECT_EQ(off[1], 519.0);
  EXPECT_EQ(off[2], 569.0);
}

TEST(LabelDecode, Release11NetSize) {
  Bytes b = records(2);
  put32(b, 0, 0, 1000);
  put16(b, 0, 4, 8);
  put16(b, 0, 6, 8);
  const Decoded d = decode(tesmor::Layout::Release11, b);
  // The two 16-bit values are taken off the size: 1000 - 8 - 8 = 984. Column 3 returns the same
  // pair packed in one word, and the next offset advances by the net size.
  EXPECT_EQ(d.cols.column<uint32_t>(0)[0], 984u);
  EXPECT_EQ(d.cols.column<uint32_t>(3)[0], 8u | 8u << 16);
  EXPECT_EQ(d.cols.column<double>(32)[1], 512.0 + 984.0);
}

TEST(LabelDecode, Release11NetSizeWrapsModulo32Bits) {
  Bytes b = records(1);
  put32(b, 0, 0, 3);
  put16(b, 0, 4, 2);
  put16(b, 0, 6, 2);
  // 3 - 2 - 2 = -1, which as an unsigned 32-bit value is 0xffffffff.
  EXPECT_EQ(decode(tesmor::Layout::Release11, b).cols.column<uint32_t>(0)[0], 0xffffffffu);
}

TEST(LabelDecode, StandardSharedBytes) {
  Bytes b = records(1);
  put16(b, 0, 56, 0x1234);
  put16(b, 0, 58, 0x0056);
  put16(b, 0, 42, 77);
  const Decoded d = decode(tesmor::Layout::Standard, b);
  // The halves at 56 and 58 join with the lower one first, giving 0x561234; columns 36 and 37 both
  // read these bytes, as 24 and 27 both read offset 42.
  EXPECT_EQ(d.cols.column<uint32_t>(36)[0], 0x1234u + 65536u * 0x56u);
  EXPECT_EQ(d.cols.column<uint32_t>(37)[0], d.cols.column<uint32_t>(36)[0]);
  EXPECT_EQ(d.cols.column<uint16_t>(27)[0], 77);
  EXPECT_EQ(d.cols.column<uint16_t>(24)[0], 77);
}

}  // namespace

namespace {

// A file of size bytes that holds ordinary labels before record first_end and
// zeros from there on, without storing it.
struct ZeroTailSource {
  // size and pos are in bytes but first_end is a record number.
  int64_t size, first_end, pos = 0;
  bool seek(int64_t offset) {
    pos = offset;
    return true;
  }
  bool read(uint8_t* record) {
    if (pos + 64 > size) return false;
    std::memset(record, 0, 64);
    record[14] = pos / 64 < first_end ? 1 : 0;
    pos += 64;
    return true;
  }
};

TEST(LabelCount, FilesBeyondTwoGigabytesCountWithoutWrapping) {
  // 6 GiB, or 100663296 records. The first end is record 33566777, whose byte offset 2148273728
  // lies just past what a signed 32-bit integer holds.
  const int64_t size = int64_t{3} << 31;
  const int64_t first_end = (int64_t{1} << 31) / 64 + 12345;
  ZeroTailSource src{size, first_end};
  EXPECT_EQ(tesmor::count_labels(size, src), first_end);
  // A first_end of size lies far beyond the last record, so no end marker is ever produced.
  ZeroTailSource full{size, size};
  EXPECT_EQ(tesmor::count_labels(size, full), size / 64);
}

}  // namespace
