/*
 * Checks the batch converter's chosen options against the command and format tables and, when they
 * go together, fills BatchSettings. CheckOptions resets the settings, lets ReadNames resolve the
 * names and columns, copies the flags into Options, and then tests the options against each other
 * in a fixed order, returning only the first problem. The predicates that say which choices go
 * together serve both these checks and callers that offer choices. A problem holds a message id
 * and its arguments rather than text, and ProblemText formats it with the given patterns, prefixed
 * by the option.
 */
#include "cli/batch_options.h"

#include <algorithm>
#include <charconv>

#include "core/errors.h"
#include "core/numbers.h"

namespace miralto::cli {

namespace {

// Linear search by exact name. The first match wins, so a duplicate name hides later rows.
template <typename Row>
const Row* Find(std::span<const Row> rows, std::string_view name) {
  const auto found =
      std::find_if(rows.begin(), rows.end(), [name](const Row& row) { return row.name == name; });
  return found == rows.end() ? nullptr : &*found;
}

// Collects the names of the rows that `keep` accepts, joined as "a, b and c", to list what would
// have been accepted.
template <typename Row, typename Keep>
std::string NamesWhere(std::span<const Row> rows, Keep keep) {
  std::vector<std::string> names;
  for (const Row& row : rows) {
    if (keep(row)) names.emplace_back(row.name);
  }
  return JoinedNames(names);
}

// The option is kept as a view. Callers pass string literals, which outlive the problem.
OptionProblem Problem(std::string_view option, MessageId id, std::vector<Argument> arguments = {}) {
  return {option, {id, std::move(arguments)}};
}

// A table's row by `name`; a name of no row is a problem of `option`.
template <typename Row>
std::optional<OptionProblem> Resolve(std::span<const Row> rows, std::string_view name,
                                     std::string_view option, const Row*& row) {
  // `row` is also written on failure, where it becomes nullptr.
  row = Find(rows, name);
  if (row) return std::nullopt;
  // An unknown name lists every row of the table as the accepted names.
  return Problem(
      option, MessageId::kNotOneOf,
      {Argument::Quoted(name), Argument::Text(NamesWhere(rows, [](auto&) { return true; }))});
}

// A map writes a point a record: a command must give one.
bool PositionsFit(const FormatInfo& to, const CommandInfo& command) {
  // Example: a map format with a command whose has_point is false gives false. Any non-map format
  // gives true whatever the command.
  return !to.is_map || command.has_point;
}

// "LON,LAT" in tenths of arc-second; false if either is not a number or not a Long.
bool ReadCorrections(std::string_view text, Corrections& corrections) {
  // Without a comma the text fails before any parse. "-15,20" gives lon -15 and lat 20. If only
  // the latitude fails, lon has already been written when false is returned.
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  try {
    corrections.lon = RoundToLong(ParseStrict(text.substr(0, comma)));
    corrections.lat = RoundToLong(ParseStrict(text.substr(comma + 1)));
    return true;
  } catch (const Error&) {
    return false;
  }
}

// The rows the choices name.
struct Resolved {
  // Each pointer stays null until ReadNames resolves it. Later code dereferences them only after
  // ReadNames has returned nullopt.
  const CommandInfo* command = nullptr;
  const FormatInfo* from = nullptr;
  const FormatInfo* to = nullptr;
};

// What the command line's parser refuses before the options meet: names of no row, columns that
// are no numbers.
std::optional<OptionProblem> ReadNames(const OptionChoices& choices, Resolved& rows,
                                       Options& options) {
  // The order of these checks is the order in which problems are reported: command, --from,
  // readability, --to, columns, then --order.
  if (auto problem = Resolve(Commands(), choices.command, "command", rows.command)) return problem;
  if (auto problem = Resolve(Formats(), choices.from, "--from", rows.from)) return problem;
  // A format can exist as a row and still not be readable. The message then lists only the
  // readable formats.
  if (!rows.from->readable) {
    return Problem("--from", MessageId::kNotOneOf,
                   {Argument::Quoted(choices.from),
                    Argument::Text(NamesWhere(Formats(), [](auto& f) { return f.readable; }))});
  }
  const bool from_geojson = rows.from->format == Format::kGeoJson;
  // An empty --to defaults to "geojson" for GeoJSON input and to "text" for anything else.
  const std::string_view to = !choices.to.empty() ? std::string_view(choices.to)
                              : from_geojson      ? "geojson"
                                                  : "text";
  if (auto problem = Resolve(Formats(), to, "--to", rows.to)) return problem;
  // Columns are pushed as they are read, so a bad column leaves the earlier ones in `options`.
  for (const std::string& text : choices.columns.value_or(std::vector<std::string>{})) {
    int column = 0;
    if (auto problem = ReadColumn(text, column)) return problem;
    options.columns.push_back(column);
  }
  // --order is only validated here. CheckOptions applies it by comparing the choice to "latlon".
  if (choices.order && *choices.order != "lonlat" && *choices.order != "latlon") {
    return Problem("--order", MessageId::kNotOneOf,
                   {Argument::Quoted(*choices.order), Argument::Text("lonlat and latlon")});
  }
  return std::nullopt;
}

// GeoJSON input carries its points in features, not in records: the options about records and
// commands without a point do not go with it.
std::optional<OptionProblem> CheckGeoJsonInput(const OptionChoices& choices, const Resolved& rows) {
  // With GeoJSON input, RecordOptionsGo is false, so CommandGoes holds only for commands that take
  // points.
  if (!CommandGoes(*rows.command, *rows.from)) {
    return Problem("--from", MessageId::kGoesWithCommandsOnly,
                   {Argument::Text(rows.from->name),
                    Argument::Text(NamesWhere(Commands(), [&](const CommandInfo& c) {
                      return CommandGoes(c, *rows.from);
                    }))});
  }
  // With GeoJSON input, OutputGoes reduces to PositionsFit plus the text, GeoJSON or SVG output
  // formats.
  if (!OutputGoes(*rows.to, *rows.command, *rows.from)) {
    return Problem("--to", MessageId::kGeoJsonInputOutputs);
  }
  // The array order decides which record option is reported when several are given, since the
  // first one given wins.
  const std::pair<std::string_view, bool> record_options[] = {
      {"--csv", choices.csv},
      {"--columns", choices.columns.has_value()},
      {"--header", choices.header},
      {"--append", choices.append},
      {"--order", choices.order.has_value()},
      {"--comment-delimiter", choices.comment_delimiter.has_value()},
      {"--input-string", choices.one_record}};
  // Only whether an option was given counts, not its value, so even `--order lonlat` is a problem
  // with GeoJSON input.
  for (const auto& [option, given] : record_options) {
    if (given) return Problem(option, MessageId::kNotWithGeoJsonInput);
  }
  return std::nullopt;
}

}  // namespace

// A command takes points when any of its layouts reads notations. A command with no layouts gives
// false.
bool TakesPoints(const CommandInfo& command) {
  return std::any_of(command.layouts.begin(), command.layouts.end(),
                     [](const Layout& layout) { return layout.notations; });
}

bool CommandGoes(const CommandInfo& command, const FormatInfo& from) {
  return RecordOptionsGo(from) || TakesPoints(command);
}

bool DdGoes(const CommandInfo& command) { return !command.dd_results.empty(); }

// A map output still needs a command that writes a point, even for record input.
bool OutputGoes(const FormatInfo& to, const CommandInfo& command, const FormatInfo& from) {
  if (!PositionsFit(to, command)) return false;
  return RecordOptionsGo(from) || to.format == Format::kText || to.format == Format::kGeoJson ||
         to.format == Format::kSvg;
}

bool RecordOptionsGo(const FormatInfo& from) { return from.format != Format::kGeoJson; }

std::optional<OptionProblem> ReadColumn(std::string_view text, int& column) {
  // Blanks and tabs are trimmed at both ends, so " 3\t" reads as "3". All-blank text gives an
  // empty view, which is refused below.
  const std::size_t first = text.find_first_not_of(" \t");
  const std::string_view digits =
      first == std::string_view::npos
          ? std::string_view()
          : text.substr(first, text.find_last_not_of(" \t") + 1 - first);
  const char* end = digits.data() + digits.size();
  // from_chars on an int accepts a leading '-' but not '+'. A value too large for int sets an
  // error. "-1" passes this check and is caught by the column < 1 test.
  const auto [stop, error] = std::from_chars(digits.data(), end, column);
  // A number of another form would read "2.5" as column 2, "+2" or "0x2" as a column at all.
  if (digits.empty() || error != std::errc() || stop != end) {
    return Problem("--columns", MessageId::kColumnNotANumber, {Argument::Quoted(text)});
  }
  // Example: "0" or "-2" reports kColumnsFromOne with the trimmed digits.
  if (column < 1) {
    return Problem("--columns", MessageId::kColumnsFromOne, {Argument::Text(digits)});
  }
  return std::nullopt;
}

std::optional<OptionProblem> CheckOptions(const OptionChoices& choices, BatchSettings& settings) {
  // Settings are reset first. When a problem is returned they hold whatever was filled before it.
  settings = {};
  Options& options = settings.options;
  Resolved rows;
  if (auto problem = ReadNames(choices, rows, options)) return problem;
  const CommandInfo& command = *rows.command;
  options.command = command.command;
  options.to = rows.to->format;
  options.dd = choices.dd;
  options.lenient = choices.lenient;
  options.csv = choices.csv;
  options.header = choices.header;
  options.append = choices.append;
  // Comparing the optional to "latlon" is false when the option is absent, so the default order is
  // longitude first.
  options.lat_first = choices.order == "latlon";
  options.comment_delimiter = choices.comment_delimiter.value_or("");
  settings.from_geojson = rows.from->format == Format::kGeoJson;
  // The general checks run before the GeoJSON ones, so a --dd problem is reported ahead of any
  // record-option problem.
  if (options.dd && !DdGoes(command)) {
    return Problem("--dd", MessageId::kGoesWithCommandOnly,
                   {Argument::Text(NamesWhere(Commands(), DdGoes))});
  }
  if (!PositionsFit(*rows.to, command)) {
    return Problem("--to", MessageId::kWritesNoPosition, {Argument::Text(command.name)});
  }
  // The number of --columns must match a layout of the command, as FindLayout judges with the
  // lenient flag.
  if (!options.columns.empty() && !FindLayout(command, options.columns.size(), options.lenient)) {
    return Problem("--columns", MessageId::kWrongColumnCount, {Argument::Text(command.name)});
  }
  if (!RecordOptionsGo(*rows.from)) {
    if (auto problem = CheckGeoJsonInput(choices, rows)) return problem;
  }
  // Set from the option's presence alone, before the pair is parsed.
  settings.corrections_given = choices.correction.has_value();
  if (choices.correction && !ReadCorrections(*choices.correction, options.corrections)) {
    return Problem("--correction", MessageId::kCorrectionPair);
  }
  // An empty delimiter given explicitly is refused. Because options.comment_delimiter is "" when
  // the option is absent, an empty value could not be told apart from no delimiter.
  if (choices.comment_delimiter && choices.comment_delimiter->empty()) {
    return Problem("--comment-delimiter", MessageId::kMustNotBeEmpty);
  }
  return std::nullopt;
}

// {"a","b","c"} gives "a, b and c"; {"a","b"} gives "a and b"; one name stands alone; an empty
// list gives "".
std::string JoinedNames(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// An empty option gives the message alone. Otherwise the message goes inside kInContext with the
// option, as in "--dd: ...".
std::string ProblemText(const OptionProblem& problem, const Patterns& patterns) {
  const std::string text = miralto::Format(problem.phrase, patterns);
  if (problem.option.empty()) return text;
  return miralto::Format(
      {MessageId::kInContext, {Argument::Text(problem.option), Argument::Text(text)}}, patterns);
}

}  // namespace miralto::cli
