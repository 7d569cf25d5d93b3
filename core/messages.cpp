/*
 * Keeps the English text of every message in one table indexed by MessageId, and turns a Phrase,
 * an id with its arguments, into a sentence. Argument's factories do, when the argument is made,
 * the work that does not depend on language: escaping and cutting quoted input, keeping a path or
 * a number. Format then renders each argument through the given Patterns, which quotes texts and
 * names terms in that language, and Fill puts them into the id's pattern. FormatEnglish passes the
 * table itself as the patterns; a translating caller passes its own lookup.
 */
#include "core/messages.h"

#include <array>
#include <charconv>
#include <cmath>

#include "core/numbers.h"
#include "core/text.h"

// Marks a text of the table for the translation tools (which read it as the toolkit's
// translate-no-op macro); here it is the text itself.
#define MESSAGE_TEXT(context, text) text

namespace miralto {

namespace {

// The english pointer is a string literal, which is why EnglishPattern's view ends in a null
// character.
struct MessageRow {
  MessageId id;
  const char* english;
};

using M = MessageId;
// Rows must stand in the order of the enum, one per id, since EnglishPattern indexes the table by
// id and Argument::Word searches only from kLongitude on. A new id needs its row at the same
// place.
constexpr MessageRow kMessages[] = {
    {M::kConversionError, MESSAGE_TEXT("Messages", "conversion error")},
    {M::kOverflowError, MESSAGE_TEXT("Messages", "overflow error")},
    {M::kFileError, MESSAGE_TEXT("Messages", "file error")},
    {M::kEndOfFile, MESSAGE_TEXT("Messages", "end of file")},
    {M::kOutOfReach, MESSAGE_TEXT("Messages", "out of reach")},
    {M::kInvalidCode, MESSAGE_TEXT("Messages", "invalid position code")},

    {M::kNotANumber,
     MESSAGE_TEXT("Messages",
                  "%1 is not a number (expected digits with an optional sign, one period and an "
                  "exponent such as 1.5E-3)")},
    {M::kUnreadableNumber, MESSAGE_TEXT("Messages", "%1 could not be read as a number")},
    {M::kBeyondDouble,
     MESSAGE_TEXT("Messages", "the number %1 is beyond the range of a double (about %2)")},
    {M::kBeyondSingle,
     MESSAGE_TEXT("Messages", "the number %1 is beyond the single-precision range (about %2)")},
    {M::kNotALong, MESSAGE_TEXT("Messages", "the value %1 is outside the integer range %2 to %3")},
    {M::kNoNumberText, MESSAGE_TEXT("Messages", "the result is %1, which no number text can show")},
    {M::kNegativeNumber, MESSAGE_TEXT("Messages", "the number %1 is negative and has no digits")},
    {M::kDigitTextTooLong,
     MESSAGE_TEXT("Messages", "the digit text %1 is too long to have a value")},
    {M::kOutsideReach,
     MESSAGE_TEXT("Messages", "%1 %2 lies outside the reach of the code, %3 to %4")},
    {M::kOutsideReachCorrected,
     MESSAGE_TEXT("Messages",
                  "%1 %2 lies outside the reach of the code, %3 to %4 (with the correction %5)")},
    {M::kEmptyCode, MESSAGE_TEXT("Messages", "the position code is empty")},
    {M::kBadZoneDigit,
     MESSAGE_TEXT("Messages",
                  "character %1 at position %2 of the code %3: expected a zone digit 5, 6, 7 or "
                  "8")},
    {M::kBadCodeDigit,
     MESSAGE_TEXT("Messages",
                  "character %1 at position %2 of the code %3: expected a digit of %4 (lowercase, "
                  "no l, no o)")},
    {M::kCodeLength,
     MESSAGE_TEXT("Messages", "the code %1 has %2 characters; a position code has %3")},
    {M::kComparedLength,
     MESSAGE_TEXT("Messages",
                  "the %1 %2 has %3 characters; expected a position code of %4 (or %5 without "
                  "the zone)")},
    {M::kBadComparedDigit,
     MESSAGE_TEXT("Messages",
                  "character %1 at position %2 of the %3 %4: expected a digit of %5 (lowercase, no "
                  "l, no o)")},
    {M::kCannotOpenCorrections, MESSAGE_TEXT("Messages", "cannot open the correction file %1: %2")},
    {M::kCannotReadCorrections, MESSAGE_TEXT("Messages", "cannot read the correction file %1: %2")},
    {M::kCannotWriteCorrections,
     MESSAGE_TEXT("Messages", "cannot write the correction file %1: %2")},
    {M::kCannotCreateFolder,
     MESSAGE_TEXT("Messages", "cannot create the folder %1 for the correction file: %2")},
    {M::kNotAnOrdinaryFile, MESSAGE_TEXT("Messages", "it is not an ordinary file")},
    {M::kBrowserKeepsNothing,
     MESSAGE_TEXT("Messages",
                  "the browser keeps nothing for this page (a private window, or its storage is "
                  "turned off or full)")},
    {M::kCorrectionsEndEarly,
     MESSAGE_TEXT("Messages",
                  "the correction file %1 ends after no line; it needs two: the longitude and the "
                  "latitude correction")},
    {M::kCorrectionsEndAfterOne,
     MESSAGE_TEXT("Messages",
                  "the correction file %1 ends after one line; it needs two: the longitude and "
                  "the latitude correction")},
    {M::kCorrectionLineTooLong,
     MESSAGE_TEXT("Messages", "the line is longer than %1 bytes, too long for a correction")},
    {M::kLineBreakInCorrection,
     MESSAGE_TEXT("Messages",
                  "the text %1 holds a line break, which the correction file cannot keep in its "
                  "line")},
    {M::kCorrectionTooLong,
     MESSAGE_TEXT("Messages",
                  "the text %1 is longer than %2 bytes, more than the correction file reads back")},

    {M::kNotationEmpty, MESSAGE_TEXT("Messages", "%1 is empty")},
    {M::kNotNotation,
     MESSAGE_TEXT("Messages",
                  "%1 is not a decimal number or a degrees/minutes/seconds notation (such as "
                  "113.288959, 113°17′20.24″, 113:17:20.24 or 23.236255N)")},
    {M::kTwoHemispheres, MESSAGE_TEXT("Messages", "%1 has two hemisphere letters; write one")},
    {M::kMinusAndHemisphere,
     MESSAGE_TEXT("Messages", "%1 has both a minus sign and the hemisphere %2; write one of them")},
    {M::kPartsOutOfOrder,
     MESSAGE_TEXT("Messages", "%1 has its parts out of order; write degrees, minutes, seconds")},
    {M::kPartOf60OrMore,
     MESSAGE_TEXT("Messages",
                  "%1 has %2 of 60 or more; minutes and seconds run from 0 to below 60")},
    {M::kFractionBeforeParts,
     MESSAGE_TEXT("Messages", "%1 has a fraction in its %2 although smaller parts follow")},
    {M::kBothLatitudes,
     MESSAGE_TEXT("Messages",
                  "%1 and %2 are both latitudes; a record holds one longitude and one latitude")},
    {M::kBothLongitudes,
     MESSAGE_TEXT("Messages",
                  "%1 and %2 are both longitudes; a record holds one longitude and one latitude")},
    {M::kOffTheMap,
     MESSAGE_TEXT("Messages",
                  "the point %1, %2 lies outside longitudes -180 to 180 and latitudes -90 to 90, "
                  "where a map cannot show it")},
    {M::kWrongFieldCount,
     MESSAGE_TEXT("Messages", "wrong number of fields: expected %1, found %2")},
    {M::kNoGeometry, MESSAGE_TEXT("Messages", "the feature has no geometry")},
    {M::kGeometryWithoutType,
     MESSAGE_TEXT("Messages", "the geometry is without a type, not a Point")},
    {M::kGeometryNotAPoint, MESSAGE_TEXT("Messages", "the geometry is a %1, not a Point")},
    {M::kPointWithoutCoordinates,
     MESSAGE_TEXT("Messages", "the Point has no coordinates [longitude, latitude]")},
    {M::kGoesWithCommandOnly, MESSAGE_TEXT("Messages", "goes with the command %1 only")},
    {M::kGoesWithCommandsOnly, MESSAGE_TEXT("Messages", "%1 goes with %2 only")},
    {M::kWritesNoPosition, MESSAGE_TEXT("Messages", "%1 writes no position; it writes text only")},
    {M::kWrongColumnCount, MESSAGE_TEXT("Messages", "names the wrong number of columns for %1")},
    {M::kGeoJsonInputOutputs,
     MESSAGE_TEXT("Messages", "with --from geojson the output is geojson, text or svg")},
    {M::kNotWithGeoJsonInput, MESSAGE_TEXT("Messages", "does not go with --from geojson")},
    {M::kCorrectionPair,
     MESSAGE_TEXT("Messages", "expects LON,LAT as two whole numbers, for example -193,106")},
    {M::kMustNotBeEmpty, MESSAGE_TEXT("Messages", "must not be empty")},
    {M::kColumnNotANumber, MESSAGE_TEXT("Messages", "%1 is not a number")},
    {M::kColumnsFromOne, MESSAGE_TEXT("Messages", "column numbers start at 1; %1 names no column")},
    {M::kNotOneOf, MESSAGE_TEXT("Messages", "%1 is not one of %2")},
    {M::kOutputIsInput, MESSAGE_TEXT("Messages", "is the input file; it would be overwritten")},
    {M::kStandardOutputIsInput,
     MESSAGE_TEXT("Messages",
                  "standard output is the input file; the results would be read back as input")},
    {M::kCannotReadInput, MESSAGE_TEXT("Messages", "cannot read the input")},
    {M::kCannotWriteOutput, MESSAGE_TEXT("Messages", "cannot write the output")},
    {M::kCannotReadFile, MESSAGE_TEXT("Messages", "cannot read %1: %2")},
    {M::kCannotWriteFile, MESSAGE_TEXT("Messages", "cannot write %1: %2")},
    {M::kMalformedCsv, MESSAGE_TEXT("Messages", "malformed CSV record: %1")},
    {M::kColumnMissing,
     MESSAGE_TEXT("Messages", "wrong number of fields: column %1 is missing, the record has %2")},
    {M::kFieldNumber, MESSAGE_TEXT("Messages", "field %1")},
    {M::kColumnNumber, MESSAGE_TEXT("Messages", "column %1")},
    {M::kNotJson, MESSAGE_TEXT("Messages", "the input is not JSON: %1 at byte %2")},
    {M::kJsonExpectedCharacter, MESSAGE_TEXT("Messages", "expected '%1'")},
    {M::kJsonExpectedString, MESSAGE_TEXT("Messages", "expected a string")},
    {M::kJsonExpectedName, MESSAGE_TEXT("Messages", "expected a member name")},
    {M::kJsonExpectedValue, MESSAGE_TEXT("Messages", "expected a value")},
    {M::kJsonExpectedCommaOrEnd,
     MESSAGE_TEXT("Messages", "expected ',' or the end of the container")},
    {M::kJsonUnterminatedString,
     MESSAGE_TEXT("Messages", "unterminated string, or a control character in one")},
    {M::kJsonBadEscape, MESSAGE_TEXT("Messages", "a bad escape in a string")},
    {M::kJsonBadUnicodeEscape, MESSAGE_TEXT("Messages", "a bad \\u escape in a string")},
    {M::kJsonTooDeep, MESSAGE_TEXT("Messages", "nesting deeper than %1 levels")},
    {M::kJsonNotAValue, MESSAGE_TEXT("Messages", "\"%1\" is not a JSON value")},
    {M::kJsonTextAfterCollection, MESSAGE_TEXT("Messages", "text after the collection")},
    {M::kNotACollection, MESSAGE_TEXT("Messages", "the input is not a GeoJSON FeatureCollection")},
    {M::kInElement, MESSAGE_TEXT("Messages", "element %1: %2")},
    {M::kResultBufferUnusable, MESSAGE_TEXT("Messages", "a result buffer is null, or has no data")},
    {M::kResultBufferTooSmall, MESSAGE_TEXT("Messages",
                                            "a result buffer is too small; its length says how "
                                            "many bytes the text needs, without the NUL")},
    {M::kNullArgument, MESSAGE_TEXT("Messages", "the argument %1 is null")},
    {M::kNullArray, MESSAGE_TEXT("Messages", "an input or result array is null")},
    {M::kNullText, MESSAGE_TEXT("Messages", "a text is null")},
    {M::kInternalError, MESSAGE_TEXT("Messages", "internal error")},
    {M::kUnexpectedFailure, MESSAGE_TEXT("Messages", "unexpected failure")},
    {M::kStatusOk, MESSAGE_TEXT("Messages", "ok")},
    {M::kBufferTooSmall, MESSAGE_TEXT("Messages", "buffer too small")},
    {M::kInvalidArgument, MESSAGE_TEXT("Messages", "invalid argument")},
    {M::kUnknownStatus, MESSAGE_TEXT("Messages", "unknown status")},
    {M::kTooFewArguments, MESSAGE_TEXT("Messages", "too few arguments")},
    {M::kCannotRegister, MESSAGE_TEXT("Messages", "cannot register %1: %2")},
    {M::kExpectedNumbersOrTexts,
     MESSAGE_TEXT("Messages", "expected numbers or texts, not an array of dtype %1")},
    {M::kExpectedNumberOrText, MESSAGE_TEXT("Messages", "expected a number or a text, not %1")},
    {M::kCorrectionsNotAPair,
     MESSAGE_TEXT("Messages",
                  "corrections must be a pair (longitude, latitude) of numbers or texts, not %1")},
    {M::kErrorsArgument,
     MESSAGE_TEXT("Messages", "errors must be \"raise\" or \"coerce\", not \"%1\"")},
    {M::kExtentNumbers,
     MESSAGE_TEXT("Messages",
                  "expects LON1,LAT1,LON2,LAT2 in decimal degrees, for example 110,20,120,30")},
    {M::kExtentGoesWithSvg, MESSAGE_TEXT("Messages", "goes with --to svg only")},
    {M::kPictureLeavesOut,
     MESSAGE_TEXT("Messages", "%1 record(s) failed; the picture leaves them out")},
    {M::kOutOfMemory, MESSAGE_TEXT("Messages", "out of memory")},
    {M::kNeedsMoreMemory, MESSAGE_TEXT("Messages", "the operation needs more memory than is free")},
    {M::kUnexpectedError, MESSAGE_TEXT("Messages", "error")},
    {M::kTitledMessage, MESSAGE_TEXT("Messages", "%1:\n%2")},
    {M::kInContext, MESSAGE_TEXT("Messages", "%1: %2")},
    {M::kAsIs, MESSAGE_TEXT("Messages", "%1")},
    {M::kFieldOfQuantity, MESSAGE_TEXT("Messages", "%1 %2")},
    {M::kCorrectionLine, MESSAGE_TEXT("Messages", "line %1 of %2 (%3)")},

    {M::kQuoted, MESSAGE_TEXT("Messages", "\"%1\"")},
    {M::kQuotedCut, MESSAGE_TEXT("Messages", "%1... (%2 characters)")},
    {M::kNaN, MESSAGE_TEXT("Messages", "not a number")},
    {M::kInfinity, MESSAGE_TEXT("Messages", "infinity")},
    {M::kMinusInfinity, MESSAGE_TEXT("Messages", "minus infinity")},
    {M::kLongitude, MESSAGE_TEXT("Messages", "longitude")},
    {M::kLatitude, MESSAGE_TEXT("Messages", "latitude")},
    {M::kDegrees, MESSAGE_TEXT("Messages", "degrees")},
    {M::kMinutes, MESSAGE_TEXT("Messages", "minutes")},
    {M::kSeconds, MESSAGE_TEXT("Messages", "seconds")},
    {M::kTheCode, MESSAGE_TEXT("Messages", "code")},
    {M::kTheReference, MESSAGE_TEXT("Messages", "reference")},
    {M::kLongitudeCorrection, MESSAGE_TEXT("Messages", "longitude correction")},
    {M::kLatitudeCorrection, MESSAGE_TEXT("Messages", "latitude correction")},
};

// Row i must hold id i. Evaluated at compile time by the static_assert below, a row out of place
// stops the build instead of giving a wrong text at run time.
constexpr bool RowsFollowTheIds() {
  for (std::size_t i = 0; i < std::size(kMessages); ++i) {
    if (static_cast<std::size_t>(kMessages[i].id) != i) return false;
  }
  return true;
}
static_assert(RowsFollowTheIds(), "one row per MessageId, in the order of the ids");

// A quoted text shows this many characters at most, so that a pasted megabyte does not become
// the message.
constexpr std::size_t kQuotedCharacters = 40;

// 24 bytes hold the longest int64, the 20 characters of its minimum with the sign.
std::string NumberText(std::int64_t number) {
  char buffer[24];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, number).ptr);
}

