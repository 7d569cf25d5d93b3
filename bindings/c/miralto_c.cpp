// The C interface over the conversion core: exceptions stop here and become statuses and
// messages in the caller's buffers.
#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/batch.h"
#include "core/errors.h"
#include "core/operations.h"
#include "core/text.h"
#include "miralto.h"
#include "miralto_version.h"

namespace {

using miralto::ErrorKind;

// The status of each error kind, in the order of the core's table of kinds.
constexpr std::pair<ErrorKind, miralto_status> kKindStatus[] = {
    {ErrorKind::kConversion, MIRALTO_CONVERSION_ERROR},
    {ErrorKind::kOverflow, MIRALTO_OVERFLOW_ERROR},
    {ErrorKind::kFile, MIRALTO_FILE_ERROR},
    {ErrorKind::kEndOfFile, MIRALTO_END_OF_FILE},
    {ErrorKind::kOutOfReach, MIRALTO_OUT_OF_REACH},
    {ErrorKind::kInvalidCode, MIRALTO_INVALID_CODE},
};

static_assert(miralto::MapsEveryErrorKind(kKindStatus),
              "every kind of the core's table needs its status here and in miralto.h.in");

using miralto::Argument;
using miralto::EnglishPattern;
using miralto::MessageId;

// A message of the table in English, as every text of the library is told.
std::string Told(MessageId id, std::vector<Argument> arguments = {}) {
  return miralto::FormatEnglish({id, std::move(arguments)});
}

miralto_status StatusOf(ErrorKind kind) {
  // Reads the row by the kind's numeric value, so this works only while kKindStatus keeps the
  // kinds' own order; the assertion above stops the build when the table does not map every kind.
  return kKindStatus[static_cast<std::size_t>(kind)].second;
}

// Copies as much of `text` as fits, always NUL-terminated, and records the whole length. A cut text
// ends on a character boundary: half a UTF-8 sequence would make the caller's text invalid.
void Put(miralto_buffer& buffer, std::string_view text) {
  // The whole length is recorded even when the text is cut, so a caller can compare length with
  // size to see the cut: a 10-byte text into a buffer of size 4 gives length 10 and at most three
  // bytes kept before the NUL.
  buffer.length = text.size();
  // A zero-size buffer may have a null data pointer (Usable allows it): only the length is given
  // back, which lets a caller ask how much room a text needs.
  if (buffer.size == 0) return;
  const std::string_view kept = miralto::Utf8Prefix(text, buffer.size - 1);
  std::memcpy(buffer.data, kept.data(), kept.size());
  buffer.data[kept.size()] = '\0';
}

bool Usable(const miralto_buffer* buffer) {
  // Null data is accepted only together with size zero, the length-only case that Put handles
  // without writing.
  return buffer != nullptr && (buffer->data != nullptr || buffer->size == 0);
}

// A null text where the caller must give one.
struct NullArgument {
  // The argument's name as the message tells it, for example "lon" or "dms[]".
  const char* name;
};

std::string_view Text(const char* text, const char* name) {
  // Thrown instead of returning a status so that the helpers can be called inside a compute
  // lambda; Run catches it and turns it into MIRALTO_INVALID_ARGUMENT naming the argument.
  if (text == nullptr) throw NullArgument{name};
  return text;
}

miralto::DmsTexts Dms(const char* const* dms, std::size_t first) {
  // Reads three texts from index `first`: 0 gives the longitude's degrees, minutes and seconds, 3
  // the latitude's. The array itself is checked before any element is read.
  if (dms == nullptr) throw NullArgument{"dms"};
  return {std::string(Text(dms[first], "dms[]")), std::string(Text(dms[first + 1], "dms[]")),
          std::string(Text(dms[first + 2], "dms[]"))};
}

miralto::Corrections Core(miralto_corrections c) { return {c.lon, c.lat}; }

// Runs `compute`, which returns the result texts for `results` in order, and turns its outcome
// into the status, the result buffers and the message.
template <typename Compute>
miralto_status Run(miralto_buffer* results, std::size_t count, miralto_buffer* message,
                   Compute&& compute) {
  // Every failure empties each usable result buffer, so a caller never reads a text left over from
  // an earlier call, and then tells `text` in the message buffer if there is one.
  auto fail = [&](miralto_status status, std::string_view text) {
    if (Usable(results)) {
      for (std::size_t i = 0; i < count; ++i) {
        if (Usable(&results[i])) Put(results[i], "");
      }
    }
    if (Usable(message)) Put(*message, text);
    return status;
  };
  // A null message buffer means no message is wanted; a non-null one that cannot be written to
  // leaves nowhere to tell the fault, so the bare status returns and nothing is written.
  if (message != nullptr && !Usable(message)) return MIRALTO_INVALID_ARGUMENT;
  bool usable = results != nullptr;
  // Checking stops at the first unusable result buffer; fail still skips each unusable one when
  // emptying them.
  for (std::size_t i = 0; usable && i < count; ++i) usable = Usable(&results[i]);
  if (!usable) return fail(MIRALTO_INVALID_ARGUMENT, Told(MessageId::kResultBufferUnusable));
  try {
    // The computation runs inside the try, so each of its exceptions ends in a status below
    // instead of crossing the C boundary.
    const std::vector<std::string> texts = compute();
    bool fit = true;
    // The check is strictly less than because the NUL needs a byte: a nine-character code needs a
    // buffer of size 10.
    for (std::size_t i = 0; i < count; ++i) fit = fit && texts[i].size() < results[i].size;
    if (!fit) {
      const miralto_status status =
          fail(MIRALTO_BUFFER_TOO_SMALL, Told(MessageId::kResultBufferTooSmall));
      // These lengths replace the zeros fail's Put("") just wrote, so the caller learns each
      // text's full size (without its NUL) and can call again with larger buffers.
      for (std::size_t i = 0; i < count; ++i) results[i].length = texts[i].size();
      return status;
    }
    // Results are written only once every text is known to fit, so a call either fills all its
    // buffers or none.
    for (std::size_t i = 0; i < count; ++i) Put(results[i], texts[i]);
    if (Usable(message)) Put(*message, "");
    return MIRALTO_OK;
  } catch (const miralto::Error& error) {
    return fail(StatusOf(error.kind()), error.Message());
  } catch (const NullArgument& null) {
    return fail(MIRALTO_INVALID_ARGUMENT,
                Told(MessageId::kNullArgument, {Argument::Text(null.name)}));
  } catch (const std::bad_alloc&) {
    return fail(MIRALTO_OUT_OF_MEMORY, Told(MessageId::kOutOfMemory));
  } catch (const std::exception& error) {
    // Any other standard exception passes its own text on as the message, untranslated.
    return fail(MIRALTO_INTERNAL_ERROR, error.what());
  } catch (...) {
    return fail(MIRALTO_INTERNAL_ERROR, Told(MessageId::kInternalError));
  }
}

std::vector<std::string> Two(miralto::DecimalTexts&& d) {
  return {std::move(d.lon), std::move(d.lat)};
}

// The array functions' inputs and outputs: the caller's arrays, element i at index i.
using miralto::batch::Field;
using miralto::batch::FieldKind;

struct NumberColumns : miralto::batch::Inputs {
  NumberColumns(const double* lon, const double* lat) : columns{lon, lat} {}
  // NaN stays a number: a conversion error, as for miralto_encode_degrees.
  Field At(std::size_t column, std::size_t i) const override {
    // Column 0 is the longitude and 1 the latitude; element i is read straight from the caller's
    // array.
    return {FieldKind::kNumber, columns[column][i], {}};
  }
  std::array<const double*, 2> columns;
};

struct TextColumns : miralto::batch::Inputs {
  TextColumns(const char* const* first, const char* const* second) : columns{first, second} {}
  // A null text is missing: the caller's fault, not a failure of the conversion.
  Field At(std::size_t column, std::size_t i) const override {
    const char* text = columns[column][i];
    // A default Field is what the batch layer reports as missing; RunArray turns a missing element
    // into MIRALTO_INVALID_ARGUMENT with the null-text message.
    return text == nullptr ? Field{} : Field{FieldKind::kText, 0, text};
  }
  std::array<const char* const*, 2> columns;
};

// Results of the array functions; Clear gives an element that did not succeed its empty result.
struct ArrayOutputs : miralto::batch::Outputs {
  virtual void Clear(std::size_t i) = 0;
};

struct CodeColumn : ArrayOutputs {
  explicit CodeColumn(char* codes) : codes(codes) {}
  void Put(std::size_t i, miralto::batch::Results& r) override {
    // A code that passed the reach check has nine characters.
    const std::size_t n = std::min(r.texts[0].size(), std::size_t{MIRALTO_CODE_SIZE - 1});
    std::memcpy(codes + i * MIRALTO_CODE_SIZE, r.texts[0].data(), n);
    codes[i * MIRALTO_CODE_SIZE + n] = '\0';
  }
  // An empty string in the element's slot marks it as having no code.
  void Clear(std::size_t i) override { codes[i * MIRALTO_CODE_SIZE] = '\0'; }
  char* codes;
};

struct DegreeColumns : ArrayOutputs {
  DegreeColumns(double* lon, double* lat) : lon(lon), lat(lat) {}
  void Put(std::size_t i, miralto::batch::Results& r) override {
    lon[i] = r.numbers[0];
    lat[i] = r.numbers[1];
  }
  // NaN in both columns marks an element without a result, so it cannot be taken for a real
  // position.
  void Clear(std::size_t i) override { lon[i] = lat[i] = std::numeric_limits<double>::quiet_NaN(); }
  double* lon;
  double* lat;
};

struct DifferenceColumns : ArrayOutputs {
  DifferenceColumns(int32_t* lon, int32_t* lat) : lon(lon), lat(lat) {}
  // Differences of two four-digit groups: whole numbers within 32 bits.
  void Put(std::size_t i, miralto::batch::Results& r) override {
    lon[i] = static_cast<int32_t>(r.numbers[0]);
    lat[i] = static_cast<int32_t>(r.numbers[1]);
  }
  // Zero is also a real difference, so only the element's status tells a failure apart from it.
  void Clear(std::size_t i) override { lon[i] = lat[i] = 0; }
  int32_t* lon;
  int32_t* lat;
};

// Runs the batch operation `name` over `count` elements. Each element's status goes into
// `statuses` (may be null), and one that did not succeed gets its empty result. Returns the status
// of the earliest element that did not succeed, with its index in `failed_index` (may be null;
// `count` when none) and its message; MIRALTO_OK when every element succeeded.
miralto_status RunArray(std::string_view name, const miralto::batch::Inputs& inputs,
                        bool arrays_given, size_t count, miralto_corrections corrections,
                        ArrayOutputs& outputs, miralto_status* statuses, size_t* failed_index,
                        miralto_buffer* message) {
  if (message != nullptr && !Usable(message)) return MIRALTO_INVALID_ARGUMENT;
  auto done = [&](miralto_status status, std::string_view text) {
    if (Usable(message)) Put(*message, text);
    return status;
  };
  // Set before the null-array check so that this early return also leaves `count` in failed_index,
  // the value that means no element failed.
  if (failed_index != nullptr) *failed_index = count;
  // A null array is refused only when there is an element to read or write; count 0 with null
  // arrays succeeds.
  if (count > 0 && !arrays_given) {
    return done(MIRALTO_INVALID_ARGUMENT, Told(MessageId::kNullArray));
  }
  try {
    std::vector<miralto::batch::ElementState> states(count);
    // The name is always one of the three operations passed in by the array functions below, so
    // the looked-up operation is dereferenced without a check.
    const auto failure = miralto::batch::Run(*miralto::batch::FindElementOperation(name), inputs,
                                             Core(corrections), false, states, outputs);
    std::size_t first = count;
    for (std::size_t i = 0; i < count; ++i) {
      miralto_status status = MIRALTO_OK;
      // A missing element (a null text) is the caller's fault and gets MIRALTO_INVALID_ARGUMENT; a
      // failed one gets the status of its error's kind.
      if (states[i].status == miralto::batch::ElementStatus::kMissing) {
        status = MIRALTO_INVALID_ARGUMENT;
      } else if (states[i].status == miralto::batch::ElementStatus::kFailed) {
        status = StatusOf(states[i].kind);
      }
      if (status != MIRALTO_OK) {
        // Each element that did not succeed gets its empty result (empty code, NaN or 0), whatever
        // its outputs held before.
        outputs.Clear(i);
        if (first == count) first = i;
      }
      if (statuses != nullptr) statuses[i] = status;
    }
    if (first == count) return done(MIRALTO_OK, "");
    if (failed_index != nullptr) *failed_index = first;
    // Prefixes the earliest failed element's index to its message, as the kInElement pattern tells
    // it.
    const auto element = [first](std::string message) {
      return Told(MessageId::kInElement,
                  {Argument::Number(static_cast<std::int64_t>(first)), Argument::Text(message)});
    };
    // The returned failure's error is told only when it belongs to the earliest element that did
    // not succeed. Otherwise that element was missing: with element 2 null and element 5 failing,
    // first is 2 and the null-text message is given with MIRALTO_INVALID_ARGUMENT.
    if (failure && failure->index == first) {
      return done(StatusOf(failure->error.kind()), element(failure->error.Message()));
    }
    return done(MIRALTO_INVALID_ARGUMENT, element(Told(MessageId::kNullText)));
  } catch (const std::bad_alloc&) {
    return done(MIRALTO_OUT_OF_MEMORY, Told(MessageId::kOutOfMemory));
  } catch (const std::exception& error) {
    return done(MIRALTO_INTERNAL_ERROR, error.what());
  }
}

std::vector<std::string> Six(miralto::DmsTexts&& lon, miralto::DmsTexts&& lat) {
  return {std::move(lon.degrees), std::move(lon.minutes), std::move(lon.seconds),
          std::move(lat.degrees), std::move(lat.minutes), std::move(lat.seconds)};
}

}  // namespace

