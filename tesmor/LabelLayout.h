// The two 64-byte label record layouts: every output column's name, class and
// where its value comes from.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tesmor {

constexpr std::size_t kRecordBytes = 64;
// Byte position of the first data chunk in the companion raw-data file.
constexpr double kFirstDataOffset = 512.0;
// Byte offset of label_type, the same in both layouts; 0 marks the end of labels.
constexpr std::size_t kLabelTypeOffset = 14;

enum class Layout { Standard, Release11 };

enum class ColumnType { U32, U16, I16, I8, F64 };

enum class Source {
  Bytes,       // the record bytes at offset, read as the column's type
  NetSize,     // bytes 0-3 minus bytes 4-5 minus bytes 6-7, modulo 2^32
  DataOffset,  // running byte position of the record's data chunk
  Invalid      // set by a later correction record of control 9
};

struct Field {
  const char* name;
  ColumnType type;
  Source source;
  std::size_t offset;
};

struct LayoutTable {
  const Field* fields;
  std::size_t count;
  // Column numbers the reader itself needs.
  std::size_t seq_nr, control, progress_cnt, rr_interval, rtop_offset, data_size, coded_data_size, data_offset, invalid;
  // -1 where the layout has no raw_format.
  int raw_format;
};

const LayoutTable& layout_table(Layout layout);

}  // namespace tesmor
