/*
 * Holds two constant tables that describe how a 64-byte label record becomes output columns, and
 * hands out the one for a given layout. Table order is the column order: the reader allocates,
 * fills and names columns by index into these lists. The bare numbers in the two LayoutTable
 * constants are indices into the same lists, so inserting, removing or moving a field can mean
 * renumbering them.
 */
#include "LabelLayout.h"

namespace tesmor {
namespace {

using T = ColumnType;
using S = Source;

// Several entries read the same bytes in different ways: coded_data_size spans
// leading_dummies_size and trailing_dummies_size at bytes 4 to 7, and the two as_ times span
// rr_interval and rtop_offset at 56 to 59. control must stay I8, since read_labels uses int8_t for
// this layout.
constexpr Field kStandardFields[] = {
    {"data_size", T::U32, S::Bytes, 0},
    {"leading_dummies_size", T::U16, S::Bytes, 4},
    {"trailing_dummies_size", T::U16, S::Bytes, 6},
    {"coded_data_size", T::U32, S::Bytes, 4},
    {"src_code", T::U16, S::Bytes, 8},
    {"dst_code", T::U16, S::Bytes, 10},
    {"seq_nr", T::U16, S::Bytes, 12},
    {"label_type", T::U16, S::Bytes, 14},
    {"control", T::I8, S::Bytes, 16},
    {"monitoring_flag", T::I8, S::Bytes, 17},
    {"measurement_phase", T::I8, S::Bytes, 18},
    {"measurement_sign", T::I8, S::Bytes, 19},
    {"gain_setting_index", T::I8, S::Bytes, 20},
    {"raw_format", T::I8, S::Bytes, 21},
    {"spare_1", T::U16, S::Bytes, 22},
    {"progress_cnt", T::I16, S::Bytes, 24},
    {"mix_nr", T::U16, S::Bytes, 26},
    {"dynamic_scan_nr", T::U16, S::Bytes, 28},
    {"cardiac_phase_nr", T::U16, S::Bytes, 30},
    {"echo_nr", T::U16, S::Bytes, 32},
    {"location_nr", T::U16, S::Bytes, 34},
    {"row_nr", T::U16, S::Bytes, 36},
    {"extra_attr_nr", T::U16, S::Bytes, 38},
    {"measurement_nr", T::U16, S::Bytes, 40},
    {"e1_profile_nr", T::U16, S::Bytes, 42},
    {"e2_profile_nr", T::U16, S::Bytes, 44},
    {"e3_profile_nr", T::U16, S::Bytes, 46},
    {"keyhole_shared_dyn_1", T::U16, S::Bytes, 42},
    {"keyhole_shared_dyn_2", T::U16, S::Bytes, 44},
    {"keyhole_shared_dyn_3", T::U16, S::Bytes, 46},
    {"rf_echo_nr", T::U16, S::Bytes, 48},
    {"grad_echo_nr", T::U16, S::Bytes, 50},
    {"enc_time", T::I16, S::Bytes, 52},
    {"random_phase", T::U16, S::Bytes, 54},
    {"rr_interval", T::U16, S::Bytes, 56},
    {"rtop_offset", T::U16, S::Bytes, 58},
    {"as_dyn_scan_begin_time", T::U32, S::Bytes, 56},
    {"as_acquisition_time", T::U32, S::Bytes, 56},
    {"channels_active", T::U32, S::Bytes, 60},
    {"data_offset", T::F64, S::DataOffset, 0},
    {"invalid", T::I8, S::Invalid, 0},
};

// data_size is computed, not copied: 1000 in bytes 0-3 with dummies of 20 and 12 gives 968.
// control is I16 here to match the int16_t that read_labels uses for this layout.
constexpr Field kRelease11Fields[] = {
    {"data_size", T::U32, S::NetSize, 0},
    {"leading_dummies_size", T::U16, S::Bytes, 4},
    {"trailing_dummies_size", T::U16, S::Bytes, 6},
    {"coded_data_size", T::U32, S::Bytes, 4},
    {"src_code", T::U16, S::Bytes, 8},
    {"dst_code", T::U16, S::Bytes, 10},
    {"seq_nr", T::U16, S::Bytes, 12},
    {"label_type", T::U16, S::Bytes, 14},
    {"control", T::I16, S::Bytes, 16},
    {"monitoring_flag", T::I16, S::Bytes, 18},
    {"measurement_phase", T::I16, S::Bytes, 20},
    {"measurement_sign", T::I16, S::Bytes, 22},
    {"extra_attr_nr", T::I16, S::Bytes, 24},
    {"gain_setting_index", T::I16, S::Bytes, 26},
    {"progress_cnt", T::I16, S::Bytes, 28},
    {"mix_nr", T::U16, S::Bytes, 30},
    {"dynamic_scan_nr", T::U16, S::Bytes, 32},
    {"cardiac_phase_nr", T::U16, S::Bytes, 34},
    {"echo_nr", T::U16, S::Bytes, 36},
    {"location_nr", T::U16, S::Bytes, 38},
    {"row_nr", T::U16, S::Bytes, 40},
    {"measurement_nr", T::U16, S::Bytes, 42},
    {"e1_profile_nr", T::U16, S::Bytes, 44},
    {"e2_profile_nr", T::U16, S::Bytes, 46},
    {"e3_profile_nr", T::U16, S::Bytes, 48},
    {"rf_echo_nr", T::U16, S::Bytes, 50},
    {"grad_echo_nr", T::U16, S::Bytes, 52},
    {"enc_time", T::I16, S::Bytes, 54},
    {"rtop_offset", T::U16, S::Bytes, 56},
    {"rr_interval", T::U16, S::Bytes, 58},
    {"channels_active", T::U16, S::Bytes, 60},
    {"random_phase", T::U16, S::Bytes, 62},
    {"data_offset", T::F64, S::DataOffset, 0},
    {"invalid", T::I8, S::Invalid, 0},
};

// The numbers follow the member order of LayoutTable: seq_nr is entry 6, control 8, progress_cnt
// 15, and so on to raw_format at 13.
constexpr LayoutTable kStandard{
    kStandardFields, sizeof kStandardFields / sizeof(Field), 6, 8, 15, 34, 35, 0, 3, 39, 40, 13};
// rtop_offset precedes rr_interval in this layout, hence 29 before 28. The -1 makes the reader
// take data_size as the chunk length for every record.
constexpr LayoutTable kRelease11{
    kRelease11Fields, sizeof kRelease11Fields / sizeof(Field), 6, 8, 14, 29, 28, 0, 3, 32, 33, -1};

}  // namespace

// A value other than Standard selects the release-11 table.
const LayoutTable& layout_table(Layout layout) { return layout == Layout::Standard ? kStandard : kRelease11; }

}  // namespace tesmor
