// The one check of the batch options that the command line and the page both ask: the first
// problem of a set of choices as the command line has always told it, the choices a view offers
// exactly those the check lets through, and what the choices give.
#include "cli/batch_options.h"

#include <gtest/gtest.h>

namespace miralto::cli {
namespace {

// Runs the real check on fresh settings and writes its first problem with each message's English
// pattern. The result is empty when CheckOptions reports no problem, so the tests below read an
// empty string as "accepted".
std::string English(const OptionChoices& choices) {
  BatchSettings settings;
  const auto problem = CheckOptions(choices, settings);
  return problem
             ? ProblemText(*problem, [](MessageId id) { return std::string(EnglishPattern(id)); })
             : "";
}

// Sets only the command and the two formats; every other choice keeps OptionChoices' defaults. An
// empty output format leaves the choice to the check, which, as GiveTheSettingsChosen shows, picks
// text for a text input and GeoJSON for a GeoJSON input.
OptionChoices Chosen(std::string command, std::string from = "text", std::string to = "") {
  OptionChoices choices;
  choices.command = std::move(command);
  choices.from = std::move(from);
  choices.to = std::move(to);
  return choices;
}

TEST(BatchOptions, TellsTheFirstProblemAsTheCommandLineDoes) {
  struct Case {
    const char* what;
    OptionChoices choices;
    std::string problem;
  };
  // Takes the choices by value, applies one change and returns the copy, so each case starts from
  // its own fresh Chosen value.
  const auto with = [](OptionChoices c, auto change) {
    change(c);
    return c;
  };
  // Each case has at most one deliberate problem, except "--dd before --to". There, compare to kml
  // would also fail on --to, yet the --dd message is expected, which pins the order in which
  // problems are reported.
  const Case cases[] = {
      {"plain", Chosen("encode"), ""},
      {"--dd with encode", with(Chosen("encode"), [](auto& c) { c.dd = true; }),
       "--dd: goes with the command decode only"},
      {"--dd before --to", with(Chosen("compare", "text", "kml"), [](auto& c) { c.dd = true; }),
       "--dd: goes with the command decode only"},
      {"compare to a map", Chosen("compare", "text", "geojson"),
       "--to: compare writes no position; it writes text only"},
      {"one column for encode",
       with(Chosen("encode"), [](auto& c) { c.columns = std::vector<std::string>{"1"}; }),
       "--columns: names the wrong number of columns for encode"},
      {"a column that is no whole number",
       with(Chosen("encode"),
            [](auto& c) {
              // A fractional column is refused as a whole rather than cut down to 2.
              c.columns = std::vector<std::string>{"2.5", "3"};
            }),
       "--columns: \"2.5\" is not a number"},
      {"a signed column",
       with(Chosen("encode"),
            [](auto& c) {
              // A leading sign counts as not a number, even though the value would be positive.
              c.columns = std::vector<std::string>{"+2", "3"};
            }),
       "--columns: \"+2\" is not a number"},
      {"a column beyond an int",
       with(Chosen("encode"),
            [](auto& c) {
              // 4294967298 is 2^32 + 2, so a reading that wrapped at 32 bits would see 2. The
              // check must refuse it instead.
              c.columns = std::vector<std::string>{"4294967298", "3"};
            }),
       "--columns: \"4294967298\" is not a number"},
      {"column 0",
       with(Chosen("encode"),
            [](auto& c) {
              // 0 reads as a number but gets its own message, so the range test comes after the
              // parse.
              c.columns = std::vector<std::string>{"0", "2"};
            }),
       "--columns: column numbers start at 1; 0 names no column"},
      {"columns with blanks",
       with(Chosen("encode"),
            [](auto& c) {
              // Blanks around a column number are accepted: the expected problem is empty.
              c.columns = std::vector<std::string>{" 2", "3 "};
            }),
       ""},
      {"GeoJSON into decode", Chosen("decode", "geojson"),
       "--from: geojson goes with dms, dd and encode only"},
      {"GeoJSON to KML", Chosen("encode", "geojson", "kml"),
       "--to: with --from geojson the output is geojson, text or svg"},
      {"GeoJSON with --order",
       with(Chosen("encode", "geojson"), [](auto& c) { c.order = "lonlat"; }),
       "--order: does not go with --from geojson"},
      {"GeoJSON with --comment-delimiter",
       with(Chosen("encode", "geojson"), [](auto& c) { c.comment_delimiter = "#"; }),
       "--comment-delimiter: does not go with --from geojson"},
      {"GeoJSON with --input-string",
       with(Chosen("encode", "geojson"), [](auto& c) { c.one_record = true; }),
       "--input-string: does not go with --from geojson"},
      {"a correction without a comma", with(Chosen("encode"), [](auto& c) { c.correction = "5"; }),
       "--correction: expects LON,LAT as two whole numbers, for example -193,106"},
      {"an empty comment delimiter",
       with(Chosen("encode"), [](auto& c) { c.comment_delimiter = ""; }),
       "--comment-delimiter: must not be empty"},
      {"no such order", with(Chosen("encode"), [](auto& c) { c.order = "xy"; }),
       "--order: \"xy\" is not one of lonlat and latlon"},
      {"no such command", Chosen("convert"),
       "command: \"convert\" is not one of dms, dd, encode, decode and compare"},
      {"an unreadable input format", Chosen("encode", "kml"),
       "--from: \"kml\" is not one of text and geojson"},
  };
  // c.what names the failing case, since all cases run inside one test.
  for (const Case& c : cases) EXPECT_EQ(English(c.choices), c.problem) << c.what;
}

// A view offers a choice where the check lets it through, and only there: the page disables the
// others, so that a user never meets a problem it could not have chosen away.
TEST(BatchOptions, OffersExactlyTheChoicesThatGoTogether) {
  // Only readable formats are tried as inputs. Every command and every output, with and without
  // --dd, is checked against the predicates a view uses to enable its choices, in both directions.
  for (const FormatInfo& from : Formats()) {
    if (!from.readable) continue;
    for (const CommandInfo& command : Commands()) {
      for (const FormatInfo& to : Formats()) {
        for (const bool dd : {false, true}) {
          OptionChoices choices =
              Chosen(std::string(command.name), std::string(from.name), std::string(to.name));
          choices.dd = dd;
          // A combination is offered when the command goes with the input, the output goes with
          // both, and --dd is either off or allowed for that command.
          const bool offered = CommandGoes(command, from) && OutputGoes(to, command, from) &&
                               (!dd || DdGoes(command));
          EXPECT_EQ(English(choices).empty(), offered)
              << from.name << " " << command.name << " " << to.name << (dd ? " --dd" : "");
        }
      }
      // Every record option of a text input goes; none of a GeoJSON input.
      OptionChoices choices = Chosen(std::string(command.name), std::string(from.name), "text");
      // --csv stands in for the record options. With the output fixed at text, only the command
      // and the input's record options decide the result.
      choices.csv = true;
      EXPECT_EQ(English(choices).empty(), CommandGoes(command, from) && RecordOptionsGo(from))
          << from.name << " " << command.name << " --csv";
    }
  }
}

// One encode set exercises order, correction and columns together; a GeoJSON set then reuses the
// same settings object.
TEST(BatchOptions, GiveTheSettingsChosen) {
  OptionChoices choices = Chosen("encode");
  choices.order = "latlon";
  // The latitude 106.4 is accepted and read as 106, whereas a column of 2.5 is refused.
  choices.correction = "-193,106.4";
  choices.columns = std::vector<std::string>{"3", "1"};
  BatchSettings settings;
  ASSERT_FALSE(CheckOptions(choices, settings));
  EXPECT_TRUE(settings.options.lat_first);
  EXPECT_TRUE(settings.corrections_given);
  EXPECT_EQ(settings.options.corrections.lon, -193);
  EXPECT_EQ(settings.options.corrections.lat, 106);
  // Columns keep the order given, 3 then 1.
  EXPECT_EQ(settings.options.columns, (std::vector<int>{3, 1}));
  EXPECT_EQ(settings.options.to, Format::kText);

  // A GeoJSON input writes GeoJSON unless told otherwise; no correction given is none read.
  ASSERT_FALSE(CheckOptions(Chosen("dms", "geojson"), settings));
  EXPECT_TRUE(settings.from_geojson);
  EXPECT_EQ(settings.options.to, Format::kGeoJson);
  EXPECT_FALSE(settings.corrections_given);
}

}  // namespace
}  // namespace miralto::cli
