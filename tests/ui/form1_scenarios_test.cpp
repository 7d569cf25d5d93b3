// The window scenarios of the form model (tests/form/scenarios.json) played on the Qt window, by
// its boxes and buttons, once in English and once in Chinese, and in English again with the map
// window opened by F2 beside it.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "tests/form/scenario_player.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/map_window.h"

using miralto::ui::MainWindow;
namespace scenarios = miralto::scenarios;
namespace form = miralto::form;

namespace {

// Takes the pointer and the length rather than a terminated string, so a `string_view` that is a
// slice of a longer text converts correctly; UTF-8 keeps the Chinese text intact.
QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Plays a scenario's steps on a real `MainWindow`. `Start` builds a fresh window on the folder.
// `Set` and `Click` act on child widgets found by object name. `Writes` and `Failures` return what
// was recorded since the last `Start` or `Click`.
class QtWindow : public scenarios::ScenarioWindow {
 public:
  // With `map`, F2 opens the map window before the scenario is played.
  QtWindow(form::Language language, bool map) : language_(language), map_(map) {}

  void Start(const std::filesystem::path& directory) override {
    // The previous window is destroyed before the next is built on the same directory, so two
    // windows never share it.
    window_.reset();
    Forget();
    // Reports are only recorded as kind and detail. `Failures` turns them into message-box text
    // later, in the window's language.
    const auto report = [this](QWidget*, const QString& kind, const QString& detail) {
      reported_.emplace_back(kind.toStdString(), detail.toStdString());
    };
    // The third argument connects `textShown` to `writes_`, so every text the window shows is
    // listed with its control's name.
    window_ = std::make_unique<MainWindow>(directory, report, [this](MainWindow& window) {
      QObject::connect(&window, &MainWindow::textShown,
                       [this](const QString& control, const QString& text) {
                         writes_.emplace_back(control.toStdString(), text.toStdString());
                       });
    });
    window_->show();
    // A failed start-up is told once the window has appeared.
    QTest::qWait(10);
    // Runs after the wait, so F2 is pressed on a window that is already shown.
    if (map_) OpenMap();
  }
  void Set(std::string_view control, std::string_view text) override {
    Box(control)->setText(Q(text));
  }
  void Click(std::string_view command) override {
    // `Set` does not clear the records, so `Writes` after a click covers only what that click
    // caused.
    Forget();
    QTest::mouseClick(window_->findChild<QPushButton*>(Q(command)), Qt::LeftButton);
  }
  std::string Text(std::string_view control) override { return Box(control)->text().toStdString(); }
  std::vector<std::pair<std::string, std::string>> Writes() override { return writes_; }
  std::vector<scenarios::Reported> Failures() override {
    // English entries carry the kind and the text. Chinese ones carry only the text, in the third
    // field, with the kind left empty.
    std::vector<scenarios::Reported> failures;
    for (const auto& [kind, detail] : reported_) {
      const std::string text = form::MessageBoxText(kind, detail, language_);
      if (language_ == form::Language::kEnglish) {
        failures.push_back({kind, text, std::nullopt});
      } else {
        failures.push_back({std::nullopt, std::nullopt, text});
      }
    }
    return failures;
  }
  std::optional<miralto::Corrections> Values() override { return window_->corrections(); }

 private:
  QLineEdit* Box(std::string_view name) { return window_->findChild<QLineEdit*>(Q(name)); }
  void OpenMap() {
    // The window must be active for the F2 key click to reach it. A failing `QVERIFY` here returns
    // from `OpenMap` and records the failure.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_F2);
    QVERIFY(window_->mapWindow() != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window_->mapWindow()));
  }
  void Forget() {
    writes_.clear();
    reported_.clear();
  }

  form::Language language_;
  bool map_;
  std::unique_ptr<MainWindow> window_;
  std::vector<std::pair<std::string, std::string>> writes_;
  std::vector<std::pair<std::string, std::string>> reported_;  // kind, detail
};

}  // namespace

class Form1ScenariosTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs after each row, so every row starts with English installed whatever the previous one
  // chose.
  void cleanup() { miralto::ui::InstallTranslations(*qApp, QLocale(QLocale::English)); }
  void playsAsWritten_data();
  void playsAsWritten();
};

// Adds three rows for each scenario: English, Chinese, and English with the map open. A table of 4
// scenarios gives 12 rows.
void Form1ScenariosTest::playsAsWritten_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QString>("locale");
  QTest::addColumn<bool>("map");
  const nlohmann::json table = scenarios::LoadScenarios(MIRALTO_FORM_SCENARIOS);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string name = table[i].at("name");
    for (const char* locale : {"en_US", "zh_CN"}) {
      QTest::addRow("%s, %s", name.c_str(), locale) << static_cast<int>(i) << locale << false;
    }
    // The map window open beside it changes nothing of the main window's.
    QTest::addRow("%s, en_US, map open", name.c_str()) << static_cast<int>(i) << "en_US" << true;
  }
}

void Form1ScenariosTest::playsAsWritten() {
  QFETCH(int, index);
  QFETCH(QString, locale);
  QFETCH(bool, map);
  // An empty suffix from `InstallTranslations` is taken as English and any other suffix as
  // Chinese.
  const QString suffix = miralto::ui::InstallTranslations(*qApp, QLocale(locale));
  const nlohmann::json table = scenarios::LoadScenarios(MIRALTO_FORM_SCENARIOS);
  scenarios::TemporaryFolder folder;
  QtWindow window(suffix.isEmpty() ? form::Language::kEnglish : form::Language::kChinese, map);
  const std::vector<std::string> differences =
      scenarios::Play(table.at(static_cast<std::size_t>(index)), window, folder.path());
  // Joins the differences one per line, so the failure message lists them all.
  std::string all;
  for (const std::string& difference : differences) all += difference + "\n";
  QVERIFY2(differences.empty(), all.c_str());
}

QTEST_MAIN(Form1ScenariosTest)
#include "form1_scenarios_test.moc"
