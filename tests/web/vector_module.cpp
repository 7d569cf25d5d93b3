// The shared test tables (tests/data) in the browser build: a module of its own, built for the
// tests alone from the page's core, that reads the tables through Node's file system with the
// native tests' reader and gives every row's result beside the expected one. The page's module
// holds none of it.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "core/angle_forms.h"
#include "core/comparison.h"
#include "core/digits.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/operations.h"
#include "core/position_code.h"
#include "tests/vectors.h"

using emscripten::val;

namespace miralto::testing {
namespace {

std::string Joined(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : " ") + part;
  return out;
}

// The expected fields from `first` on, joined as Joined does.
std::string ExpectedFrom(const Vector& v, std::size_t first) {
  std::string out;
  for (std::size_t i = first; i < v.fields.size(); ++i) out += (i == first ? "" : " ") + v[i];
  return out;
}

Corrections CorrectionsAt(const Vector& v, std::size_t first) {
  return {static_cast<Long>(std::stol(v[first])), static_cast<Long>(std::stol(v[first + 1]))};
}

std::string NumberRow(const std::string& function, const std::string& input) {
  if (function == "ParseLenient") return ShortestText(ParseLenient(input));
  if (function == "ParseStrict") return ShortestText(ParseStrict(input));
  // The inputs of the other rows are numbers written in the table.
  const double value = ParseStrict(input);
  if (function == "RoundToLong") return LongText(RoundToLong(value));
  if (function == "TruncateToLong") return LongText(TruncateToLong(value));
  if (function == "SingleText") return SingleText(static_cast<Single>(value));
  if (function == "DoubleText") return DoubleText(value);
  return "unknown function " + function;
}

std::string Dms(const DmsTexts& t) { return Joined({t.degrees, t.minutes, t.seconds}); }

// {got, expected} of one row of `table`, as the native tests compare them; a table without a rule
// here gives a `got` that matches nothing, so that a new table is not skipped unseen.
std::pair<std::string, std::string> Row(const std::string& table, const Vector& f) {
  if (table == "numbers.csv") {
    return {Outcome([&] { return NumberRow(f[0], f[1]); }),
            f[0].rfind("Parse", 0) == 0 && f[2].rfind("error:", 0) != 0
                ? ShortestText(ParseStrict(f[2]))
                : f[2]};
  }
  if (table == "decimal_to_dms.csv") {
    // An error row may name a part of the message in the field after the kind.
    std::string got;
    try {
      got = Dms(DecimalToDms(f[0]));
    } catch (const Error& error) {
      got = ErrorTag(error.kind());
      if (f.fields.size() > 2) {
        const std::string message = error.Message();
        got += " " + (message.find(f[2]) != std::string::npos ? f[2] : message);
      }
    }
    return {got, ExpectedFrom(f, 1)};
  }
  if (table == "dms_to_decimal.csv") {
    return {Outcome([&] { return DmsToDecimal({f[0], f[1], f[2]}, "longitude"); }), f[3]};
  }
  if (table == "encode.csv") {
    return {Outcome([&] {
              return EncodePosition({{f[0], f[1], f[2]}, {f[3], f[4], f[5]}}, CorrectionsAt(f, 6));
            }),
            f[8]};
  }
  if (table == "decode.csv") {
    return {Outcome([&] {
              const PositionTexts p = DecodePosition(f[0], CorrectionsAt(f, 1));
              return Joined({Dms(p.lon), Dms(p.lat)});
            }),
            ExpectedFrom(f, 3)};
  }
  if (table == "compare.csv") {
    return {Outcome([&] {
              const CodeDifference d = CompareCodes(f[0], f[1]);
              return Joined({d.lat, d.lon});
            }),
            ExpectedFrom(f, 2)};
  }
  if (table == "digits.csv" && f[0] == "NumberToDigits") {
    return {Outcome([&] { return NumberToDigits(std::stoi(f[1]), std::stoi(f[2])); }), f[3]};
  }
  if (table == "digits.csv" && f[0] == "DigitsToNumber") {
    return {Outcome([&] { return DigitsToNumber(f[1]); }), f[2]};
  }
  return {"no rule for a row of " + table, ""};
}

// The rows of tests/data/`table`: [{line, fields, got, expected}...]. The control table's rows
// carry their fields alone: the page's own module gives what they are compared with.
val VectorRows(const std::string& table) {
  val rows = val::array();
  for (const Vector& v : ReadVectors(table)) {
    val row = val::object();
    row.set("line", v.line);
    val fields = val::array();
    for (const std::string& field : v.fields) fields.call<void>("push", field);
    row.set("fields", fields);
    if (table != "window_controls.csv") {
      const auto [got, expected] = Row(table, v);
      row.set("got", got);
      row.set("expected", expected);
    }
    rows.call<void>("push", row);
  }
  return rows;
}

}  // namespace
}  // namespace miralto::testing

EMSCRIPTEN_BINDINGS(miralto_vectors) {
  emscripten::function("vectorRows", &miralto::testing::VectorRows);
}