extern "C" {

const char* miralto_version(void) { return MIRALTO_VERSION; }

// The statuses the C layer makes itself are named from the message table; the statuses that come
// from error kinds take the kind's name below.
const char* miralto_status_name(miralto_status status) {
  switch (status) {
    case MIRALTO_OK:
      return EnglishPattern(MessageId::kStatusOk).data();
    case MIRALTO_BUFFER_TOO_SMALL:
      return EnglishPattern(MessageId::kBufferTooSmall).data();
    case MIRALTO_INVALID_ARGUMENT:
      return EnglishPattern(MessageId::kInvalidArgument).data();
    case MIRALTO_OUT_OF_MEMORY:
      return EnglishPattern(MessageId::kOutOfMemory).data();
    case MIRALTO_INTERNAL_ERROR:
      return EnglishPattern(MessageId::kInternalError).data();
    default:
      break;
  }
  // Searched rather than indexed, since a status value has no place in the kind order.
  for (const auto& [kind, s] : kKindStatus) {
    if (s == status) return miralto::KindName(kind).data();
  }
  // Any value outside both sets, such as a number cast from an integer, gets the unknown-status
  // name.
  return EnglishPattern(MessageId::kUnknownStatus).data();
}

miralto_status miralto_to_dms(const char* lon, const char* lat, miralto_buffer dms[6],
                              miralto_buffer* message) {
  return Run(dms, 6, message, [&] {
    const std::string_view lon_text = Text(lon, "lon");
    const std::string_view lat_text = Text(lat, "lat");
    // The longitude is converted into a named variable first: the two calls as function arguments
    // could run in either order, and this way a failing longitude is always the one reported.
    miralto::DmsTexts lon_dms = miralto::DecimalToDms(lon_text);
    return Six(std::move(lon_dms), miralto::DecimalToDms(lat_text));
  });
}

miralto_status miralto_to_dd(const char* const dms[6], miralto_buffer dd[2],
                             miralto_buffer* message) {
  return Run(dd, 2, message, [&] {
    // A braced list is evaluated left to right, so the longitude's three texts are checked before
    // the latitude's.
    return Two(miralto::DmsToDecimal(miralto::PositionTexts{Dms(dms, 0), Dms(dms, 3)}));
  });
}

miralto_status miralto_encode_dms(const char* const dms[6], miralto_corrections corrections,
                                  miralto_buffer* code, miralto_buffer* message) {
  return Run(code, 1, message, [&] {
    return std::vector<std::string>{miralto::EncodePosition(
        miralto::PositionTexts{Dms(dms, 0), Dms(dms, 3)}, Core(corrections))};
  });
}

miralto_status miralto_encode(const char* lon, const char* lat, miralto_corrections corrections,
                              miralto_buffer* code, miralto_buffer* message) {
  return Run(code, 1, message, [&] {
    return std::vector<std::string>{
        miralto::EncodeDegrees(Text(lon, "lon"), Text(lat, "lat"), Core(corrections))};
  });
}

miralto_status miralto_encode_degrees(double lon, double lat, miralto_corrections corrections,
                                      miralto_buffer* code, miralto_buffer* message) {
  return Run(code, 1, message, [&] {
    return std::vector<std::string>{miralto::EncodeDegrees(lon, lat, Core(corrections))};
  });
}

miralto_status miralto_decode(const char* code, miralto_corrections corrections,
                              miralto_buffer dms[6], miralto_buffer* message) {
  return Run(dms, 6, message, [&] {
    // The six results are the longitude's degrees, minutes and seconds, then the latitude's, in
    // the order Six gives them.
    miralto::PositionTexts p = miralto::DecodePosition(Text(code, "code"), Core(corrections));
    return Six(std::move(p.lon), std::move(p.lat));
  });
}

miralto_status miralto_decode_dd(const char* code, miralto_corrections corrections,
                                 miralto_buffer dd[2], miralto_buffer* message) {
  return Run(dd, 2, message,
             [&] { return Two(miralto::DecodeDegrees(Text(code, "code"), Core(corrections))); });
}

miralto_status miralto_encode_notation(const char* first, const char* second,
                                       miralto_corrections corrections, miralto_buffer* code,
                                       miralto_buffer* message) {
  return Run(code, 1, message, [&] {
    return std::vector<std::string>{miralto::WrittenPositions().Code(
        Text(first, "first"), Text(second, "second"), Core(corrections))};
  });
}

miralto_status miralto_notation_to_dd(const char* first, const char* second, miralto_buffer dd[2],
                                      miralto_buffer* message) {
  return Run(dd, 2, message, [&] {
    return Two(miralto::WrittenPositions().Degrees(Text(first, "first"), Text(second, "second")));
  });
}

miralto_status miralto_compare(const char* code, const char* reference,
                               miralto_buffer difference[2], miralto_buffer* message) {
  return Run(difference, 2, message, [&] {
    miralto::CodeDifference d =
        miralto::CompareCodes(Text(code, "code"), Text(reference, "reference"));
    return std::vector<std::string>{std::move(d.lon), std::move(d.lat)};
  });
}

miralto_status miralto_encode_array(const double* lon, const double* lat, size_t count,
                                    miralto_corrections corrections, char* codes,
                                    miralto_status* statuses, size_t* failed_index,
                                    miralto_buffer* message) {
  CodeColumn outputs(codes);
  // `arrays_given` is true only when every array this operation reads or writes is non-null;
  // RunArray refuses null arrays only when count is above zero.
  return RunArray("encode", NumberColumns(lon, lat), lon && lat && codes, count, corrections,
                  outputs, statuses, failed_index, message);
}

miralto_status miralto_decode_dd_array(const char* const* codes, size_t count,
                                       miralto_corrections corrections, double* lon, double* lat,
                                       miralto_status* statuses, size_t* failed_index,
                                       miralto_buffer* message) {
  DegreeColumns outputs(lon, lat);
  // Decoding reads one input column, so the second column is given as null.
  return RunArray("decode_dd", TextColumns(codes, nullptr), codes && lon && lat, count, corrections,
                  outputs, statuses, failed_index, message);
}

miralto_status miralto_compare_array(const char* const* codes, const char* const* references,
                                     size_t count, int32_t* lon, int32_t* lat,
                                     miralto_status* statuses, size_t* failed_index,
                                     miralto_buffer* message) {
  DifferenceColumns outputs(lon, lat);
  // Comparing takes no corrections, so zero corrections are passed to the batch layer.
  return RunArray("compare", TextColumns(codes, references), codes && references && lon && lat,
                  count, {0, 0}, outputs, statuses, failed_index, message);
}

}  // extern "C"
