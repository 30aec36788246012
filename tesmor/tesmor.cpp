// lab = tesmor(filename [, release]): reads a raw label file into a struct of
// label columns; a release of 11 selects the release-11 record layout.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "LabelReader.h"
#include "Output.h"
#include "mexutil.h"

namespace {

using tesmor::Layout;

constexpr double kRelease11 = 11.0;
// 1 MiB, which holds 16384 records of 64 bytes.
constexpr std::size_t kStreamBuffer = std::size_t{1} << 20;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Sequential reads where possible: a seek to the current position costs nothing.
class FileSource {
 public:
  explicit FileSource(std::FILE* f) : f_(f) {}
  // pos_ mirrors the stream position, and -1 matches no real offset, so the first seek and the one
  // after a failed read do go to fseeko. read adds to pos_ and so needs a successful seek before
  // it.
  bool seek(int64_t offset) {
    if (offset == pos_) return true;
    if (fseeko(f_, offset, SEEK_SET) != 0) return false;
    pos_ = offset;
    return true;
  }
  bool read(uint8_t* record) {
    if (std::fread(record, 1, tesmor::kRecordBytes, f_) != tesmor::kRecordBytes) {
      pos_ = -1;
      return false;
    }
    pos_ += tesmor::kRecordBytes;
    return true;
  }

 private:
  std::FILE* f_;
  int64_t pos_ = -1;
};

mxClassID class_of(tesmor::ColumnType type) {
  switch (type) {
    case tesmor::ColumnType::U32: return mxUINT32_CLASS;
    case tesmor::ColumnType::U16: return mxUINT16_CLASS;
    case tesmor::ColumnType::I16: return mxINT16_CLASS;
    case tesmor::ColumnType::I8: return mxINT8_CLASS;
    case tesmor::ColumnType::F64: return mxDOUBLE_CLASS;
  }
  return mxDOUBLE_CLASS;
}

// Size of an open file, or 0 when it cannot be taken.
int64_t file_size(std::FILE* f) {
  if (fseeko(f, 0, SEEK_END) != 0) return 0;
  const off_t size = ftello(f);
  // Returns the stream to the start; a failure at any step reports 0, for which count_labels gives
  // no labels.
  return size < 0 || fseeko(f, 0, SEEK_SET) != 0 ? 0 : size;
}

// A row of characters, or an empty array, which names no file.
bool is_file_name(const mxArray* a) {
  return mxGetNumberOfElements(a) == 0 || (mxGetNumberOfDimensions(a) == 2 && mxGetM(a) == 1);
}

// A NUL ends the name the system opens, which would then name another file.
bool holds_nul(const mxArray* a) {
  const mxChar* c = mxGetChars(a);
  const std::size_t n = mxGetNumberOfElements(a);
  return std::find(c, c + n, mxChar{0}) != c + n;
}

void read_file(Layout layout, mxArray* plhs[], const mxArray* name_arg) {
  const tesmor::LayoutTable& table = tesmor::layout_table(layout);
  const char** names = static_cast<const char**>(mxCalloc(table.count, sizeof(const char*)));
  for (std::size_t f = 0; f < table.count; ++f) names[f] = table.fields[f].name;
  plhs[0] = mxCreateStructMatrix(1, 1, static_cast<int>(table.count), names);

  const std::size_t buflen = 2 * mxGetN(name_arg) + 1;
  char* name = static_cast<char*>(mxMalloc(buflen));
  if (mxGetString(name_arg, name, buflen) != 0) mexutil::fail("The file name could not be read.");

  File file(std::fopen(name, "rb"));
  if (!file) mexutil::fail("File not found.");
  struct stat st;
  if (fstat(fileno(file.get()), &st) == 0 && S_ISDIR(st.st_mode)) {
    file.reset();
    mexutil::fail("The file name names a directory, not a file.");
  }
  // Records are read one by one; a large stream buffer keeps that to few system calls.
  std::setvbuf(file.get(), nullptr, _IOFBF, kStreamBuffer);
  FileSource src(file.get());
  const int64_t count = tesmor::count_labels(file_size(file.get()), src);

  // The columns are judged together: one by one, each fits where all of them
  // need more than the system can give.
  double bytes = 0.0;
  for (std::size_t f = 0; f < table.count; ++f) {
    bytes += mexutil::output_bytes({static_cast<mwSize>(count), 1}, class_of(table.fields[f].type), mxREAL);
  }
  mexutil::refuse_beyond_memory(bytes);
  std::vector<mxArray*> columns(table.count);
  tesmor::Columns cols;
  cols.data.resize(table.count);
  for (std::size_t f = 0; f < table.count; ++f) {
    columns[f] = mexutil::create_output({static_cast<mwSize>(count), 1}, class_of(table.fields[f].type), mxREAL);
    cols.data[f] = mxGetData(columns[f]);
  }
  tesmor::read_labels(layout, count, src, cols);
  file.reset();
  for (std::size_t f = 0; f < table.count; ++f) {
    mxSetFieldByNumber(plhs[0], 0, static_cast<int>(f), columns[f]);
  }
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs >= 3) mexutil::fail("Too many input arguments.");
  if (nlhs >= 2) mexutil::fail("Too many output arguments.");
  if (nrhs == 0 || !mxIsChar(prhs[0])) mexutil::fail("The first input must be a string containing the filename.");
  Layout layout = Layout::Standard;
  if (nrhs == 2) {
    if (!mxIsNumeric(prhs[1])) mexutil::fail("The second input must be a number containing the release (e.g. '11').");
    if (!mexutil::is_class(prhs[1], "double")) mexutil::fail("The release number must be of type double.");
    if (mxGetNumberOfElements(prhs[1]) == 0) mexutil::fail("The release number must not be empty.");
    if (mexutil::data<double>(prhs[1])[0] == kRelease11) layout = Layout::Release11;
  }
  if (!is_file_name(prhs[0])) mexutil::fail("The file name must be a row of characters.");
  if (holds_nul(prhs[0])) mexutil::fail("The file name must not hold a NUL character.");
  read_file(layout, plhs, prhs[0]);
}
