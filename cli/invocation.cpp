/*
 * Parses the command line into an Invocation and runs it. ReadOptions declares every option with
 * CLI11, parses, and passes the results to ApplyChoices, which checks the combination through
 * CheckOptions and refuses an output that would overwrite the input or feed back into it.
 * ReadOptions returns a status to exit with, or nullopt when Run should follow. Run loads the
 * correction file unless --correction was given, opens the files, and hands them to the GeoJSON
 * conversion, a one-record conversion or the streamed conversion. Its failures go to standard
 * error after "miralto-cli: ", with exit status 1.
 */
#include "cli/invocation.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "cli/batch_options.h"
#include "cli/converter.h"
#include "cli/geojson_input.h"
#include "cli/pipeline.h"
#include "cli/process.h"
#include "core/errors.h"
#include "corrections/correction_file.h"
#include "corrections/correction_location.h"
#include "miralto_version.h"

namespace miralto::cli {

namespace {

namespace fs = std::filesystem;

// The exit status of a usage error, as the help text promises; ReadOptions returns it whenever
// CLI11 reports a parse or validation failure.
constexpr int kUsageError = 2;

// Lets a File hold standard input or output as well as an opened file: only the opened one is
// closed when the File goes away.
struct FileCloser {
  void operator()(std::FILE* file) const {
    if (file != stdin && file != stdout) std::fclose(file);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The bytes are taken as UTF-8 through char8_t, so on Windows the path's wide characters come from
// UTF-8 rather than from the code page.
fs::path PathFromUtf8(const std::string& name) {
  return fs::path(std::u8string(name.begin(), name.end()));
}

// On Windows the name goes through its wide path to _wfopen, so names outside the code page open;
// the mode is reduced to binary read or write by its first letter. Elsewhere the name's bytes go
// to fopen as they are.
File OpenFile(const std::string& name, const char* mode) {
#ifdef _WIN32
  const fs::path path = PathFromUtf8(name);
  return File(_wfopen(path.c_str(), mode[0] == 'r' ? L"rb" : L"wb"));
#else
  return File(std::fopen(name.c_str(), mode));
#endif
}

// "cannot read FILE: <the system's reason>", the file named as it was given.
std::string FileFailure(MessageId id, const std::string& name) {
  // Must follow the failed open at once: the reason comes from errno, which a later call could
  // overwrite.
  return FormatEnglish({id, {Argument::Text(name), Argument::Text(std::strerror(errno))}});
}

// The names of a table's rows, for CLI11's IsMember.
template <typename Row, typename Keep>
std::vector<std::string> NamesOf(std::span<const Row> rows, Keep keep) {
  // Rows are kept in the table's order when `keep` accepts them; with the readable test only the
  // formats --from takes remain.
  std::vector<std::string> names;
  for (const Row& row : rows) {
    if (keep(row)) names.emplace_back(row.name);
  }
  return names;
}

// What the options name, before it is checked and turned into the invocation's options.
struct Choices {
  // `from` and `order` hold their defaults; `to` stays empty when --to is not given.
  std::string command, to, from = "text", correction, order = "lonlat", extent;
  std::vector<std::string> columns;
};

// "LON1,LAT1,LON2,LAT2" in decimal degrees; nullopt unless it is four numbers.
std::optional<Extent> ReadExtent(const std::string& text) {
  // "1,2,3,4" gives four fields split at the commas, the last running to the end; "1,2,3" fails
  // when the third search finds no comma. A parse that throws is refused like one that returns
  // false.
  double values[4];
  std::size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t comma = i < 3 ? text.find(',', start) : text.size();
    if (comma == std::string::npos) return std::nullopt;
    try {
      if (!TryParseStrict(std::string_view(text).substr(start, comma - start), values[i])) {
        return std::nullopt;
      }
    } catch (const Error&) {
      return std::nullopt;
    }
    start = comma + 1;
  }
  return Extent{values[0], values[1], values[2], values[3]};
}

// Declares every option of the command line, with its help, into `app`.
void AddOptions(CLI::App& app, Invocation& invocation, Choices& choices) {
  // Options with nothing to check land in the invocation's options at once; those to be checked
  // together land in `choices`.
  const auto commands = Commands();
  const auto formats = Formats();
  app.set_version_flag("--version", "miralto-cli " MIRALTO_VERSION);
  Options& options = invocation.options;
  const auto all = [](const auto&) { return true; };
  const std::vector<std::string> command_names = NamesOf(commands, all);
  app.add_option("command", choices.command, JoinedNames(command_names))
      ->required()
      ->check(CLI::IsMember(command_names));
  app.add_flag("--dd", options.dd, "decode: write decimal degrees");
  app.add_flag("--lenient", options.lenient,
               "read LON LAT as the window's \u2191 does: the longest leading number, no "
               "notations, nothing refused");
  const std::vector<std::string> format_names = NamesOf(formats, all);
  app.add_option("--to", choices.to,
                 "output format: " + JoinedNames(format_names) +
                     " (default: text; geojson with --from geojson)")
      ->check(CLI::IsMember(format_names));
  const auto readable = NamesOf(formats, [](const FormatInfo& f) { return f.readable; });
  app.add_option("--from", choices.from,
                 "input format: " + JoinedNames(readable) +
                     " (a FeatureCollection of points; default: text)")
      ->check(CLI::IsMember(readable));
  app.add_option("--correction", choices.correction,
                 "LON,LAT corrections in tenths of arc-second (default: the correction file "
                 "that the window uses, else 0,0)");
  auto* input_option =
      app.add_option("-i,--input-file", invocation.input_file, "read records from FILE");
  app.add_option("--input-string", invocation.input_string, "convert this one record")
      ->excludes(input_option);
  app.add_option("-o,--output-file", invocation.output_file, "write the results to FILE");
  app.add_option("--comment-delimiter", options.comment_delimiter,
                 "copy the rest of a line after this text to the output line");
  app.add_flag("--csv", options.csv, "records are RFC 4180 comma-separated values");
  // Each comma-separated column is checked by ReadColumn; an empty string from the validator tells
  // CLI11 the column is accepted.
  app.add_option("--columns", choices.columns, "input columns (from 1) holding the fields")
      ->delimiter(',')
      ->check(CLI::Validator(
          [](const std::string& text) -> std::string {
            int column = 0;
            const auto problem = ReadColumn(text, column);
            return problem ? FormatEnglish(problem->phrase) : "";
          },
          "COLUMN"));
  app.add_option("--order", choices.order,
                 "the LON LAT pair as read and written: lonlat, or latlon (latitude first, as "
                 "maps copy a position)")
      ->check(CLI::IsMember({"lonlat", "latlon"}));
  app.add_flag("--append", options.append, "write the input record, then the results");
  app.add_flag("--header", options.header, "the first record is a header: pass it through");
  app.add_option("--extent", choices.extent,
                 "svg: the area drawn, LON1,LAT1,LON2,LAT2 in decimal degrees (default: the "
                 "positions' bounds)");
  // Set before the option is declared: CLI11 leaves the variable alone when --threads is absent,
  // so the core count is the default.
  invocation.threads = AvailableCores();
  app.add_option("--threads", invocation.threads,
                 "convert on N threads at once (default: the cores the program may use); 1 "
                 "converts on one")
      ->check(CLI::Range(1u, 1024u));
}

// Turns the parsed choices into the invocation's options; throws CLI::ValidationError for a
// combination that does not go together.
void ApplyChoices(const CLI::App& app, const Choices& choices, Invocation& invocation) {
  // Counts what was written on the command line, so a value left at its default is told apart from
  // the same value given.
  const auto given = [&app](const char* option) { return app.count(option) > 0; };
  OptionChoices chosen;
  chosen.command = choices.command;
  chosen.from = choices.from;
  chosen.to = choices.to;
  const Options& parsed = invocation.options;
  chosen.dd = parsed.dd;
  chosen.lenient = parsed.lenient;
  chosen.csv = parsed.csv;
  chosen.header = parsed.header;
  chosen.append = parsed.append;
  // Only the options actually given are copied, so CheckOptions sees which ones are absent.
  chosen.one_record = given("--input-string");
  if (given("--columns")) chosen.columns = choices.columns;
  if (given("--order")) chosen.order = choices.order;
  if (given("--comment-delimiter")) chosen.comment_delimiter = parsed.comment_delimiter;
  if (given("--correction")) chosen.correction = choices.correction;
  BatchSettings settings;
  // CheckOptions fills `settings` or names the offending option; its message becomes a CLI11
  // validation error, which ReadOptions turns into exit status 2.
  if (const auto problem = CheckOptions(chosen, settings)) {
    throw CLI::ValidationError(std::string(problem->option), FormatEnglish(problem->phrase));
  }
  invocation.options = settings.options;
  invocation.from_geojson = settings.from_geojson;
  invocation.corrections_given = settings.corrections_given;
  // Checked after `settings` is copied, since only then is the output format settled, a default
  // included.
  if (given("--extent")) {
    if (invocation.options.to != Format::kSvg) {
      throw CLI::ValidationError("--extent", FormatEnglish({MessageId::kExtentGoesWithSvg, {}}));
    }
    invocation.options.extent = ReadExtent(choices.extent);
    if (!invocation.options.extent) {
      throw CLI::ValidationError("--extent", FormatEnglish({MessageId::kExtentNumbers, {}}));
    }
  }
  // What only a command line has: files, and the pipes the shell opened.
  const std::string& input_file = invocation.input_file;
  const std::string& output_file = invocation.output_file;
  // "-" names standard input, as no -i does; --input-string reads no input at all.
  const bool reads_file = !input_file.empty() && input_file != "-";
  const bool reads_standard_input = !reads_file && app.count("--input-string") == 0;
  if (!output_file.empty() && output_file != "-") {
    // Opening the output would empty the input before a line of it is read, whether -i named it
    // or the shell opened it: `miralto-cli encode -o f.txt < f.txt`.
    const fs::path output = PathFromUtf8(output_file);
    // With an error code, equivalent returns false when it cannot compare, for example when the
    // output does not exist yet, so nothing is refused then.
    std::error_code ignored;
    const bool same = reads_file ? fs::equivalent(PathFromUtf8(input_file), output, ignored)
                                 : reads_standard_input && StandardInputIs(output);
    if (same) {
      throw CLI::ValidationError("--output-file", FormatEnglish({MessageId::kOutputIsInput, {}}));
    }
  } else if (reads_file ? StandardOutputIs(PathFromUtf8(input_file))
                        : reads_standard_input && StandardOutputIsInput()) {
    // The results would be read back as input, `miralto-cli encode < f.txt >> f.txt`: on one
    // thread without end.
    throw CLI::ValidationError(FormatEnglish({MessageId::kStandardOutputIsInput, {}}));
  }
  invocation.one_record = chosen.one_record;
}

}  // namespace

// Returns the exit status when the program should stop here (help, version or a usage error), or
// nullopt when Run should go on with `invocation`.
std::optional<int> ReadOptions(int argc, char** argv, Invocation& invocation) {
  CLI::App app{
      "Converts positions between decimal degrees, degrees/minutes/seconds and position codes, "
      "one record a line, from standard input (or a file) to standard output.\n\n" +
          CommandHelp() +
          "\nLON and LAT may be written as decimal degrees or as degrees, minutes and seconds "
          "(113\u00B017\u203220.24\u2033, 113d17m20.24s, 113:17:20.24) with a hemisphere letter "
          "(23.236255N; S and W are negative), in either order when the letters say which is "
          "which.\n\n"
          "A bad record gives the line \"ERROR: line N: ...\" in its place; the exit status is 1 "
          "if any record failed, 2 for a usage error.",
      "miralto-cli"};
  Choices choices;
  AddOptions(app, invocation, choices);
  try {
    app.parse(argc, argv);
    ApplyChoices(app, choices, invocation);
  } catch (const CLI::ParseError& error) {
    // CLI11 prints the help, the version or the error; only help and version give status 0.
    const int status = app.exit(error);
    if (status != 0) return kUsageError;
    // The help or the version went to standard output: a full disk or a closed pipe is a failure.
    std::cout.flush();
    if (!std::cout || std::fflush(stdout) != 0) {
      std::cerr << "miralto-cli: " << FormatEnglish({MessageId::kCannotWriteOutput, {}}) << "\n";
      return 1;
    }
    return 0;
  }
  return std::nullopt;
}

int Run(const Invocation& invocation) {
  Options options = invocation.options;
  // Without --correction, the correction file beside the program is read; a file that cannot be
  // read ends the run with status 1 before any input is read.
  if (!invocation.corrections_given) {
    const CorrectionLoad load = LoadCorrections(CorrectionDirectory(ProgramDirectory()));
    if (load.failure) {
      try {
        // Rethrown only to reach the Error inside the exception_ptr and print its message.
        std::rethrow_exception(load.failure);
      } catch (const Error& error) {
        std::cerr << "miralto-cli: " << error.Message() << "\n";
        return 1;
      }
    }
    // Only a file of exactly two lines sets the corrections; otherwise the options' corrections
    // stay as they are.
    if (load.lines.size() == 2) options.corrections = {load.lines[0].value, load.lines[1].value};
  }

  // Both start as the standard streams, which FileCloser never closes; an opened file replaces
  // either.
  File in(stdin), out(stdout);
  if (!invocation.input_file.empty() && invocation.input_file != "-" &&
      !(in = OpenFile(invocation.input_file, "rb"))) {
    const std::string failure = FileFailure(MessageId::kCannotReadFile, invocation.input_file);
    std::cerr << "miralto-cli: " << failure << "\n";
    return 1;
  }
  // Typed into a Windows console, the text is read as Unicode rather than in the console's code
  // page.
  if (in.get() == stdin && !invocation.one_record) {
    if (std::FILE* console = ConsoleInput()) in = File(console);
  }
  if (!invocation.output_file.empty() && invocation.output_file != "-" &&
      !(out = OpenFile(invocation.output_file, "wb"))) {
    const std::string failure = FileFailure(MessageId::kCannotWriteFile, invocation.output_file);
    std::cerr << "miralto-cli: " << failure << "\n";
    return 1;
  }
  // Failure and any other std::exception thrown while converting becomes one message and status 1;
  // what was written before it stays written.
  try {
    if (invocation.from_geojson)
      return ConvertGeoJson(options, in.get(), out.get(), stderr) ? 0 : 1;
    if (invocation.one_record) {
      Converter converter(options);
      std::string line;
      // The line is written even for a failed record, since it then holds the ERROR line; `ok`
      // only sets the exit status.
      const bool ok = converter.ConvertRecord(invocation.input_string, line);
      if (std::fwrite(line.data(), 1, line.size(), out.get()) != line.size() ||
          std::fflush(out.get()) != 0) {
        ThrowFailure(MessageId::kCannotWriteOutput);
      }
      if (const std::string notice = converter.Notice(); !notice.empty()) {
        std::cerr << "miralto-cli: " << notice << "\n";
      }
      return ok ? 0 : 1;
    }
    return ConvertStream(options, in.get(), out.get(), invocation.threads, BlockReader::kBlockSize,
                         stderr)
               ? 0
               : 1;
  } catch (const std::exception& error) {
    std::cerr << "miralto-cli: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace miralto::cli
