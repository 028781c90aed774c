/*
 * Turns a result code into at most one status message and shows it. The switch settles the codes
 * that need their own answer, and the sign settles the rest.
 */
#include "kelvra/kernel/report_status.h"

#include "host/messages.h"

namespace kelvra {

using host::StatusMessage;

std::optional<StatusMessage> StatusMessageFor(Code code) {
  switch (code) {
    case Code::kCancelled:
      return std::nullopt;
    case Code::kBadData:
      return StatusMessage::kBadData;
    case Code::kDegenerate:
    case Code::kEmpty:
      return StatusMessage::kEmptyGeometry;
    case Code::kBadArgument:
      return StatusMessage::kUnusableValue;
    case Code::kOutOfMemory:
      return StatusMessage::kOutOfMemory;
    case Code::kNoClosedShape:
      return StatusMessage::kNoClosedShape;
    case Code::kGeometryError:
      return StatusMessage::kInternalGeometry;
    case Code::kRegionsUnprocessed:
      return StatusMessage::kRegionsNotProcessed;
    case Code::kShapesUnprocessed:
      return StatusMessage::kShapesNotProcessed;
    case Code::kOffsetTooLarge:
      return StatusMessage::kOffsetLargerThanSource;
    default:
      break;
  }
  // Tested after the switch, so a positive code stays silent only if no case above claims it; 0 is
  // not positive and gets the general message.
  if (static_cast<int>(code) > 0) return std::nullopt;
  return StatusMessage::kOperationFailed;  // -1, 0, -7, -12 to -16 and every code below -18
}

void ReportStatus(Code code) {
  // The condition tests whether a message is present, not its number, so one numbered 0 would
  // still be shown.
  if (const auto message = StatusMessageFor(code)) host::ReportStatusNumber(*message);
}

}  // namespace kelvra
