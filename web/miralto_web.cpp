// The page's view of the tool: the form model, the control table and the batch converter, bound
// to JavaScript. The page keeps no logic of its own beyond showing what these report.
#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/batch_options.h"
#include "cli/converter.h"
#include "cli/geojson_input.h"
#include "cli/record_ends.h"
#include "core/errors.h"
#include "core/position_code.h"
#include "corrections/correction_file.h"
#include "form/controls.h"
#include "form/form1.h"
#include "form/pick.h"
#include "web/page_texts.h"

using emscripten::val;

namespace miralto::web {
namespace {

// The browser's storage, reached from C++. Both answer a failure (storage disabled, private mode,
// quota) instead of throwing into the C++ code. A text goes with its length, as a correction text
// may hold a NUL character, which must not end it.
// clang-format off
EM_JS(char*, StoredText, (const char* key, std::size_t* size), {
  try {
    const text = localStorage.getItem(UTF8ToString(key));
    if (text === null) return 0;
    const bytes = new TextEncoder().encode(text);
    const copy = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, copy);
    HEAPU32[size >> 2] = bytes.length;
    return copy;
  } catch (e) {
    return 0;
  }
});
EM_JS(int, StoreText, (const char* key, const char* text, std::size_t size), {
  try {
    const bytes = HEAPU8.subarray(text, text + size);
    localStorage.setItem(UTF8ToString(key), new TextDecoder().decode(bytes));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

// The key the correction file's text is kept under.
constexpr const char* kStorageKey = "miralto/修正.txt";

// The correction file kept in the browser's storage. Loading and saving go through the same code
// as the desktop's file, over a copy of the text in the module's in-memory file system, so that
// lines, byte-order mark and failures are read exactly as from "修正.txt".
class BrowserCorrectionStore : public form::CorrectionStore {
 public:
  BrowserCorrectionStore() : store_(kFolder) { std::filesystem::create_directories(kFolder); }

  CorrectionLoad Load() override {
    std::error_code ignored;
    std::filesystem::remove(CorrectionFilePath(kFolder), ignored);
    std::size_t size = 0;
    if (char* text = StoredText(kStorageKey, &size)) {
      std::ofstream(CorrectionFilePath(kFolder), std::ios::binary)
          .write(text, static_cast<std::streamsize>(size));
      std::free(text);
    }
    return store_.Load();
  }

  Corrections Save(std::string_view lon_text, std::string_view lat_text) override {
    const Corrections values = store_.Save(lon_text, lat_text);
    std::ifstream file(CorrectionFilePath(kFolder), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    if (!StoreText(kStorageKey, bytes.data(), bytes.size())) {
      throw FileError({MessageId::kCannotWriteCorrections,
                       {Argument::Path(CorrectionFilePath(kFolder).string()),
                        Argument::Term(MessageId::kBrowserKeepsNothing)}});
    }
    saved_ = true;
    return values;
  }

  // Whether corrections were saved since the last call.
  bool TakeSaved() { return std::exchange(saved_, false); }

 private:
  static constexpr const char* kFolder = "/localStorage";
  form::FileCorrectionStore store_;
  bool saved_ = false;
};

// A failure as the page shows it: its kind and the message box text in both languages.
val FailureValue(const form::Failure& failure) {
  val v = val::object();
  v.set("title", std::string(EnglishPattern(failure.title)));
  v.set("en", form::FailureText(failure, form::Language::kEnglish));
  v.set("zh", form::FailureText(failure, form::Language::kChinese));
  return v;
}

// Collects what the model reports during one step, for the page to show in order.
class Reports : public form::FormView {
 public:
  void ShowText(std::string_view control, const std::string& text) override {
    writes_.push_back({std::string(control), text});
  }
  void ShowFailure(const form::Failure& failure) override { failure_ = FailureValue(failure); }

  // {writes: [[control, text]...], failure: null or {title, en, zh}}, and starts over.
  val Take() {
    val writes = val::array();
    for (const auto& [control, text] : writes_) {
      val pair = val::array();
      pair.call<void>("push", control);
      pair.call<void>("push", text);
      writes.call<void>("push", pair);
    }
    val result = val::object();
    result.set("writes", writes);
    result.set("failure", failure_);
    writes_.clear();
    failure_ = val::null();
    return result;
  }

 private:
  std::vector<std::pair<std::string, std::string>> writes_;
  val failure_ = val::null();
};

// The window's model as the page drives it: one per page load.
class Window {
 public:
  Window() : form_(store_, reports_) {}
  val FormLoad() {
    form_.Form_Load();
    return reports_.Take();
  }
  // The step's report, with `saved` telling whether it saved corrections: the batch panel converts
  // with the saved ones from then on, as miralto-cli reads the file anew on every run.
  val Click(const std::string& command) {
    if (const form::ClickHandler click = form::HandlerOf(command)) (form_.*click)();
    val report = reports_.Take();
    report.set("saved", store_.TakeSaved());
    return report;
  }
  void SetText(const std::string& control, const std::string& text) {
    form_.SetText(control, text);
  }
  std::string Text(const std::string& control) const { return form_.Text(control); }
  // A position picked on the map or told by the device, entered as typed into the decimal
  // fields, then ↑ and →: the report of the whole, as a click's.
  val Pick(double lon, double lat) {
    form::PickPosition(form_, reports_, lon, lat);
    val report = reports_.Take();
    report.set("saved", false);
    return report;
  }
  // The position the degree fields hold, {lon, lat} in tenths of arc-second as the code reads
  // them, or null while they hold no position.
  val FieldsPosition() const {
    const std::optional<Tenths> at = form::FieldsPosition(form_);
    if (!at) return val::null();
    val v = val::object();
    v.set("lon", static_cast<double>(at->lon));
    v.set("lat", static_cast<double>(at->lat));
    return v;
  }
  val Corrections() const {
    val v = val::array();
    v.call<void>("push", form_.corrections().lon);
    v.call<void>("push", form_.corrections().lat);
    return v;
  }

 private:
  BrowserCorrectionStore store_;
  Reports reports_;
  form::Form1 form_;
};

// The control table, in tab order, with each role in both languages.
val Controls() {
  val rows = val::array();
  for (const form::ControlSpec& row : form::kControls) {
    val v = val::object();
    v.set("name", std::string(row.name));
    v.set("kind", row.kind == form::ControlKind::kLabel     ? "label"
                  : row.kind == form::ControlKind::kTextBox ? "text"
                                                            : "button");
    v.set("text", std::string(row.text));
    v.set("left", row.left);
    v.set("top", row.top);
    v.set("width", row.width);
    v.set("height", row.height);
    v.set("role", form::RoleText(row, form::Language::kEnglish));
    v.set("roleZh", form::RoleText(row, form::Language::kChinese));
    rows.call<void>("push", v);
  }
  return rows;
}

// Where the label `name` stands, in pixels at 96 dpi, and how far in its caption starts, when the
// caption is `caption_width` pixels wide: form::FitLabel, as the desktop windows place theirs.
val LabelPlace(const std::string& name, int caption_width) {
  const auto row = form::ControlRow(name);
  if (!row) return val::null();
  const form::LabelFit fit = form::FitLabel(form::kControls[*row], caption_width);
  val v = val::object();
  v.set("left", fit.place.left);
  v.set("top", fit.place.top);
  v.set("width", fit.place.width);
  v.set("height", fit.place.height);
  v.set("inset", fit.inset);
  return v;
}

val ClientSize() {
  val v = val::object();
  v.set("width", form::kClientWidth);
  v.set("height", form::kClientHeight);
  v.set("twipsPerPixel", form::kTwipsPerPixel);
  return v;
}

bool IsChinese(const std::string& tag) { return form::LanguageOf(tag) == form::Language::kChinese; }

// The page's own texts in the language of `tag`, by the keys the page names them with: {key: text}.
// Filed in the translation file under the context "Page", the English as the source.
val PageTexts(const std::string& tag) {
  static constexpr std::pair<const char*, std::string_view> kTexts[] = {
      {"window", "Position code"},
      {"batch", "Batch"},
      {"lines", "Lines"},
      {"file", "Or a file (read here, never uploaded)"},
      {"from", "Input"},
      {"command", "Command"},
      {"to", "Output"},
      {"dd", "decimal degrees"},
      {"lenient", "read as ↑ does"},
      {"columns", "Columns"},
      {"header", "header line"},
      {"append", "input, then results"},
      {"order", "Order of the pair"},
      {"comment", "Comment delimiter"},
      {"correction", "Corrections (lon, lat)"},
      {"convert", "Convert"},
      {"download", "Download"},
      {"noStorage",
       "The browser's storage is unavailable (private mode?): \"修正误差\" cannot keep the "
       "corrections beyond this page."},
      {"converting", "Converting…"},
      {"linesConverted", "%1 lines converted"},
      {"featuresConverted", "The features converted"},
      {"someFailed", "%1, some with errors"},
      {"unavailable",
       "The converter could not be loaded from the server: check the connection and convert "
       "again."},
      {"about",
       "About Miralto: published under the Apache License 2.0 (SPDX: Apache-2.0). The page "
       "includes libcsv (LGPL-2.1+), fmt and fast_float, each under its own licence."},
  };
  return TextsIn("Page", kTexts, tag);
}

// The batch converter's commands and formats, for the page's choices.
val BatchTables() {
  val commands = val::array();
  for (const cli::CommandInfo& info : cli::Commands()) {
    val v = val::object();
    v.set("name", std::string(info.name));
    v.set("button", std::string(info.button));
    v.set("results", std::string(info.results_label));
    commands.call<void>("push", v);
  }
  val formats = val::array();
  for (const cli::FormatInfo& info : cli::Formats()) {
    val v = val::object();
    v.set("name", std::string(info.name));
    v.set("readable", info.readable);
    v.set("extension", std::string(info.extension));
    v.set("mediaType", std::string(info.media_type));
    formats.call<void>("push", v);
  }
  val tables = val::object();
  tables.set("commands", commands);
  tables.set("formats", formats);
  return tables;
}

template <typename Row>
const Row& RowOf(std::span<const Row> rows, const std::string& name) {
  const auto found =
      std::find_if(rows.begin(), rows.end(), [&](const Row& row) { return row.name == name; });
  return found != rows.end() ? *found : rows.front();
}

// The choices that go with an input format and a command, for the page to offer only those:
// {commands: [names that go with `from`], dd, to: [names], records: whether the record options go}.
val BatchChoices(const std::string& from_name, const std::string& command_name) {
  const cli::FormatInfo& from = RowOf(cli::Formats(), from_name);
  const cli::CommandInfo& command = RowOf(cli::Commands(), command_name);
  val commands = val::array();
  for (const cli::CommandInfo& row : cli::Commands()) {
    if (cli::CommandGoes(row, from)) commands.call<void>("push", std::string(row.name));
  }
  val to = val::array();
  for (const cli::FormatInfo& row : cli::Formats()) {
    if (cli::OutputGoes(row, command, from)) to.call<void>("push", std::string(row.name));
  }
  val choices = val::object();
  choices.set("commands", commands);
  choices.set("dd", cli::DdGoes(command));
  choices.set("to", to);
  choices.set("records", cli::RecordOptionsGo(from));
  return choices;
}

// The command line's options as the page gives them, an option not given left out:
// {command, from, to, dd, lenient, csv, header, append, columns: [texts], order, commentDelimiter,
//  correction: "LON,LAT"}.
cli::OptionChoices ChoicesOf(val o) {
  const auto given = [&o](const char* name) { return !o[name].isUndefined() && !o[name].isNull(); };
  const auto text = [&](const char* name) -> std::optional<std::string> {
    if (!given(name)) return std::nullopt;
    return o[name].as<std::string>();
  };
  const auto flag = [&](const char* name) { return given(name) && o[name].as<bool>(); };
  cli::OptionChoices choices;
  choices.command = text("command").value_or("");
  choices.from = text("from").value_or("text");
  choices.to = text("to").value_or("");
  choices.dd = flag("dd");
  choices.lenient = flag("lenient");
  choices.csv = flag("csv");
  choices.header = flag("header");
  choices.append = flag("append");
  if (given("columns")) choices.columns = emscripten::vecFromJSArray<std::string>(o["columns"]);
  choices.order = text("order");
  choices.comment_delimiter = text("commentDelimiter");
  choices.correction = text("correction");
  return choices;
}

// The settings the page's options give; throws std::invalid_argument telling the first problem.
cli::BatchSettings SettingsOf(val o) {
  cli::BatchSettings settings;
  if (const auto problem = cli::CheckOptions(ChoicesOf(std::move(o)), settings)) {
    throw std::invalid_argument(
        cli::ProblemText(*problem, form::MessagePatterns(form::Language::kEnglish)));
  }
  return settings;
}

// What is wrong with the page's options, told in the language of `tag` as the command line tells
// it, or the empty text when a Batch can be made of them.
std::string BatchProblem(val o, const std::string& tag) {
  cli::BatchSettings settings;
  const auto problem = cli::CheckOptions(ChoicesOf(std::move(o)), settings);
  return problem ? cli::ProblemText(*problem, form::MessagePatterns(form::LanguageOf(tag))) : "";
}

// `block` made `size` bytes long, as a Uint8Array view of the module's memory for the caller to
// write into: embind would copy a Uint8Array argument one byte at a time. The view is valid until
// the module's memory next grows.
val BlockView(std::string& block, std::size_t size) {
  block.resize(size);
  return val(
      emscripten::typed_memory_view(block.size(), reinterpret_cast<unsigned char*>(block.data())));
}

// A batch conversion fed block by block, with the options ChoicesOf reads. A GeoJSON input
// (from: "geojson") is not fed: ConvertGeoJson reads it whole.
class Batch {
 public:
  explicit Batch(val options) : Batch(SettingsOf(std::move(options)).options) {}

  // The output as bytes (a Uint8Array of its own), which need not be UTF-8: a line is copied as
  // it came.
  val Begin() {
    return Guarded([&] {
      std::string out;
      converter_.Begin(out);
      return Bytes(out);
    });
  }
  // A block of `size` bytes written by the caller through the view returned (BlockView), then
  // converted by FeedBlock.
  val Block(std::size_t size) {
    return Guarded([&] { return BlockView(block_, size); });
  }
  val FeedBlock() {
    return Guarded([&] { return FeedView(block_); });
  }
  val Finish() {
    return Guarded([&] {
      std::string out;
      ok_ = converter_.Finish(out);
      if (!last_ended_) ++lines_;
      return Bytes(out);
    });
  }
  // The positions of the records, longitude and latitude in turn (a Float64Array of its own), for
  // the map: none where the command yields none.
  val Positions() const {
    return val::global("Float64Array")
        .new_(emscripten::typed_memory_view(positions_.values.size(), positions_.values.data()));
  }
  bool ok() const { return ok_; }
  // The input's lines fed so far; after Finish, a last line without its end counts as well.
  double lines() const { return static_cast<double>(lines_); }

  // Converting the input in parts at once, each in a worker of its own, as miralto-cli's threads
  // do: whether the output format lets it (a picture is fitted to every record at once), and what
  // joins two parts that hold records.
  bool splits() const { return !cli::Info(to_).whole; }
  val Separator() const { return Bytes(converter_.RecordSeparator()); }
  // The block (see Block) is the input's first record, its header: learnt, not converted.
  val FeedHeader() {
    return Guarded([&] {
      cli::LineNumber number = 0;
      out_.clear();
      converter_.ConvertLines(block_, number, out_);
      return val::undefined();
    });
  }
  // The block is a part of the input cut at a record's end, after input line `number`: converts it
  // as if nothing came before. Returns {output: bytes, ok, positions: as Positions()}.
  val FeedPart(double number) {
    return Guarded([&] {
      if (!(number >= 0 && number < 0x1p53)) throw std::invalid_argument("no line number");
      auto line = static_cast<cli::LineNumber>(number);
      converter_.StartPart();
      positions_.values.clear();
      out_.clear();
      val part = val::object();
      part.set("ok", converter_.ConvertLines(block_, line, out_));
      part.set("output", Bytes(out_));
      part.set("positions", Positions());
      return part;
    });
  }

 private:
  explicit Batch(const cli::Options& options) : to_(options.to), converter_(options) {
    converter_.SetPositionSink(&positions_);
  }

  // The records' points, as the conversion hands them over.
  struct PositionList final : cli::PositionSink {
    void Position(double lon, double lat) override {
      values.push_back(lon);
      values.push_back(lat);
    }
    std::vector<double> values;
  };

  // What `step` returns, or a JavaScript Error telling why it failed: a C++ exception would reach
  // the caller as a bare number, with nothing to tell, and a line too long for the module's memory
  // would pass for a conversion without errors.
  template <typename Step>
  static val Guarded(Step&& step) {
    std::string message;
    try {
      return step();
    } catch (const std::bad_alloc&) {
      message = FormatEnglish(
          {MessageId::kInContext,
           {Argument::Term(MessageId::kOutOfMemory), Argument::Term(MessageId::kNeedsMoreMemory)}});
    } catch (const std::exception& error) {
      message = error.what();
    }
    // Thrown outside the handler, so that the C++ exception is done with first.
    val::global("Error").new_(message).throw_();
  }

  val FeedView(std::string_view block) {
    if (block.empty()) return Bytes({});
    lines_ += std::count(block.begin(), block.end(), '\n');
    last_ended_ = block.back() == '\n';
    out_.clear();
    converter_.Feed(block, out_);
    return Bytes(out_);
  }

  static val Bytes(std::string_view out) {
    return val::global("Uint8Array")
        .new_(emscripten::typed_memory_view(out.size(),
                                            reinterpret_cast<const unsigned char*>(out.data())));
  }

  cli::Format to_;
  PositionList positions_;
  cli::Converter converter_;
  bool ok_ = true;
  std::string block_;
  std::string out_;  // kept between blocks, so that its memory is not asked for again each time
  long long lines_ = 0;
  bool last_ended_ = true;
};

// Where a batch's input may be cut into parts that convert alone (a record's end), with the
// converter's own rule for the options of a Batch; the input fed in order, block by block.
class RecordCutter {
 public:
  explicit RecordCutter(val options) : ends_(SettingsOf(std::move(options)).options.csv) {}

  // A block of `size` bytes written by the caller through the view returned (BlockView), then
  // read by Next.
  val Block(std::size_t size) { return BlockView(block_, size); }
  // The length of the block's longest prefix that ends at a record's end, or -1 if none does.
  double Next() {
    const auto end = ends_.Next(block_);
    return end ? static_cast<double>(*end) : -1;
  }
  // The length of the input's first record, its end included, or -1 while its end is not read.
  double First() const {
    const auto first = ends_.first();
    return first ? static_cast<double>(*first) : -1;
  }

 private:
  cli::RecordEnds ends_;
  std::string block_;
};

// A stream over two JavaScript functions: read(view) fills a Uint8Array view of the module's
// memory and returns how many bytes it wrote (0 at the end); write(view) takes the bytes a view
// holds (and must copy them: the view is gone after the call). Neither is called with the
// module's memory growing in between, so a view is valid while it is in JavaScript's hands.
class JsStream {
 public:
  explicit JsStream(val function) : function_(std::move(function)) {}
  // A stdio stream over this; fclose it before this goes.
  std::FILE* Open(const char* mode) {
    const cookie_io_functions_t functions{Read, Write, nullptr, nullptr};
    return fopencookie(this, mode, functions);
  }

 private:
  static ssize_t Read(void* self, char* buffer, std::size_t size) {
    const val view(emscripten::typed_memory_view(size, reinterpret_cast<unsigned char*>(buffer)));
    return static_cast<JsStream*>(self)->function_(view).as<int>();
  }
  static ssize_t Write(void* self, const char* buffer, std::size_t size) {
    const val view(
        emscripten::typed_memory_view(size, reinterpret_cast<const unsigned char*>(buffer)));
    static_cast<JsStream*>(self)->function_(view);
    return static_cast<ssize_t>(size);
  }

  val function_;
};

// Converts a GeoJSON FeatureCollection read through `read` to text or GeoJSON written through
// `write` (functions as JsStream takes them), as `miralto-cli --from geojson` does. Returns
// {ok: false if any feature failed, error: the message of an input that is no collection, or ""}.
val ConvertGeoJson(val options, val read, val write, const std::string& tag) {
  val result = val::object();
  bool ok = false;
  std::string error;
  JsStream input(std::move(read)), output(std::move(write));
  std::FILE* in = input.Open("r");
  std::FILE* out = output.Open("w");
  try {
    ok = cli::ConvertGeoJson(SettingsOf(std::move(options)).options, in, out);
  } catch (const cli::Failure& failure) {
    error = miralto::Format(failure.phrase(), form::MessagePatterns(form::LanguageOf(tag)));
  } catch (const std::exception& e) {
    error = e.what();
  }
  std::fclose(in);
  std::fclose(out);
  result.set("ok", ok);
  result.set("error", error);
  return result;
}

}  // namespace
}  // namespace miralto::web

EMSCRIPTEN_BINDINGS(miralto) {
  using namespace emscripten;
  using namespace miralto::web;
  class_<Window>("Window")
      .constructor<>()
      .function("formLoad", &Window::FormLoad)
      .function("click", &Window::Click)
      .function("setText", &Window::SetText)
      .function("text", &Window::Text)
      .function("pick", &Window::Pick)
      .function("fieldsPosition", &Window::FieldsPosition)
      .function("corrections", &Window::Corrections);
  class_<Batch>("Batch")
      .constructor<val>()
      .function("begin", &Batch::Begin)
      .function("block", &Batch::Block)
      .function("feedBlock", &Batch::FeedBlock)
      .function("lines", &Batch::lines)
      .function("finish", &Batch::Finish)
      .function("positions", &Batch::Positions)
      .function("ok", &Batch::ok)
      .function("splits", &Batch::splits)
      .function("separator", &Batch::Separator)
      .function("feedHeader", &Batch::FeedHeader)
      .function("feedPart", &Batch::FeedPart);
  class_<RecordCutter>("RecordCutter")
      .constructor<val>()
      .function("block", &RecordCutter::Block)
      .function("next", &RecordCutter::Next)
      .function("first", &RecordCutter::First);
  function("batchProblem", &BatchProblem);
  function("batchChoices", &BatchChoices);
  function("convertGeoJson", &ConvertGeoJson);
  function("controls", &Controls);
  function("clientSize", &ClientSize);
  function("labelPlace", &LabelPlace);
  function("isChinese", &IsChinese);
  function("pageTexts", &PageTexts);
  function("batchTables", &BatchTables);
}
