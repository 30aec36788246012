// The raw-data labels of one measurement as 33 parallel columns: entry i of
// every column describes label i.
#pragma once

#include <cstdint>
#include <vector>

class LabelObjBasic {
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
  std::vector<uint16_t> na;
  std::vector<uint16_t> aver;
  std::vector<int16_t> sign;
  std::vector<uint16_t> rf;
  std::vector<uint16_t> grad;
  std::vector<int16_t> enc;
  std::vector<int16_t> rtop;
  std::vector<uint16_t> rr;
  std::vector<uint32_t> size;
  std::vector<uint32_t> spare;
  std::vector<uint64_t> offset;
  std::vector<uint16_t> random_phase;
  std::vector<uint16_t> meas_phase;
  std::vector<uint16_t> pda_index;
  std::vector<float> pda_fac_r;
  std::vector<float> pda_fac_i;
  std::vector<uint32_t> dyn_time;
  std::vector<uint32_t> coded_size;
  std::vector<uint32_t> chan_grp;
  std::vector<uint8_t> format;
  std::vector<uint16_t> ky_label;
  std::vector<uint16_t> kz_label;
  int32_t count = 0;  // labels the columns were last sized for

  LabelObjBasic() = default;
  explicit LabelObjBasic(int32_t n);

  // count := n; every column resized to n entries, new entries zero.
  void Init(int32_t n);
  // Empties every column; count keeps its value.
  void Clear();
  // Appends a copy of label i to every column when i is a position of typ.
  void Duplicate(int32_t i);

  // Calls f(name, column) for each of the 33 columns in member order.
  template <typename F>
  void for_each_column(F&& f) {
    visit(*this, f);
  }
  template <typename F>
  void for_each_column(F&& f) const {
    visit(*this, f);
  }

 private:
  template <typename Self, typename F>
  static void visit(Self& s, F& f) {
    f("typ", s.typ);
    f("mix", s.mix);
    f("dyn", s.dyn);
    f("card", s.card);
    f("echo", s.echo);
    f("loca", s.loca);
    f("chan", s.chan);
    f("extr1", s.extr1);
    f("extr2", s.extr2);
    f("ky", s.ky);
    f("kz", s.kz);
    f("na", s.na);
    f("aver", s.aver);
    f("sign", s.sign);
    f("rf", s.rf);
    f("grad", s.grad);
    f("enc", s.enc);
    f("rtop", s.rtop);
    f("rr", s.rr);
    f("size", s.size);
    f("spare", s.spare);
    f("offset", s.offset);
    f("random_phase", s.random_phase);
    f("meas_phase", s.meas_phase);
    f("pda_index", s.pda_index);
    f("pda_fac_r", s.pda_fac_r);
    f("pda_fac_i", s.pda_fac_i);
    f("dyn_time", s.dyn_time);
    f("coded_size", s.coded_size);
    f("chan_grp", s.chan_grp);
    f("format", s.format);
    f("ky_label", s.ky_label);
    f("kz_label", s.kz_label);
  }
};
