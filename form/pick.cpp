#include "form/pick.h"

#include <cstdint>

#include "core/errors.h"
#include "core/numbers.h"

namespace miralto::form {

std::string SixDecimals(double value) {
  // Millionths as a whole number, rounded and written by the core: no locale's separator, no
  // printf. Its magnitude is widened first, as the most negative Long has no opposite.
  const Long millionths = RoundToLong(value * 1e6);
  const std::int64_t magnitude = millionths < 0 ? -std::int64_t{millionths} : millionths;
  const std::string fraction = LongText(static_cast<Long>(magnitude % 1000000));
  return (millionths < 0 ? "-" : "") + LongText(static_cast<Long>(magnitude / 1000000)) + "." +
         std::string(6 - fraction.size(), '0') + fraction;
}

void PickPosition(Form1& form, FormView& view, double lon, double lat) {
  const std::string lon_text = SixDecimals(lon), lat_text = SixDecimals(lat);
  form.SetText("Text1(0)", lon_text);
  form.SetText("Text1(1)", lat_text);
  view.ShowText("Text1(0)", lon_text);
  view.ShowText("Text1(1)", lat_text);
  form.Command1_Click();  // ↑
  form.Command3_Click();  // →
}

std::optional<Tenths> FieldsPosition(const Form1& form) {
  const auto dms = [&](char first) {
    const auto field = [&](char i) { return form.Text(std::string("Text3(") + i + ")"); };
    return DmsTexts{field(first), field(static_cast<char>(first + 1)),
                    field(static_cast<char>(first + 2))};
  };
  try {
    return Tenths{DmsToTenths(dms('0'), "longitude"), DmsToTenths(dms('3'), "latitude")};
  } catch (const Error&) {
    return std::nullopt;
  }
}

}  // namespace miralto::form
