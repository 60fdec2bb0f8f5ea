// The construct run: from the category splits NN.d in the folder of a picked
// base split, one text file of decoded rows and one record file per
// category, plus the catalogue of part and car names.
#ifndef KESTRIN_CONSTRUCT_CONSTRUCT_RUN_H
#define KESTRIN_CONSTRUCT_CONSTRUCT_RUN_H

#include <string>

#include "platform/byte_buffer.h"
#include "platform/line_list.h"
#include "platform/progress.h"
#include "platform/result.h"
#include "platform/row_length_lookup.h"

namespace kestrin {

struct ConstructJob {
  std::string base_split_path;   // the picked file; the splits are read from its folder
  std::string out_folder;        // every output goes here (trailing separator, or empty)
  std::string result_name_base;  // base name of the catalogue and record files
  RowLengthLookup row_lengths;
  const LineList* strings = nullptr;  // the string list, line k = string k
  // 2: a split's rows are formatted in chunks on two threads and written in
  // order; 1: all on the caller's thread. The files are the same either way.
  int threads = 2;
  // Told after each split's files are written.
  ProgressCallback progress;
};

// Runs the whole construct. Stops at the first failure: the splits before
// stay complete, and the catalogue keeps the entries written so far.
// Each split is read in chunks of rows as they are formatted. split_data is
// empty afterwards.
Status RunConstruct(const ConstructJob& job, ByteBuffer* split_data);

}  // namespace kestrin

#endif  // KESTRIN_CONSTRUCT_CONSTRUCT_RUN_H
