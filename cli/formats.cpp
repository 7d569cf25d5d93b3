/*
 * Writes converted records as plain text or as GeoJSON, KML, GPX or SVG documents, one Writer
 * subclass per format. A writer is driven in order: Begin appends the document's start, Record
 * appends one record's part, End appends the close. kFormats pairs each Format with its factory.
 * The map formats put the longitude and latitude texts into a point and, through ForEachProperty,
 * the input columns, results, comment and error into properties. The SVG writer writes nothing per
 * record: it gathers positions through its PositionSink and draws them all at End.
 */
#include "cli/formats.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "core/messages.h"
#include "core/numbers.h"
#include "core/text.h"
#include "map/map_model.h"
#include "map/svg_canvas.h"

namespace miralto::cli {

namespace {

void AppendNumber(std::string& out, LineNumber value) {
  char digits[24];
  // to_chars writes the decimal digits without locale or allocation; result.ptr marks where they
  // end.
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// XML Schema decimals (GPX, KML) have no exponent: "1E-06" becomes "0.000001".
void AppendPlainDecimal(std::string& out, std::string_view text) {
  // Texts without an exponent are copied unchanged, so the written digits match the result texts;
  // only exponent forms are read back and rewritten.
  if (text.find_first_of("eE") == std::string_view::npos) {
    out += text;
    return;
  }
  out += FixedText(ParseStrict(text));
}

// A comment shows its text as it is, but cannot hold "--" nor end in "-".
void AppendXmlComment(std::string& out, std::string_view text) {
  std::string escaped;
  AppendXmlCharacters(escaped, text, false);
  out += "<!-- ";
  for (const char c : escaped) {
    // Comparing with the last byte already in `out` spaces every run of hyphens apart ("a--b"
    // becomes "a- -b"). A leading hyphen stays, because "<!-- " ends in a space.
    if (c == '-' && !out.empty() && out.back() == '-') out += ' ';
    out += c;
  }
  out += " -->";
}

class TextWriter : public Writer {
 public:
  explicit TextWriter(const WriterStyle& style) : style_(style) {}
  void Begin(std::string&) override {}
  void End(std::string&) override {}
  void Record(const RecordView& r, std::string& out) override {
    const std::size_t start = out.size();
    // An error wins over results; a record with neither yields only its comment, if it has one.
    if (!r.error.empty()) {
      AppendFailureLine(out, r.number, r.error, r.unit);
    } else if (!r.results.empty()) {
      if (style_.append) {
        // With --append the raw record text comes first, joined to the results by the same
        // separator.
        out += r.record;
        out += style_.separator;
      }
      for (std::size_t i = 0; i < r.results.size(); ++i) {
        if (i > 0) out += style_.separator;
        out += r.results[i];
      }
    }
    if (!r.comment.empty()) {
      // The space is added only if this record already wrote something, so a comment-only line
      // keeps its comment as it was.
      if (out.size() > start) out += ' ';
      out += r.comment;
    }
  }

 private:
  WriterStyle style_;
};

// Calls `property(name, value)` for the input columns, the results, the comment and the error.
template <typename Property>
void ForEachProperty(const RecordView& r, std::string& scratch, Property property) {
  // Both bounds are checked, so names without an input and inputs without a name are skipped.
  for (std::size_t i = 0; i < r.input_names.size() && i < r.inputs.size(); ++i) {
    property(r.input_names[i], r.inputs[i]);
  }
  if (r.error.empty()) {
    for (std::size_t i = 0; i < r.results.size(); ++i) property(r.result_names[i], r.results[i]);
  }
  if (!r.comment.empty()) property(kCommentProperty, r.comment);
  // The property gets the message without the "ERROR: " prefix that the text format adds; scratch_
  // is reused so records do not allocate afresh.
  if (!r.error.empty()) {
    scratch.clear();
    AppendFailure(scratch, r.number, r.error, r.unit);
    property(kErrorProperty, scratch);
  }
}

class GeoJsonWriter : public Writer {
 public:
  void Begin(std::string& out) override { out += "{\"type\":\"FeatureCollection\",\"features\":["; }
  void End(std::string& out) override { out += "\n]}\n"; }
  void Record(const RecordView& r, std::string& out) override {
    // first_ puts a comma before every feature except this writer's first, so the features form a
    // valid JSON array.
    out += first_ ? "\n" : ",\n";
    first_ = false;
    out += "{\"type\":\"Feature\",\"geometry\":";
    if (r.error.empty()) {
      // GeoJSON orders coordinates longitude first; a failed record remains a feature with null
      // geometry, keeping its properties and error.
      out += "{\"type\":\"Point\",\"coordinates\":[";
      out += r.lon;
      out += ',';
      out += r.lat;
      out += "]}";
    } else {
      out += "null";
    }
    out += ",\"properties\":{";
    bool first_property = true;
    ForEachProperty(r, scratch_, [&](std::string_view name, std::string_view value) {
      if (!first_property) out += ',';
      first_property = false;
      AppendJsonString(out, name);
      out += ':';
      AppendJsonString(out, value);
    });
    out += "}}";
  }
  // Each part of a document comes from writing with no records before it and begins without a
  // comma; the caller puts this comma between two parts that hold records.
  std::string_view RecordSeparator() const override { return ","; }

 private:
  bool first_ = true;
  std::string scratch_;
};

void AppendPointName(std::string& out, const RecordView& r) {
  if (r.name.empty()) {
    out += "line ";
    AppendNumber(out, r.number);
  } else {
    AppendXmlText(out, r.name);
  }
}

void AppendErrorComment(std::string& out, const RecordView& r, std::string& scratch) {
  scratch.clear();
  AppendFailureLine(scratch, r.number, r.error, r.unit);
  out += '\n';
  AppendXmlComment(out, scratch);
}

class KmlWriter : public Writer {
 public:
  void Begin(std::string& out) override {
    out +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>";
  }
  void End(std::string& out) override { out += "\n</Document></kml>\n"; }
  void Record(const RecordView& r, std::string& out) override {
    // KML and GPX get no feature for a failed record; its failure line goes in as an XML comment,
    // so the document stays well formed.
    if (!r.error.empty()) return AppendErrorComment(out, r, scratch_);
    out += "\n<Placemark><name>";
    AppendPointName(out, r);
    out += "</name><ExtendedData>";
    ForEachProperty(r, scratch_, [&](std::string_view name, std::string_view value) {
      out += "<Data name=\"";
      AppendXmlText(out, name);
      out += "\"><value>";
      AppendXmlText(out, value);
      out += "</value></Data>";
    });
    out += "</ExtendedData><Point><coordinates>";
    AppendPlainDecimal(out, r.lon);
    out += ',';
    AppendPlainDecimal(out, r.lat);
    out += "</coordinates></Point></Placemark>";
  }

 private:
  std::string scratch_;
};

class GpxWriter : public Writer {
 public:
  void Begin(std::string& out) override {
    out +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gpx version=\"1.1\" creator=\"miralto-cli\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\">";
  }
  void End(std::string& out) override { out += "\n</gpx>\n"; }
  // GPX has no free properties: they go into the description as "name=value; ...".
  void Record(const RecordView& r, std::string& out) override {
    if (!r.error.empty()) return AppendErrorComment(out, r, scratch_);
    out += "\n<wpt lat=\"";
    AppendPlainDecimal(out, r.lat);
    out += "\" lon=\"";
    AppendPlainDecimal(out, r.lon);
    out += "\"><name>";
    AppendPointName(out, r);
    out += "</name><desc>";
    bool first = true;
    ForEachProperty(r, scratch_, [&](std::string_view name, std::string_view value) {
      if (!first) out += "; ";
      first = false;
      AppendXmlText(out, name);
      out += '=';
      AppendXmlText(out, value);
    });
    out += "</desc></wpt>";
  }

 private:
  std::string scratch_;
};

// The run's positions on the basemap, drawn by the map model as every view draws it, fitted to
// them or to the extent given.
class SvgWriter : public Writer, PositionSink {
 public:
  explicit SvgWriter(const WriterStyle& style) : extent_(style.extent) {}
  void Begin(std::string&) override {}
  void Record(const RecordView& r, std::string&) override {
    // Only failures are counted, for Notice; the points arrive through Position, because Positions
    // hands this writer to the converter as a sink.
    if (!r.error.empty()) ++failed_;
  }
  PositionSink* Positions() override { return this; }
  void Position(double lon, double lat) override { points_.push_back({lon, lat}); }
  void End(std::string& out) override {
    constexpr double kWidth = 960, kHeight = 720;
    map::MapModel model(kWidth, kHeight);
    if (extent_) {
      const Extent& e = *extent_;
      // The extent's corners may come in either order: lon1 10 and lon2 5 give a box from 5 to 10.
      model.view().FitBounds({std::min(e.lon1, e.lon2), std::min(e.lat1, e.lat2),
                              std::max(e.lon1, e.lon2), std::max(e.lat1, e.lat2)},
                             0);
    } else {
      model.view().Fit(points_);
    }
    // Fit reads points_ first; the points are moved into the model only after the view is set.
    model.SetPoints(std::move(points_));
    map::SvgCanvas canvas(kWidth, kHeight);
    model.Draw(canvas);
    out += canvas.Finish();
  }
  std::string Notice() const override {
    // With no failed records there is nothing to report, so the notice is empty.
    if (failed_ == 0) return {};
    return FormatEnglish({MessageId::kPictureLeavesOut, {Argument::Number(failed_)}});
  }

 private:
  std::optional<Extent> extent_;
  std::vector<map::LonLat> points_;
  LineNumber failed_ = 0;
};

// Formats whose writers take no settings ignore the style; both factories share one signature so
// kFormats can hold either.
template <typename W>
std::unique_ptr<Writer> Make(const WriterStyle&) {
  return std::make_unique<W>();
}

template <typename W>
std::unique_ptr<Writer> MakeStyled(const WriterStyle& style) {
  return std::make_unique<W>(style);
}

// Info searches this table and dereferences what it finds, so any Format passed to it needs a row
// here.
constexpr FormatInfo kFormats[] = {
    {Format::kText, "text", "txt", "text/plain", false, true, MakeStyled<TextWriter>},
    {Format::kGeoJson, "geojson", "geojson", "application/geo+json", true, true,
     Make<GeoJsonWriter>},
    {Format::kKml, "kml", "kml", "application/vnd.google-earth.kml+xml", true, false,
     Make<KmlWriter>},
    {Format::kGpx, "gpx", "gpx", "application/gpx+xml", true, false, Make<GpxWriter>},
    {Format::kSvg, "svg", "svg", "image/svg+xml", true, false, MakeStyled<SvgWriter>, true},
};

}  // namespace

std::span<const FormatInfo> Formats() { return kFormats; }

void AppendFailure(std::string& out, LineNumber number, std::string_view message,
                   std::string_view unit) {
  out += unit;
  out += ' ';
  AppendNumber(out, number);
  out += ": ";
  out += message;
}

void AppendFailureLine(std::string& out, LineNumber number, std::string_view message,
                       std::string_view unit) {
  // The text format's failure line; the same text, with this prefix, becomes the XML comment of a
  // failed record.
  out += "ERROR: ";
  AppendFailure(out, number, message, unit);
}

[[noreturn]] void ThrowFailure(MessageId id, std::vector<Argument> arguments) {
  throw Failure({id, std::move(arguments)});
}

const FormatInfo& Info(Format format) {
  return *std::find_if(std::begin(kFormats), std::end(kFormats),
                       [format](const FormatInfo& info) { return info.format == format; });
}

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = Utf8Length(text, pos);
    const char c = text[pos];
    // A byte that starts no sequence Utf8Length accepts is replaced by the replacement character,
    // and the scan moves on by one byte.
    if (length == 0) {
      out += kReplacementCharacter;
      ++pos;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += "\\u00";
      out += kHex[static_cast<unsigned char>(c) >> 4];
      out += kHex[static_cast<unsigned char>(c) & 0xF];
    } else {
      out.append(text, pos, length);
    }
    pos += length;
  }
  out += '"';
}

}  // namespace miralto::cli
