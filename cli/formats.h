// The output formats of the batch converter: plain text lines, three map formats (GeoJSON, KML,
// GPX) and a picture (SVG). Each is a row of one table and a writer; the converter hands every
// writer the same view of a record.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/messages.h"

namespace miralto::cli {

enum class Format { kText, kGeoJson, kKml, kGpx, kSvg };

// A line (or feature) of the input, from 1: 64 bits wide everywhere, for an input of billions of
// lines where a long has 32 bits (Windows, WebAssembly).
using LineNumber = std::int64_t;

// One converted (or failed) record, as the writers see it.
struct RecordView {
  LineNumber number = 0;                          // the input line
  std::string_view unit = "line";                 // what `number` counts: "feature" for GeoJSON
  std::string_view record;                        // the input record, comment removed
  std::string_view comment;                       // the comment, from its delimiter on
  std::span<const std::string_view> input_names;  // with --header: the input columns' names
  std::span<const std::string_view> inputs;       // the input fields
  std::span<const std::string_view> result_names;
  std::span<const std::string> results;
  std::string_view name;      // what names the point (its code); empty: the line number does
  std::string_view lon, lat;  // the point in decimal degrees; empty: none
  std::string_view error;     // the message of a failed record; empty when it was converted
};

// Receives the position of each record converted whose command yields one, in the order of the
// input, as the numbers the map formats write: a batch drawn on a map, or a picture of a run.
class PositionSink {
 public:
  virtual void Position(double lon, double lat) = 0;

 protected:
  ~PositionSink() = default;
};

// Writes a document: Begin, a Record for each record, End. Every call appends to `out`.
class Writer {
 public:
  virtual ~Writer() = default;
  virtual void Begin(std::string& out) = 0;
  // Text: the output line without its end. Map formats: the record's part of the document.
  virtual void Record(const RecordView& record, std::string& out) = 0;
  virtual void End(std::string& out) = 0;
  // A writer that draws the positions takes them here rather than from the records' texts:
  // whoever converts hands each position to this sink, as it hands them to a caller's.
  virtual PositionSink* Positions() { return nullptr; }
  // What the document puts between two records beyond what a first record begins with.
  virtual std::string_view RecordSeparator() const { return {}; }
  // After End: what the document leaves out, for standard error ("3 records failed ..."); empty
  // when it leaves out nothing.
  virtual std::string Notice() const { return {}; }
};

// A box of longitudes and latitudes in decimal degrees, as --extent gives it.
struct Extent {
  double lon1 = 0, lat1 = 0, lon2 = 0, lat2 = 0;
};

// How the text format joins fields, and whether it writes the input record first; the area the
// picture shows (none: its points' bounds).
struct WriterStyle {
  char separator = ' ';
  bool append = false;
  std::optional<Extent> extent;
};

struct FormatInfo {
  Format format;
  std::string_view name;  // as --to and --from take it
  // A file of it: its usual extension and its media type, as a download is named and typed.
  std::string_view extension;
  std::string_view media_type;
  bool is_map;    // one point a record; empty records write nothing
  bool readable;  // --from takes it
  std::unique_ptr<Writer> (*make)(const WriterStyle& style);
  // Written at the end from every record at once (a picture fitted to them): one writer must see
  // them all, so the conversion runs on one thread.
  bool whole = false;
};

std::span<const FormatInfo> Formats();

// Names of properties the map formats give a meaning of their own. A header's column name that is
// one of them (or a result name) gives way to "column N".
inline constexpr std::string_view kErrorProperty = "error";      // the failure of a record
inline constexpr std::string_view kCommentProperty = "comment";  // the line's comment
inline constexpr std::string_view kCodeProperty =
    "code";  // decode's input, when no header names it
inline constexpr std::string_view kReservedProperties[] = {kErrorProperty, kCommentProperty,
                                                           kCodeProperty};

// The failure of record `number` as every output tells it: "line 3: <message>", or "feature 3"
// with `unit` "feature" (records of a GeoJSON input).
void AppendFailure(std::string& out, LineNumber number, std::string_view message,
                   std::string_view unit = "line");
// The same as a line of text output, marked so that a reader finds it: "ERROR: line 3: ...".
void AppendFailureLine(std::string& out, LineNumber number, std::string_view message,
                       std::string_view unit = "line");
const FormatInfo& Info(Format format);

// Ends the batch for a failure of its input or output: a std::runtime_error whose what() is the
// message of the table in English.
// A failure of a whole conversion: what() tells it in English, as miralto-cli writes it; its phrase
// tells it in another language (the page's).
class Failure : public std::runtime_error {
 public:
  explicit Failure(Phrase phrase)
      : std::runtime_error(FormatEnglish(phrase)), phrase_(std::move(phrase)) {}
  const Phrase& phrase() const { return phrase_; }

 private:
  Phrase phrase_;
};

[[noreturn]] void ThrowFailure(MessageId id, std::vector<Argument> arguments = {});

// `text` as a JSON string, quotes included; bytes that are not UTF-8 become U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace miralto::cli
