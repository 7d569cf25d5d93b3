/*
 * Converts records from text or CSV lines with the chosen command and writes each through the
 * output format's writer. It also sends any point it finds to the writer's position sink and to a
 * sink set by the caller. Input enters through Feed and Finish, ConvertLines, ConvertStream, or
 * single calls to ConvertLine and ConvertRecord. HandleLine gathers CSV records that span lines,
 * HandleRecord routes the header or a record, and AppendLine splits, selects columns, computes and
 * writes. fields_, selected_, results_ and point_ are overwritten for each record, and the views
 * in fields_ and selected_ stay valid only until the next split. Begin must come before the
 * records and End after them.
 */
#include "cli/converter.h"

#include <csv.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "cli/csv_quotes.h"
#include "cli/pipeline.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/operations.h"

namespace miralto::cli {

namespace {

// Returning 0 for every character tells the CSV parser that nothing is a space, so it trims no
// blanks.
int NoSpace(unsigned char) { return 0; }  // blanks belong to their field, as in the window

// A map shows longitudes from -180 to 180 and latitudes from -90 to 90.
constexpr double kLonLimit = 180;
constexpr double kLatLimit = 90;

// The property names used when a map record's only input is its code and there is no header.
constexpr std::string_view kInputCode[] = {kCodeProperty};

// How a message names the record's field `i` (from 0): "field 1", or "column 3" with --columns.
std::string FieldName(const std::vector<int>& columns, std::size_t i) {
  // Example: with columns {4,7}, i=1 names column 7. Without --columns, i=1 names field 2.
  return columns.size() > i
             ? FormatEnglish({MessageId::kColumnNumber, {Argument::Number(columns[i])}})
             : FormatEnglish(
                   {MessageId::kFieldNumber, {Argument::Number(static_cast<std::int64_t>(i + 1))}});
}

}  // namespace

// The later initializers read options_ after it has been moved in. They depend on options_ being
// declared before them.
Converter::Converter(Options options)
    : options_(std::move(options)),
      info_(Info(options_.command)),
      map_(Info(options_.to).is_map),
      writer_(Info(options_.to).make({options_.csv ? ',' : ' ', options_.append, options_.extent})),
      writer_sink_(writer_->Positions()),
      point_wanted_(map_),
      separator_(options_.csv ? ',' : ' '),
      parser_(std::make_unique<csv_parser>()),
      // The pair's fields are read latitude first with --order latlon: the longitude is field 2.
      written_(FieldName(options_.columns, options_.lat_first ? 1 : 0),
               FieldName(options_.columns, options_.lat_first ? 0 : 1), options_.lenient) {
  InitParser();
  const auto names = ResultNames(info_, options_.dd);
  result_name_count_ = names.size();
  std::copy(names.begin(), names.end(), result_names_.begin());
  // With latlon, a command with two point result names swaps them, to match the results that
  // AppendLine swaps before writing.
  if (options_.lat_first && result_name_count_ == 2 && info_.has_point) {
    std::swap(result_names_[0], result_names_[1]);
  }
}

void Converter::InitParser() {
  // Strict mode with strict fini makes an unclosed quote fail at csv_fini. A failed init is
  // reported as bad_alloc.
  if (csv_init(parser_.get(), CSV_STRICT | CSV_STRICT_FINI) != 0) throw std::bad_alloc();
  csv_set_space_func(parser_.get(), NoSpace);
}

Converter::~Converter() { csv_free(parser_.get()); }

void Converter::OnCsvField(void* data, std::size_t size, void* self) {
  auto* converter = static_cast<Converter*>(self);
  // csv_fields_ only grows and its strings are reused across records. csv_count_ counts the fields
  // of the current record.
  if (converter->csv_count_ == converter->csv_fields_.size()) converter->csv_fields_.emplace_back();
  converter->csv_fields_[converter->csv_count_++].assign(static_cast<const char*>(data), size);
}

bool Converter::Split(std::string_view record, std::string& error) {
  fields_.clear();
  if (!options_.csv) {
    // Runs of spaces or tabs separate the fields, so no field is ever empty: "a  b" gives 2
    // fields.
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    for (std::size_t pos = 0; pos < record.size();) {
      if (blank(record[pos])) {
        ++pos;
        continue;
      }
      const std::size_t start = pos;
      while (pos < record.size() && !blank(record[pos])) ++pos;
      fields_.push_back(record.substr(start, pos - start));
    }
    // A pair as maps copy it, "23.236255, 113.288959": the comma between the two fields goes.
    if (fields_.size() == 3 && fields_[1] == ",") fields_.erase(fields_.begin() + 1);
    // "23.236255, 113.288959" splits into "23.236255," and "113.288959", and the trailing comma
    // goes. The size > 1 test keeps a lone "," field intact.
    if (fields_.size() == 2 && fields_[0].size() > 1 && fields_[0].back() == ',') {
      fields_[0].remove_suffix(1);
    }
    return true;
  }
  csv_count_ = 0;
  // The whole record must be consumed, and fini must then close the last field. A record that
  // fails either step is malformed.
  const bool parsed = csv_parse(parser_.get(), record.data(), record.size(), OnCsvField, nullptr,
                                this) == record.size() &&
                      csv_fini(parser_.get(), OnCsvField, nullptr, this) == 0;
  if (!parsed) {
    error = FormatEnglish(
        {MessageId::kMalformedCsv, {Argument::Text(csv_strerror(csv_error(parser_.get())))}});
    // The parser keeps its failed state: start a new one for the next record.
    csv_free(parser_.get());
    InitParser();
    return false;
  }
  // fields_ views the strings in csv_fields_, which stay valid until the next Split.
  for (std::size_t i = 0; i < csv_count_; ++i) fields_.push_back(csv_fields_[i]);
  return true;
}

void Converter::SetPositionSink(PositionSink* sink) {
  sink_ = sink;
  // A map always wants the point. Other formats want it only while a caller's sink is set.
  point_wanted_ = map_ || sink_ != nullptr;
}

void Converter::SetPoint(const PositionTexts* position) {
  // With a map format, a bad or off-map point throws and fails the record.
  if (map_) return ReadPoint(position);
  // Only the caller's sink wants the point: the record converts whether a map can show it or not.
  try {
    ReadPoint(position);
  } catch (const Error&) {
  }
}

void Converter::SetPoint(const PositionValues& position) {
  if (map_) return;  // a map format writes the point's texts: SetPoint(&texts)
  try {
    const double lon = DmsToDegrees(position.lon, "longitude");
    const double lat = DmsToDegrees(position.lat, "latitude");
    // An out-of-range point, like a NaN one, fails this negated test and leaves no point, without
    // any error.
    if (!(std::fabs(lon) <= kLonLimit && std::fabs(lat) <= kLatLimit)) return;
    point_lon_ = lon;
    point_lat_ = lat;
    has_point_ = true;
  } catch (const Error&) {
  }
}

void Converter::ReadPoint(const PositionTexts* position) {
  if (position == nullptr) {
    // A null position means the results already hold decimal longitude and latitude texts, as
    // after PutDegrees.
    point_[0] = results_[0];
    point_[1] = results_[1];
  } else {
    DecimalTexts point = DmsToDecimal(*position);
    point_[0] = std::move(point.lon);
    point_[1] = std::move(point.lat);
  }
  // Example: "190.5" and "10" pass parsing, then fail the 180 limit and throw kOffTheMap.
  const double lon = ParseStrict(point_[0]);
  const double lat = ParseStrict(point_[1]);
  if (!(std::fabs(lon) <= kLonLimit && std::fabs(lat) <= kLatLimit)) {
    throw OutOfReachError(
        {MessageId::kOffTheMap, {Argument::Text(point_[0]), Argument::Text(point_[1])}});
  }
  point_lon_ = lon;
  point_lat_ = lat;
  has_point_ = true;
}

void Converter::SendPoint() {
  if (writer_sink_ != nullptr) writer_sink_->Position(point_lon_, point_lat_);
  if (sink_ != nullptr) sink_->Position(point_lon_, point_lat_);
}

void Converter::Compute(const Layout& layout) {
  // The switch has no default: a command outside these cases leaves the results untouched.
  switch (options_.command) {
    case Command::kDms:
      return ComputeDms();
    case Command::kDd:
      return ComputeDd(layout.notations);
    case Command::kEncode:
      return ComputeEncode(layout.notations);
    case Command::kDecode:
      return ComputeDecode();
    case Command::kCompare:
      return ComputeCompare();
  }
}

// The Put steps move the texts into the results: the point, if any, is set before.
void Converter::PutDms(std::size_t at, DmsTexts& t) {
  // Moves from `t`, so its texts are empty afterwards.
  results_[at] = std::move(t.degrees);
  results_[at + 1] = std::move(t.minutes);
  results_[at + 2] = std::move(t.seconds);
}

void Converter::PutPosition(PositionTexts& p) {
  PutDms(0, p.lon);
  PutDms(3, p.lat);
  result_count_ = 6;
}

void Converter::PutDegrees(DecimalTexts&& d) {
  results_[0] = std::move(d.lon);
  results_[1] = std::move(d.lat);
  result_count_ = 2;
}

// Reads six selected fields. It is called only for layouts without notations.
PositionTexts Converter::SixFields() const {
  const auto& f = selected_;
  return {{std::string(f[0]), std::string(f[1]), std::string(f[2])},
          {std::string(f[3]), std::string(f[4]), std::string(f[5])}};
}

void Converter::ComputeDms() {
  PositionTexts p = written_.Dms(selected_[0], selected_[1]);
  // For a sink that is not a map, the numeric values skip the text round trip. If Values fails,
  // the texts are used instead, and SetPoint swallows their errors.
  if (PositionValues v; point_wanted_ && !map_ && written_.Values(selected_[0], selected_[1], v)) {
    SetPoint(v);
  } else if (point_wanted_) {
    SetPoint(&p);
  }
  // Runs after SetPoint, because PutPosition moves the texts out of `p`.
  PutPosition(p);
}

void Converter::ComputeDd(bool notations) {
  PutDegrees(notations ? written_.Degrees(selected_[0], selected_[1]) : DmsToDecimal(SixFields()));
  // SetPoint(nullptr) reads the decimal texts that PutDegrees has just stored in results_.
  if (point_wanted_) SetPoint(nullptr);
}

void Converter::ComputeEncode(bool notations) {
  const Corrections& c = options_.corrections;
  result_count_ = 1;
  if (!notations) {
    const PositionTexts p = SixFields();
    results_[0] = EncodePosition(p, c);
    if (point_wanted_) SetPoint(&p);
  } else if (map_) {
    // The map's point comes from the texts "↑" writes.
    const PositionTexts p = written_.Dms(selected_[0], selected_[1]);
    results_[0] = EncodePosition(p, c);
    SetPoint(&p);
  } else if (PositionValues v; written_.Values(selected_[0], selected_[1], v)) {
    results_[0] = EncodePosition(v, c);
    // Only a caller's sink is fed here. A map never reaches this branch.
    if (sink_ != nullptr) SetPoint(v);
  } else {
    results_[0] = written_.Code(selected_[0], selected_[1], c);
    if (sink_ != nullptr) {
      // The code went the short way, through the numbers: the point is that of the texts "↑"
      // writes, as in a map format.
      try {
        const PositionTexts p = written_.Dms(selected_[0], selected_[1]);
        SetPoint(&p);
      } catch (const Error&) {
      }
    }
  }
}

void Converter::ComputeDecode() {
  if (options_.dd) {
    // --dd decodes straight to decimal degrees, and the point is then read back from those
    // results.
    PutDegrees(DecodeDegrees(selected_[0], options_.corrections));
    if (point_wanted_) SetPoint(nullptr);
    return;
  }
  // The code is read once for both the texts and the point's numbers.
  const Tenths tenths = CodeToTenths(selected_[0], options_.corrections);
  PositionTexts p = TenthsToPosition(tenths);
  if (point_wanted_ && !map_) {
    SetPoint(TenthsToPositionValues(tenths));
  } else if (point_wanted_) {
    SetPoint(&p);
  }
  PutPosition(p);
}

void Converter::ComputeCompare() {
  CodeDifference d = CompareCodes(selected_[0], selected_[1]);
  results_[0] = std::move(d.lon);
  results_[1] = std::move(d.lat);
  result_count_ = 2;
}

const Layout* Converter::Select(std::string& problem) {
  selected_.clear();
  // Without --columns every field is selected, in order.
  if (options_.columns.empty()) {
    selected_.assign(fields_.begin(), fields_.end());
  } else {
    for (const int column : options_.columns) {
      // Example: columns {3} on a 2-field record reports kColumnMissing with 3 and 2, and no
      // layout is tried.
      if (static_cast<std::size_t>(column) > fields_.size()) {
        problem = FormatEnglish({MessageId::kColumnMissing,
                                 {Argument::Number(column),
                                  Argument::Number(static_cast<std::int64_t>(fields_.size()))}});
        return nullptr;
      }
      selected_.push_back(fields_[static_cast<std::size_t>(column) - 1]);
    }
  }
  const Layout* layout = FindLayout(info_, selected_.size(), options_.lenient);
  // For a latlon pair, the swap puts longitude first for the computation.
  if (layout != nullptr && layout->notations && options_.lat_first) {
    std::swap(selected_[0], selected_[1]);
  }
  if (layout == nullptr) {
    problem = FormatEnglish({MessageId::kWrongFieldCount,
                             {Argument::Text(Expectation(info_, options_.lenient)),
                              Argument::Number(static_cast<std::int64_t>(selected_.size()))}});
  }
  return layout;
}

std::span<const std::string> Converter::Convert(std::span<const std::string_view> fields) {
  // Direct use, without column selection or the latlon swap: a wrong count throws instead of
  // writing an error record.
  const Layout* layout = FindLayout(info_, fields.size(), options_.lenient);
  if (layout == nullptr) {
    throw ConversionError({MessageId::kWrongFieldCount,
                           {Argument::Text(Expectation(info_, options_.lenient)),
                            Argument::Number(static_cast<std::int64_t>(fields.size()))}});
  }
  selected_.assign(fields.begin(), fields.end());
  Compute(*layout);
  // The span views results_, which stays valid until the next conversion.
  return {results_.data(), result_count_};
}

bool Converter::ConvertLine(std::string_view line, LineNumber number, std::string& out) {
  out.clear();
  return AppendLine(line, number, out);
}

bool Converter::AppendLine(std::string_view line, LineNumber number, std::string& out) {
  RecordView view;
  view.number = number;
  view.record = line;
  // The comment starts at the delimiter and includes it. The record is what comes before it.
  if (!options_.comment_delimiter.empty()) {
    const std::size_t at = line.find(options_.comment_delimiter);
    if (at != std::string_view::npos) {
      view.record = line.substr(0, at);
      view.comment = line.substr(at);
    }
  }
  std::string problem;
  if (Split(view.record, problem)) {
    // A record longer than the header: its further columns are named too.
    if (!header_views_.empty() && fields_.size() > header_names_.size()) {
      NameColumns({}, fields_.size());
    }
    view.input_names = header_views_;
    view.inputs = fields_;
    // With a map format an empty record writes nothing at all.
    if (fields_.empty()) {  // an empty record gives an empty line, and no point
      if (!map_) writer_->Record(view, out);
      return true;
    }
    if (const Layout* layout = Select(problem)) {
      try {
        // Reset for each record, so a point left from the previous record is never sent again.
        has_point_ = false;
        Compute(*layout);
        if (has_point_) SendPoint();
        view.result_names = {result_names_.data(), result_name_count_};
        view.results = {results_.data(), result_count_};
        // The point was sent in longitude-latitude order. Only the written results swap back to
        // latlon, and view.results shows them in that order because it views the same array.
        if (options_.lat_first && result_count_ == 2 && info_.has_point) {
          std::swap(results_[0], results_[1]);
        }
        if (map_) {
          view.lon = point_[0];
          view.lat = point_[1];
          if (info_.point_name == PointName::kResult) view.name = results_[0];
          if (info_.point_name == PointName::kInput) {
            view.name = selected_[0];
            if (header_views_.empty()) {
              // Without a header, the code is the only input property, under kInputCode's name.
              view.input_names = kInputCode;
              view.inputs = {selected_.data(), 1};
            }
          }
        }
        writer_->Record(view, out);
        return true;
      } catch (const Error& error) {
        // A failed computation still writes a record, carrying the error, and makes the call
        // return false.
        problem = error.Message();
      }
    }
  }
  view.error = problem;
  writer_->Record(view, out);
  return false;
}

void Converter::HeaderLine(std::string_view line, std::string& out) {
  out.clear();
  if (map_) {
    // The header's names become property names; one that is empty, taken or a result name
    // gives way to "column N".
    std::string ignored;
    // A map writes no header line. The header's fields only name the properties, starting afresh.
    Split(line, ignored);
    header_names_.clear();
    NameColumns(fields_, fields_.size());
    return;
  }
  out.assign(line);
  // With --append the result names follow the header, each after the separator.
  if (!options_.append) return;
  for (const std::string_view name : ResultNames(info_, options_.dd)) {
    out += separator_;
    out += name;
  }
}

// Names are added only from index header_names_.size() up to count, so earlier names stay as they
// were.
void Converter::NameColumns(std::span<const std::string_view> header, std::size_t count) {
  const auto results = ResultNames(info_, options_.dd);
  auto taken = [&](std::string_view name) {
    return name.empty() ||
           std::find(header_names_.begin(), header_names_.end(), name) != header_names_.end() ||
           std::find(results.begin(), results.end(), name) != results.end() ||
           std::find(std::begin(kReservedProperties), std::end(kReservedProperties), name) !=
               std::end(kReservedProperties);
  };
  for (std::size_t i = header_names_.size(); i < count; ++i) {
    std::string name = i < header.size() ? std::string(header[i]) : std::string();
    if (taken(name)) {
      // A header may itself hold "column 3": the generated name then takes a suffix.
      name = "column " + std::to_string(i + 1);
      for (int n = 2; taken(name); ++n) {
        name = "column " + std::to_string(i + 1) + " (" + std::to_string(n) + ")";
      }
    }
    header_names_.push_back(std::move(name));
  }
  header_views_.assign(header_names_.begin(), header_names_.end());
}

void Converter::Begin(std::string& out) { writer_->Begin(out); }
void Converter::End(std::string& out) { writer_->End(out); }

bool Converter::ConvertRecord(std::string_view record, std::string& out) {
  std::string line;
  out.clear();
  Begin(out);
  const bool ok = ConvertLine(record, 1, line);
  out += line;
  if (!map_) out += '\n';
  End(out);
  return ok;
}

void Converter::HandleLine(std::string_view line, Lines& lines, std::string& out) {
  ++lines.number;
  if (lines.number == 1 && line.starts_with(kByteOrderMark)) {
    line.remove_prefix(kByteOrderMark.size());
  }
  // A CRLF line loses its '\r', so the fields never end in one.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (options_.csv) {
    // A CSV record whose quoted field holds a line break runs over several lines: it is gathered
    // while its quotes are open and goes by the number of its first line.
    const bool was_open = lines.quotes.open();
    for (const char c : line) lines.quotes.Step(c);
    // The line break that the split removed is fed back into the quote state.
    lines.quotes.Step('\n');
    if (was_open) {
      lines.record += '\n';
      lines.record.append(line);
    } else if (lines.quotes.open()) {
      lines.record.assign(line);
      lines.first_line = lines.number;
    }
    // While a quote is open, nothing is handled and the record keeps gathering.
    if (lines.quotes.open()) return;
    if (was_open) {
      HandleRecord(lines.record, lines.first_line, lines, out);
      return;
    }
  }
  HandleRecord(line, lines.number, lines, out);
}

