/*
 * Runs one named conversion over many elements. A table of operations turns one element's fields
 * into result slots through the core's single-position calls. SplitAmongCores, RunShares and
 * EarliestFailure are called in that order by Run: they cut a batch into contiguous shares, run
 * the shares on threads and pick the earliest failure. Each Share carries its thread's first
 * failure, and any other exception, back to the caller.
 */
#include "core/batch.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <thread>
#include <variant>
#include <vector>

#include "core/numbers.h"

namespace miralto::batch {

namespace {

// A number field passes on its double and any other field its text, so encoding reads a text as
// typed rather than as a reprinted number.
DecimalInput Degrees(const Field& f) {
  if (f.kind == FieldKind::kNumber) return f.number;
  return f.text;
}

// A field that the window reads as a text of its own: degree/minute/second fields, codes.
std::string Text(const Field& f) {
  return f.kind == FieldKind::kNumber ? NumberText(f.number) : std::string(f.text);
}

// Fields 0 to 2 are the longitude's degrees, minutes and seconds, and 3 to 5 the latitude's; the
// caller supplies six.
PositionTexts Six(const Field* f) {
  return {{Text(f[0]), Text(f[1]), Text(f[2])}, {Text(f[3]), Text(f[4]), Text(f[5])}};
}

// Fills slots at to at + 2; decode uses 0 for the longitude and 3 for the latitude, all six of
// kMaxResults.
void PutDms(Results& r, std::size_t at, DmsTexts&& t) {
  r.texts[at] = std::move(t.degrees);
  r.texts[at + 1] = std::move(t.minutes);
  r.texts[at + 2] = std::move(t.seconds);
}

void PutDegrees(Results& r, const DecimalTexts& d) {
  r.numbers[0] = ParseStrict(d.lon);
  r.numbers[1] = ParseStrict(d.lat);
}

// Each row gives the name, input count, output count, result kind, whether corrections apply, and
// the function. The input count must stay within kMaxResults, the size of the field array RunShare
// fills.
const ElementOperation kOperations[] = {
    {"encode", 2, 1, ResultKind::kText, true,
     [](const Field* f, Corrections c, Results& r) {
       r.texts[0] = EncodeDegrees(Degrees(f[0]), Degrees(f[1]), c);
     }},
    {"encode_dms", 6, 1, ResultKind::kText, true,
     [](const Field* f, Corrections c, Results& r) { r.texts[0] = EncodePosition(Six(f), c); }},
    {"decode", 1, 6, ResultKind::kText, true,
     [](const Field* f, Corrections c, Results& r) {
       PositionTexts p = DecodePosition(Text(f[0]), c);
       PutDms(r, 0, std::move(p.lon));
       PutDms(r, 3, std::move(p.lat));
     }},
    {"decode_dd", 1, 2, ResultKind::kNumber, true,
     [](const Field* f, Corrections c, Results& r) {
       PutDegrees(r, DecodeDegrees(Text(f[0]), c));
     }},
    {"encode_notation", 2, 1, ResultKind::kText, true,
     [](const Field* f, Corrections c, Results& r) {
       r.texts[0] = WrittenPositions().Code(Text(f[0]), Text(f[1]), c);
     }},
    {"notation_to_dd", 2, 2, ResultKind::kNumber, false,
     [](const Field* f, Corrections, Results& r) {
       PutDegrees(r, WrittenPositions().Degrees(Text(f[0]), Text(f[1])));
     }},
    {"compare", 2, 2, ResultKind::kInteger, false,
     [](const Field* f, Corrections, Results& r) {
       const CodeDifference d = CompareCodes(Text(f[0]), Text(f[1]));
       r.numbers[0] = ParseStrict(d.lon);
       r.numbers[1] = ParseStrict(d.lat);
     }},
    {"to_dms", 1, 3, ResultKind::kText, false,
     [](const Field* f, Corrections, Results& r) {
       // std::visit hands DecimalToDms either the double or the text, whichever the field held.
       PutDms(r, 0, std::visit([](auto degrees) { return DecimalToDms(degrees); }, Degrees(f[0])));
     }},
    {"to_dd", 3, 1, ResultKind::kNumber, false,
     [](const Field* f, Corrections, Results& r) {
       r.numbers[0] =
           ParseStrict(DmsToDecimal(DmsTexts{Text(f[0]), Text(f[1]), Text(f[2])}, "angle"));
     }},
};

}  // namespace

Long CorrectionOf(const Field& f) {
  return RoundToLong(f.kind == FieldKind::kNumber ? f.number : ParseLenient(f.text));
}

std::string NumberText(double value) {
  // Example: 500000000.0 is whole and below 10^15, so to_chars writes "500000000". 0.5, 1e15 and
  // NaN (which equals no truncation) go to ShortestText. The bound keeps the cast within int64.
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
    char buffer[32];
    return std::string(
        buffer,
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value)).ptr);
  }
  return ShortestText(value);
}

std::span<const ElementOperation> ElementOperations() { return kOperations; }

const ElementOperation* FindElementOperation(std::string_view name) {
  for (const ElementOperation& row : kOperations) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

// Example: n = 100000 with 8 cores gives 100000 / 16384 = 6 threads and shares [0, 16666), [16666,
// 33333), ..., ending at exactly 100000; n = 0 gives one empty share. hardware_concurrency may
// report 0, hence the max with 1.
std::vector<Share> SplitAmongCores(std::size_t n) {
  // Below this a thread costs more than it saves.
  constexpr std::size_t kElementsPerThread = 16384;
  const std::size_t threads = std::clamp<std::size_t>(
      n / kElementsPerThread, 1, std::max(1u, std::thread::hardware_concurrency()));
  std::vector<Share> shares(threads);
  for (std::size_t t = 0; t < threads; ++t) {
    shares[t].begin = n * t / threads;
    shares[t].end = n * (t + 1) / threads;
  }
  return shares;
}

void RunShares(std::span<Share> shares, const std::function<void(Share&)>& work) {
  std::vector<std::jthread> pool;
  // std::ref makes each thread work on the vector's own Share, so the failure and fault it records
  // reach EarliestFailure. The jthreads join when pool is destroyed, after share 0 has run here.
  for (std::size_t t = 1; t < shares.size(); ++t) pool.emplace_back(work, std::ref(shares[t]));
  if (!shares.empty()) work(shares[0]);
}

std::optional<ElementFailure> EarliestFailure(std::span<Share> shares) {
  std::optional<ElementFailure> earliest;
  for (Share& share : shares) {
    // A fault is rethrown as soon as its share is reached, ahead of any ordinary failure.
    if (share.fault) std::rethrow_exception(share.fault);
    // Shares are in index order: the first failure found is the earliest.
    if (share.failure && !earliest) earliest = std::move(share.failure);
  }
  return earliest;
}

}  // namespace miralto::batch
