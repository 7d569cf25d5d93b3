// The batch converter's options as a user chooses them, on the command line or on the page, and the
// one check of them against the command and the input kind that both ask. A problem is a message
// of the table, so that each tells it in its own language.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/converter.h"
#include "cli/formats.h"
#include "core/messages.h"

namespace miralto::cli {

// The options as chosen: names of the tables' rows and texts as typed. An option not given is
// false or nullopt: with a GeoJSON input, giving a record option at all is the problem.
struct OptionChoices {
  std::string command;
  std::string from = "text";
  std::string to;  // empty: text, or geojson with a GeoJSON input
  bool dd = false;
  bool lenient = false;
  bool csv = false;
  bool header = false;
  bool append = false;
  bool one_record = false;  // --input-string
  std::optional<std::vector<std::string>> columns;
  std::optional<std::string> order;  // "lonlat" or "latlon"
  std::optional<std::string> comment_delimiter;
  std::optional<std::string> correction;  // "LON,LAT" in tenths of arc-second
};

// What the checked choices give.
struct BatchSettings {
  Options options;
  bool from_geojson = false;
  bool corrections_given = false;
};

// An option that does not go with the others: the option as the command line names it ("--dd";
// empty when the problem names none) and what is wrong with it.
struct OptionProblem {
  std::string_view option;
  Phrase phrase;
};

// The first problem of `choices`, in the order the command line has always told them; nullopt, and
// `settings` filled, when they go together.
std::optional<OptionProblem> CheckOptions(const OptionChoices& choices, BatchSettings& settings);

// Column `text` (from 1) of --columns: a whole decimal number, blanks around it allowed.
std::optional<OptionProblem> ReadColumn(std::string_view text, int& column);

// Which choices go with which, for a view to offer only those.
bool TakesPoints(const CommandInfo& command);  // reads a LON LAT position, as a map point gives it
bool CommandGoes(const CommandInfo& command, const FormatInfo& from);
bool DdGoes(const CommandInfo& command);
bool OutputGoes(const FormatInfo& to, const CommandInfo& command, const FormatInfo& from);
bool RecordOptionsGo(const FormatInfo& from);  // CSV, columns, header, order, ...

// The names "a, b and c", for a message and the help.
std::string JoinedNames(const std::vector<std::string>& names);

// `text` as the command line tells an option's problem: "--dd: goes with ...".
std::string ProblemText(const OptionProblem& problem, const Patterns& patterns);

}  // namespace miralto::cli