void Converter::HandleRecord(std::string_view record, LineNumber number, Lines& lines,
                             std::string& out) {
  if (number == 1 && options_.header) {
    HeaderLine(record, line_out_);
    if (map_) return;
    out += line_out_;
  } else {
    // `ok` stays false once any record has failed.
    lines.ok = AppendLine(record, number, out) && lines.ok;
  }
  if (!map_) out += '\n';
}

void Converter::FinishLines(Lines& lines, std::string& out) {
  // The gathered text is handled as a record, and the strict CSV parser then reports it as
  // malformed.
  if (lines.quotes.open()) {  // a quote never closed: a malformed record
    lines.quotes = {};
    HandleRecord(lines.record, lines.first_line, lines, out);
  }
}

void Converter::Feed(std::string_view block, std::string& out) {
  std::size_t start = 0;
  for (std::size_t end; (end = block.find('\n', start)) != std::string_view::npos;
       start = end + 1) {
    // `pending` holds the unfinished last line of the previous block, which this block completes.
    if (stream_.pending.empty()) {
      HandleLine(block.substr(start, end - start), stream_.lines, out);
    } else {
      stream_.pending.append(block.substr(start, end - start));
      HandleLine(stream_.pending, stream_.lines, out);
      stream_.pending.clear();
    }
  }
  // Text after the last newline waits for the next block or for Finish.
  stream_.pending.append(block.substr(start));
}

