/*
 * Turns written positions into DMS texts, decimal texts and position codes, in both directions, by
 * combining the angle-form conversions with the number parsers. WrittenPositions holds the two
 * field names and a lenient flag. Each of its calls first tries to read both texts as plain strict
 * numbers, and only otherwise resolves the notation into its notated_ member, which every
 * resolving call overwrites. Lenient mode skips the strict-number road entirely.
 */
#include "core/operations.h"

#include "core/angle_forms.h"
#include "core/comparison.h"

namespace miralto {

DecimalTexts DmsToDecimal(const PositionTexts& dms) {
  return {DmsToDecimal(dms.lon, "longitude"), DmsToDecimal(dms.lat, "latitude")};
}

std::string EncodeDegrees(DecimalInput lon, DecimalInput lat, Corrections c) {
  // std::visit passes whichever alternative each DecimalInput holds to DecimalToDmsValues, so the
  // overload called follows the held type.
  auto values = [](auto value) { return DecimalToDmsValues(value); };
  return EncodePosition(PositionValues{std::visit(values, lon), std::visit(values, lat)}, c);
}

DecimalTexts DecodeDegrees(std::string_view code, Corrections c) {
  // The numbers the texts of "←" read back as, without forming them: "↓" gives the same texts.
  const PositionValues values = DecodePositionValues(code, c);
  return {DmsToDecimal(values.lon, "longitude"), DmsToDecimal(values.lat, "latitude")};
}

WrittenPositions::WrittenPositions(std::string_view first_name, std::string_view second_name,
                                   bool lenient)
    : first_name_(first_name), second_name_(second_name), lenient_(lenient) {}

// Short-circuits: the second text is not read when the first fails, and `lon` may already be set
// when false comes back, so callers use neither value on false.
bool WrittenPositions::Numbers(std::string_view first, std::string_view second, double& lon,
                               double& lat) const {
  // Decimal numbers, the bulk of most inputs, are what the notation reader would give back: read
  // each once and go straight to "↑".
  return TryParseStrict(first, lon) && TryParseStrict(second, lat);
}

PositionTexts WrittenPositions::Dms(std::string_view first, std::string_view second) {
  if (lenient_) return {DecimalToDms(first), DecimalToDms(second)};
  double lon = 0;
  double lat = 0;
  if (Numbers(first, second, lon, lat))
    return {DecimalToDms(lon, first), DecimalToDms(lat, second)};
  // Fills notated_ for both coordinates; the lambda below reads what this call just wrote.
  ResolvePosition(first, second, notated_, first_name_, second_name_);
  auto texts = [](const Notation& n) {
    return n.form == NotationForm::kDecimal ? DecimalToDms(n.decimal) : n.dms;
  };
  return {texts(notated_.lon), texts(notated_.lat)};
}

DecimalTexts WrittenPositions::Degrees(std::string_view first, std::string_view second) {
  ResolvePosition(first, second, notated_, first_name_, second_name_);
  auto degrees = [](const Notation& n, std::string_view quantity) {
    // A decimal number is already what "↓" writes, once it is written as "↓" writes it.
    return n.form == NotationForm::kDecimal
               ? DoubleText(ParseStrictNamed(n.decimal, quantity, "degrees"))
               : DmsToDecimal(n.dms, quantity);
  };
  return {degrees(notated_.lon, "longitude"), degrees(notated_.lat, "latitude")};
}

bool WrittenPositions::Values(std::string_view first, std::string_view second,
                              PositionValues& values) const {
  double lon = 0;
  double lat = 0;
  // Lenient or non-numeric input gives false and leaves `values` untouched.
  if (lenient_ || !Numbers(first, second, lon, lat)) return false;
  values = {DecimalToDmsValues(lon, first), DecimalToDmsValues(lat, second)};
  return true;
}

std::string WrittenPositions::Code(std::string_view first, std::string_view second, Corrections c) {
  if (lenient_) return EncodeDegrees(first, second, c);
  // Plain numbers go straight to values without forming DMS texts; anything else is resolved
  // through Dms.
  if (PositionValues values; Values(first, second, values)) return EncodePosition(values, c);
  return EncodePosition(Dms(first, second), c);
}

}  // namespace miralto