// `pattern` with %1 to %9 replaced by `arguments`; a placeholder without an argument stays, and
// what an argument holds is never read for placeholders again (a user may type "%1").
std::string Fill(std::string_view pattern, const std::vector<std::string>& arguments) {
  std::string text;
  // Room for the pattern and some argument text; the string still grows past it when arguments are
  // longer.
  text.reserve(pattern.size() + 32);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // At the end of the pattern next is '\0', so a trailing '%' is copied as it is.
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    // Only one digit is read, and only when that argument exists. Example: "%1 is not one of %2"
    // with one argument replaces %1 and keeps %2 literally; "%12" is argument 1 followed by "2".
    if (pattern[i] == '%' && next >= '1' && next <= '9' &&
        static_cast<std::size_t>(next - '1') < arguments.size()) {
      // The argument goes straight into the result and the scan resumes in the pattern after the
      // digit, so a "%1" inside an argument is never expanded.
      text += arguments[static_cast<std::size_t>(next - '1')];
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

// An argument as the language of `patterns` writes it.
std::string ArgumentText(const Argument& argument, const Patterns& patterns) {
  switch (argument.type()) {
    case Argument::Type::kText:
      return argument.text();
    case Argument::Type::kPath:
      // A path is quoted in the message's language but neither escaped nor cut, since Path stores
      // it whole.
      return Fill(patterns(MessageId::kQuoted), {argument.text()});
    case Argument::Type::kQuoted: {
      std::string quoted = Fill(patterns(MessageId::kQuoted), {argument.text()});
      if (argument.number() == 0) return quoted;  // not cut
      // Example: a 100-character input keeps its first 40 characters, quoted, and in English reads
      // "<those 40 characters>"... (100 characters).
      return Fill(patterns(MessageId::kQuotedCut), {quoted, NumberText(argument.number())});
    }
    case Argument::Type::kNumber:
      return NumberText(argument.number());
    case Argument::Type::kValue: {
      const double value = argument.value();
      // NaN and the infinities are told in words of the message's language before DoubleText sees
      // the value.
      if (std::isnan(value)) return patterns(MessageId::kNaN);
      if (std::isinf(value))
        return patterns(value > 0 ? MessageId::kInfinity : MessageId::kMinusInfinity);
      // Any finite double is written by DoubleText, without words from the patterns.
      return DoubleText(value);
    }
    case Argument::Type::kTerm:
      // The term is looked up in the same patterns, so it comes out in the message's language.
      return patterns(argument.term());
  }
  // Reached only for a type value outside the cases above; it gives an empty text.
  return {};
}

}  // namespace

// Defined here, where the table's size is known; the header declares it extern.
const std::size_t kMessageCount = std::size(kMessages);

std::string_view EnglishPattern(MessageId id) {
  const auto index = static_cast<std::size_t>(id);
  // An id beyond the table gives an empty literal instead of reading past the array.
  return index < kMessageCount ? kMessages[index].english : "";
}

Argument Argument::Text(std::string_view text) {
  Argument a;
  a.type_ = Type::kText;
  // Kept as given: no quoting, escaping or cutting, unlike Quoted.
  a.text_ = text;
  return a;
}

Argument Argument::Quoted(std::string_view text) {
  Argument a;
  a.type_ = Type::kQuoted;
  std::size_t pos = 0;
  // NextCharacter returns the character at pos and moves pos past it, so the loop counts
  // characters, not bytes. It stops after kQuotedCharacters of them or at the end, leaving pos at
  // the first byte not copied.
  for (std::size_t count = 0; pos < text.size() && count < kQuotedCharacters; ++count) {
    const std::string_view character = NextCharacter(text, pos);
    // Single-byte characters below 0x20 become \x and two hex digits, high nibble first: a tab,
    // 0x09, becomes \x09 and 0x1b becomes \x1b. Such an escape counts as one of the 40 characters
    // although it adds four bytes; other characters are copied as NextCharacter gives them.
    if (character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x20) {
      // Control characters would break a message box or an output line; show them as escapes.
      static constexpr char kHex[] = "0123456789abcdef";
      const auto byte = static_cast<unsigned char>(character[0]);
      a.text_ += "\\x";
      a.text_ += kHex[byte >> 4];
      a.text_ += kHex[byte & 0xF];
    } else {
      a.text_ += character;
    }
  }
  // number_ is the whole text's character count only when bytes remain after the copied part;
  // otherwise it is 0, which ArgumentText reads as not cut. Example: 45 characters give 45;
  // exactly 40, or an empty text, give 0.
  a.number_ = static_cast<std::int64_t>(pos < text.size() ? CharacterCount(text) : 0);
  return a;
}

Argument Argument::Path(std::string path) {
  Argument a;
  a.type_ = Type::kPath;
  // Taken by value and moved in, so a caller can hand over its string without a second copy.
  a.text_ = std::move(path);
  return a;
}

Argument Argument::Number(std::int64_t number) {
  Argument a;
  a.type_ = Type::kNumber;
  a.number_ = number;
  return a;
}

Argument Argument::Value(double value) {
  Argument a;
  a.type_ = Type::kValue;
  // Kept as a double so that NaN and infinities can be told in words when the message is
  // formatted.
  a.value_ = value;
  return a;
}

Argument Argument::Term(MessageId term) {
  Argument a;
  a.type_ = Type::kTerm;
  // Only the id is kept; its text is looked up when the message is formatted, in that call's
  // language.
  a.term_ = term;
  return a;
}

Argument Argument::Word(std::string_view english) {
  for (const MessageRow& row : kMessages) {
    // Only the word rows from kLongitude on are searched, so a caller's "ok" or "error" stays
    // plain text although the table holds those strings. The match is exact: "latitude" gives
    // Term(kLatitude), told in the translation's word, while "Latitude" stays as it is.
    if (row.id >= MessageId::kLongitude && english == row.english) return Term(row.id);
  }
  return Text(english);
}

std::string Format(const Phrase& phrase, const Patterns& patterns) {
  // Every argument is rendered first, in the same patterns, then put into the phrase's own
  // pattern. Arguments beyond the placeholders are rendered but unused, and a tenth or later is
  // never reached by Fill, which reads %1 to %9 only.
  std::vector<std::string> arguments;
  arguments.reserve(phrase.arguments.size());
  for (const Argument& argument : phrase.arguments) {
    arguments.push_back(ArgumentText(argument, patterns));
  }
  return Fill(patterns(phrase.id), arguments);
}

std::string FormatEnglish(const Phrase& phrase) {
  // The table's literals serve as the patterns, each copied into a string per lookup.
  return Format(phrase, [](MessageId id) { return std::string(EnglishPattern(id)); });
}

}  // namespace miralto
