// Where the records of a stream end, by the converter's rule, so that the stream can be cut into
// parts that convert alone: a record ends at a LF, in CSV only at one outside quotes (a quoted
// field holds line ends). A byte-order mark that starts a CSV stream is no part of its first field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "cli/csv_quotes.h"

namespace miralto::cli {

class RecordEnds {
 public:
  explicit RecordEnds(bool csv) : csv_(csv) {}

  // Reads the stream's next bytes. Returns the length of their longest prefix that ends at a
  // record's end, or nullopt when no record ends in them. A LF here may end a record only once the
  // bytes before it are known: feed the stream in order, every byte once.
  std::optional<std::size_t> Next(std::string_view bytes);

  // The length of the stream's first record, its end included, once Next has read its end.
  std::optional<std::uint64_t> first() const { return first_; }

 private:
  bool csv_;
  CsvQuotes quotes_;
  std::size_t mark_ = 0;  // bytes of a byte-order mark matched at the start
  bool started_ = false;  // past the byte-order mark, or sure there is none
  std::uint64_t read_ = 0;
  std::optional<std::uint64_t> first_;
};

}  // namespace miralto::cli
