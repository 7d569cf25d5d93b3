/*
 * Runs the batch element operation named by an SQL function row on the call's fields and turns one
 * of its outputs into a single SQL value. FindFunction finds a row by exact name, and OperationOf
 * resolves that row's operation. Call checks the argument count, stops on any missing field, reads
 * optional trailing corrections, runs the operation and picks the output by the row's shape.
 */
#include "bindings/sql/sql_functions.h"

#include <stdexcept>

#include "core/messages.h"

namespace miralto::sql {

const Function* FindFunction(std::string_view name) {
  for (const Function& f : kFunctions) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

const batch::ElementOperation& OperationOf(const Function& function) {
  const batch::ElementOperation* op = batch::FindElementOperation(function.operation);
  // A row that names an operation the batch table lacks is a fault of the tables, not of the call,
  // so it throws logic_error rather than invalid_argument.
  if (op == nullptr) throw std::logic_error("no operation " + std::string(function.operation));
  return *op;
}

Value Call(const Function& function, std::span<const batch::Field> arguments) {
  const batch::ElementOperation& op = OperationOf(function);
  if (arguments.size() < op.inputs) {
    throw std::invalid_argument(FormatEnglish({MessageId::kTooFewArguments, {}}));
  }
  Value value;
  for (const batch::Field& f : arguments) {
    // Any missing field ends the call before the operation runs, returning value as it was
    // constructed.
    if (f.kind == batch::FieldKind::kMissing) return value;
  }
  Corrections corrections;
  // Corrections are read only when both follow the inputs. With just one extra argument it is
  // ignored and the defaults stay.
  if (op.corrected && arguments.size() >= op.inputs + 2) {
    corrections = {batch::CorrectionOf(arguments[op.inputs]),
                   batch::CorrectionOf(arguments[op.inputs + 1])};
  }
  batch::Results r;
  op.run(arguments.data(), corrections, r);
  // kSecond takes output 1 and every other shape takes output 0. For text, kJoined then appends
  // outputs 1 onwards, each after a space.
  const std::size_t at = function.shape == Shape::kSecond ? 1 : 0;
  switch (op.kind) {
    case batch::ResultKind::kNumber:
      // The number the window's text shows: its 15 digits read back exactly.
      value.type = Value::Type::kNumber;
      value.number = r.numbers[at];
      return value;
    case batch::ResultKind::kInteger:
      // Differences of two four-digit groups: whole numbers well within 32 bits.
      value.type = Value::Type::kInteger;
      value.integer = static_cast<std::int64_t>(r.numbers[at]);
      return value;
    case batch::ResultKind::kText:
      break;
  }
  value.type = Value::Type::kText;
  value.text = r.texts[at];
  if (function.shape == Shape::kJoined) {
    for (std::size_t i = 1; i < op.outputs; ++i) value.text += " " + r.texts[i];
  }
  return value;
}

}  // namespace miralto::sql
