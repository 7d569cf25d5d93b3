// A position picked on a map (a click, a tap, the device's location) entered into the form as a
// user would type it: the decimal fields, then ↑ and →.
#pragma once

#include <optional>
#include <string>

#include "form/form1.h"

namespace miralto::form {

// `value` with exactly six decimals ("113.288959", "-0.500000"), the same in every locale; throws
// OverflowError beyond about ±2147 (no longitude or latitude).
std::string SixDecimals(double value);

// Puts SixDecimals of `lon` and `lat` into Text1(0) and Text1(1), shows them through `view` (the
// view the form reports to; a typed text is shown by the view's own box already), then runs ↑ and
// →: the degree fields and the code box follow through the form's own handlers and corrections.
void PickPosition(Form1& form, FormView& view, double lon, double lat);

// The position the degree fields (Text3(0) to Text3(5)) name, in tenths of arc-second, as → reads
// them; none while a field does not read as a number. A map's marker follows it.
std::optional<Tenths> FieldsPosition(const Form1& form);

}  // namespace miralto::form
