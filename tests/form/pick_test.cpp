// A position picked on a map enters the form as typed decimal fields, then ↑ and →.
#include <gtest/gtest.h>

#include "form/pick.h"

namespace miralto::form {
namespace {

// Stands in for the correction store without touching the disk. A load finds nothing, and a save
// parses both texts with the same field names a real save uses, so the form sees the same values
// and errors.
class NoStore : public CorrectionStore {
 public:
  CorrectionLoad Load() override { return {}; }
  Corrections Save(std::string_view lon, std::string_view lat) override {
    return {CorrectionValue(lon, "longitude correction"),
            CorrectionValue(lat, "latitude correction")};
  }
};

// Records the last text shown per control and counts failures, so the test can check what the view
// received.
struct Shown : FormView {
  void ShowText(std::string_view control, const std::string& text) override {
    texts[std::string(control)] = text;
  }
  void ShowFailure(const Failure&) override { ++failures; }
  std::map<std::string, std::string> texts;
  int failures = 0;
};

TEST(Pick, SixDecimalsInAnyLocale) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{113.288959, "113.288959"}, {23.2362554, "23.236255"},  {0.5, "0.500000"},
               {-1.25, "-1.250000"},       {99.9999996, "100.000000"}, {1e-7, "0.000000"}};
  for (const auto& c : cases) EXPECT_EQ(SixDecimals(c.value), c.text) << c.value;
}

TEST(Pick, FillsTheFieldsAndTheCodeAsTypingAndTheButtonsDo) {
  const std::pair<const char*, const char*> correction_pairs[] = {{"0", "0"}, {"-193", "106"}};
  for (const auto& [lon_correction, lat_correction] : correction_pairs) {
    NoStore store;
    Shown picked_view, typed_view;
    Form1 picked(store, picked_view), typed(store, typed_view);
    for (Form1* form : {&picked, &typed}) {
      // Both forms get the same correction texts and the same click, so they start the comparison
      // from identical states.
      form->SetText("Text7(0)", lon_correction);
      form->SetText("Text7(1)", lat_correction);
      form->Command6_Click();
    }
    // 113.2889591 has a seventh decimal; it must enter the field rounded to 113.288959, the same
    // text the typed form receives.
    PickPosition(picked, picked_view, 113.2889591, 23.236255);
    typed.SetText("Text1(0)", "113.288959");
    typed.SetText("Text1(1)", "23.236255");
    // The typed path clicks Command1 then Command3, the same steps the pick must reproduce.
    typed.Command1_Click();
    typed.Command3_Click();
    EXPECT_EQ(picked_view.texts["Text1(0)"], "113.288959");
    EXPECT_EQ(picked_view.texts["Text1(1)"], "23.236255");
    for (const char* control : {"Text1(0)", "Text1(1)", "Text2(0)", "Text2(1)", "Text2(2)",
                                "Text3(0)", "Text3(1)", "Text3(2)", "Text4"}) {
      EXPECT_EQ(picked.Text(control), typed.Text(control)) << control;
    }
    if (std::string_view(lat_correction) == "0") {
      // For this position with zero corrections, the code field must hold this exact string.
      EXPECT_EQ(picked.Text("Text4"), "8i4k7zwpg");
    }
    EXPECT_EQ(picked_view.failures, 0);
  }
}

TEST(Pick, FieldsPositionReadsTheDegreeFieldsAsTheEncoderDoes) {
  const struct {
    const char* fields[6];
    std::optional<std::pair<Long, Long>> tenths;
  } cases[] = {
      {{"113", "17", "20.2", "23", "14", "10"}, {{4078402, 836500}}},
      {{"-1", "0", "0", "0", "0", "0.04"}, {{-36000, 0}}},
      {{"113", "17", "abc", "23", "14", "10"}, std::nullopt},
      {{"113", "17", "20", "23", "14", "1e999"}, std::nullopt},
  };
  for (const auto& c : cases) {
    NoStore store;
    Shown view;
    Form1 form(store, view);
    for (int i = 0; i < 6; ++i) form.SetText("Text3(" + std::to_string(i) + ")", c.fields[i]);
    const std::optional<Tenths> at = FieldsPosition(form);
    ASSERT_EQ(at.has_value(), c.tenths.has_value()) << c.fields[2] << " " << c.fields[5];
    if (at) {
      EXPECT_EQ(at->lon, c.tenths->first);
      EXPECT_EQ(at->lat, c.tenths->second);
    }
  }
}

}  // namespace
}  // namespace miralto::form
