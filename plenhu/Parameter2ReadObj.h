// The distinct values, ascending, that the selected labels hold in each label
// dimension: a profile's position along a dimension is the position of its
// label value in that list.
#pragma once

#include <cstdint>
#include <vector>

#include "LabelObjBasic.h"
#include "VectorManipulation.h"

class Parameter2ReadObj {
 public:
  std::vector<uint8_t> typ;
  std::vector<uint16_t> mix;
  std::vector<uint16_t> dyn;
  std::vector<uint16_t> card;
  std::vector<uint16_t> echo;
  std::vector<uint16_t> loca;
  std::vector<uint16_t> chan;
  std::vector<uint16_t> extr1;
  std::vector<uint16_t> extr2;
  std::vector<int32_t> ky;
  std::vector<int32_t> kz;
  std::vector<uint16_t> aver;
  std::vector<int16_t> rtop;

  // Each list := the distinct values of its label column at the positions
  // DataInd names (a position beyond the column contributes 0).
  template <typename T>
  void Init(const LabelObjBasic& labels, const std::vector<T>& DataInd) {
    using VectorManipulation::unique;
    typ = unique(labels.typ, DataInd);
    mix = unique(labels.mix, DataInd);
    dyn = unique(labels.dyn, DataInd);
    card = unique(labels.card, DataInd);
    echo = unique(labels.echo, DataInd);
    loca = unique(labels.loca, DataInd);
    chan = unique(labels.chan, DataInd);
    extr1 = unique(labels.extr1, DataInd);
    extr2 = unique(labels.extr2, DataInd);
    ky = unique(labels.ky, DataInd);
    kz = unique(labels.kz, DataInd);
    aver = unique(labels.aver, DataInd);
    rtop = unique(labels.rtop, DataInd);
  }
};
