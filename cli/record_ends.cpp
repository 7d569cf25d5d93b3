/*
 * Finds where records end in a stream fed in pieces, keeping CSV quote state and byte-order-mark
 * progress between calls.
 */
#include "cli/record_ends.h"

#include "core/text.h"

namespace miralto::cli {

std::optional<std::size_t> RecordEnds::Next(std::string_view bytes) {
  const std::uint64_t before = read_;
  read_ += bytes.size();
  if (!csv_) {
    if (!first_) {
      // Adding `before` makes first_ count from the stream's start, not from this piece's.
      if (const auto at = bytes.find('\n'); at != std::string_view::npos) first_ = before + at + 1;
    }
    const auto at = bytes.rfind('\n');
    if (at == std::string_view::npos) return std::nullopt;
    return at + 1;
  }
  std::size_t i = 0;
  while (!started_ && i < bytes.size()) {
    // mark_ lasts between calls, so a mark split across two pieces still matches.
    if (bytes[i] == kByteOrderMark[mark_]) {
      ++i;
      if (++mark_ == kByteOrderMark.size()) started_ = true;
      continue;
    }
    // No mark after all: what looked like its start is the first field's.
    for (std::size_t k = 0; k < mark_; ++k) quotes_.Step(kByteOrderMark[k]);
    started_ = true;
  }
  std::optional<std::size_t> last;
  for (; i < bytes.size(); ++i) {
    const char c = bytes[i];
    quotes_.Step(c);
    // A LF inside quotes is field data; each later outside one overwrites last, so the longest
    // prefix is returned.
    if (c == '\n' && !quotes_.open()) {
      last = i + 1;
      if (!first_) first_ = before + i + 1;
    }
  }
  return last;
}

}  // namespace miralto::cli