bool Converter::Finish(std::string& out) {
  if (!stream_.pending.empty()) {
    // A final line without a newline is handled here.
    HandleLine(stream_.pending, stream_.lines, out);
    stream_.pending.clear();
  }
  FinishLines(stream_.lines, out);
  End(out);
  return stream_.lines.ok;
}

void Converter::StartPart() {
  // Each part gets a fresh writer, whose Begin is not called here.
  writer_ = Info(options_.to).make({separator_, options_.append, options_.extent});
  writer_sink_ = writer_->Positions();
}

bool Converter::ConvertLines(std::string_view text, LineNumber& number, std::string& out) {
  // The block reader cuts only at record ends, so a block's records are whole.
  Lines lines;
  lines.number = number;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
    HandleLine(text.substr(start, end - start), lines, out);
  }
  if (start < text.size()) HandleLine(text.substr(start), lines, out);
  FinishLines(lines, out);
  number = lines.number;
  return lines.ok;
}

bool Converter::ConvertStream(std::FILE* in, std::FILE* out) {
  // The reader is told about CSV so that it cuts only between whole records.
  BlockReader reader(in, options_.csv);
  std::string block;
  std::string output;
  bool all_ok = true;
  LineNumber number = 0;
  Begin(output);
  while (reader.Next(block)) {
    all_ok = ConvertLines(block, number, output) && all_ok;
    // Each block's output is written as soon as it is converted, then cleared.
    WriteAll(out, output);
    output.clear();
  }
  // End is written even when records failed, and the result reports whether every block succeeded.
  End(output);
  WriteAll(out, output);
  return all_ok;
}

}  // namespace miralto::cli
