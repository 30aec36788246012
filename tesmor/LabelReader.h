// Counting and decoding of label records. A record source is any type with
//   bool seek(int64_t byte_offset);  bool read(uint8_t record[64]);
// where read fails when fewer than 64 bytes remain; the plug-in reads a file,
// the tests read memory.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "LabelLayout.h"

namespace tesmor {

constexpr int64_t kEndMarkerSamples = 20;

inline uint16_t get_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t get_u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

inline bool is_end_marker(const uint8_t* record) { return get_u16(record + kLabelTypeOffset) == 0; }

// Number of labels in a file of file_size bytes: the file is sampled at 20
// evenly spaced records, then scanned from the last sample before the first
// sampled end marker up to the end marker or the last whole record.
template <typename RecordSource>
int64_t count_labels(int64_t file_size, RecordSource& src) {
  if (file_size <= 0) return 0;
  const int64_t n = file_size / static_cast<int64_t>(kRecordBytes);
  const int64_t step = n / kEndMarkerSamples * static_cast<int64_t>(kRecordBytes);
  uint8_t record[kRecordBytes];
  int64_t restart = (kEndMarkerSamples - 1) * step;
  for (int64_t k = 0; k < kEndMarkerSamples; ++k) {
    if (src.seek(k * step) && src.read(record) && is_end_marker(record)) {
      restart = k == 0 ? 0 : (k - 1) * step;
      break;
    }
  }
  if (!src.seek(restart)) return n;
  for (int64_t index = restart / static_cast<int64_t>(kRecordBytes);; ++index) {
    if (!src.read(record)) return n;
    if (is_end_marker(record)) return index;
  }
}

// Output columns of one layout, in table order, each with room for count rows.
struct Columns {
  std::vector<void*> data;

  template <typename T>
  T* column(std::size_t field) const {
    return static_cast<T*>(data[field]);
  }
};

namespace detail {

template <typename T>
struct Copy {
  std::size_t offset;
  T* dst;
};

template <typename T>
void gather(const LayoutTable& t, ColumnType type, const Columns& cols, std::vector<Copy<T>>& out) {
  for (std::size_t f = 0; f < t.count; ++f) {
    if (t.fields[f].type == type && t.fields[f].source == Source::Bytes) {
      out.push_back({t.fields[f].offset, cols.column<T>(f)});
    }
  }
}

// Correction record j: the first ordinary label at or after search_start with
// the same seq_nr takes the record's rr_interval, rtop_offset and progress_cnt.
template <typename ControlT>
void apply_correction(const LayoutTable& t, const Columns& cols, int64_t j, ControlT control, int64_t& search_start) {
  if (search_start >= j) return;
  const uint16_t* seq = cols.column<uint16_t>(t.seq_nr);
  const ControlT* ctl = cols.column<ControlT>(t.control);
  for (int64_t k = search_start; k < j; ++k) {
    if (seq[k] == seq[j] && ctl[k] == 0) {
      cols.column<uint16_t>(t.rr_interval)[k] = cols.column<uint16_t>(t.rr_interval)[j];
      cols.column<uint16_t>(t.rtop_offset)[k] = cols.column<uint16_t>(t.rtop_offset)[j];
      cols.column<int16_t>(t.progress_cnt)[k] = cols.column<int16_t>(t.progress_cnt)[j];
      if (control == 9) cols.column<int8_t>(t.invalid)[k] = 1;
      search_start = k + 1;
      return;
    }
  }
  search_start = j;
}

}  // namespace detail

// Decodes count labels from the start of src into cols (zero-filled, table
// order), with the running data offsets and the correction records applied.
template <typename ControlT, typename RecordSource>
void read_labels_as(const LayoutTable& t, int64_t count, RecordSource& src, const Columns& cols) {
  std::vector<detail::Copy<uint32_t>> u32;
  std::vector<detail::Copy<uint16_t>> u16;
  std::vector<detail::Copy<int16_t>> i16;
  std::vector<detail::Copy<int8_t>> i8;
  detail::gather(t, ColumnType::U32, cols, u32);
  detail::gather(t, ColumnType::U16, cols, u16);
  detail::gather(t, ColumnType::I16, cols, i16);
  detail::gather(t, ColumnType::I8, cols, i8);
  const bool net_size = t.fields[t.data_size].source == Source::NetSize;
  uint32_t* data_size = cols.column<uint32_t>(t.data_size);
  const uint32_t* coded = cols.column<uint32_t>(t.coded_data_size);
  const int8_t* raw_format = t.raw_format >= 0 ? cols.column<int8_t>(t.raw_format) : nullptr;
  double* offset = cols.column<double>(t.data_offset);
  const ControlT* control = cols.column<ControlT>(t.control);
  constexpr int8_t kRawFormatCoded = 6;

  uint8_t r[kRecordBytes];
  if (count <= 0 || !src.seek(0) || !src.read(r)) return;
  double running = kFirstDataOffset;
  int64_t search_start = 0;
  for (int64_t j = 0;;) {
    for (const auto& c : u32) c.dst[j] = get_u32(r + c.offset);
    for (const auto& c : u16) c.dst[j] = get_u16(r + c.offset);
    for (const auto& c : i16) c.dst[j] = static_cast<int16_t>(get_u16(r + c.offset));
    for (const auto& c : i8) c.dst[j] = static_cast<int8_t>(r[c.offset]);
    if (net_size) data_size[j] = get_u32(r) - get_u16(r + 4) - get_u16(r + 6);
    offset[j] = running;
    if (control[j] == 9 || control[j] == 11) {
      detail::apply_correction<ControlT>(t, cols, j, control[j], search_start);
    }
    const uint32_t chunk = raw_format && raw_format[j] == kRawFormatCoded ? coded[j] : data_size[j];
    ++j;
    if (j == count || !src.read(r)) return;
    running += chunk;
  }
}

template <typename RecordSource>
void read_labels(Layout layout, int64_t count, RecordSource& src, const Columns& cols) {
  const LayoutTable& t = layout_table(layout);
  if (layout == Layout::Standard) {
    read_labels_as<int8_t>(t, count, src, cols);
  } else {
    read_labels_as<int16_t>(t, count, src, cols);
  }
}

}  // namespace tesmor
