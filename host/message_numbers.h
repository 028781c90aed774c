/*
 * Gives each message table of the host its own scoped enum, whose values are the numbers the host
 * logs. The reporting functions in host/messages.h each take one of these types, so the compiler
 * rejects a number meant for another table. Prompts and loaded strings have no enum here and
 * travel as plain int.
 */
#pragma once
// The host's message tables. Each table has its own numbers: one number means different things
// in different tables.

namespace host {

// Values count up from 0 (kStatus 0, kPrompt 7), so an entry inserted in the middle renumbers
// those after it.
enum class MessageTable : int {
  kStatus,     // ReportStatusNumber
  kMessage,    // ShowMessageNumber
  kError,      // ShowErrorNumber
  kNotice,     // ShowNoticeNumber
  kLineError,  // ShowLineError
  kQuestion,   // AskYesNo
  kString,     // LoadStringNumber
  kPrompt,     // ShowPrompt
};

enum class StatusMessage : int {
  kNoClosedShape = 1,
  kOutOfMemory = 3,
  kEmptyGeometry = 5,
  kUnusableValue = 6,
  kInternalGeometry = 7,
  kBadData = 8,
  kShapesNotProcessed = 10,
  kOffsetLargerThanSource = 12,
  kRegionsNotProcessed = 13,
  kOperationFailed = 14,
};

enum class Message : int {
  kOutOfMemory = 3,
  kNoBoundingBox = 16,
  kCompoundsTooDeep = 17,
  kVersionNotSupported = 21,
  kOutlineDistanceZero = 24,
  kNotPostScript = 29,
  kNoRasterImage = 30,
  kSelectTwoObjects = 31,
  kSizeNotPositive = 41,
  kPlotterNotPositioned = 45,
  kEnvelopeTooExtreme = 48,
  kDeviceTakesNoFiles = 50,
  kDeviceTakesNoJobs = 51,
  kLastColour = 67,
};

// Numbers overlap with the other enums: 12 is kPortNotOpened here but kOffsetLargerThanSource in
// StatusMessage.
enum class ErrorMessage : int {
  kOutOfMemory = 3,
  kPortNotOpened = 12,
  kNoPageIndexMemory = 13,
  kSendingFailed = 14,
  kTempPlotFile = 15,
  kDifferentLayers = 20,
  kDrawingUsesWhite = 22,
  kNothingToDistort = 24,
  kMonitorNotStarted = 25,
  kTooManyCurves = 27,
  kTooManyCrossings = 28,
  kOutsideEnvelope = 29,
  kNothingSelected = 36,
  kRadiusTooLarge = 37,
  kTangentsWrongSide = 38,
  kTangentsParallel = 39,
  kPathNotClosed = 40,
  kOneMarkedNodeEach = 41,
  kNoMarkedNodes = 42,
  kNoPathAtPoint = 43,
  kSecondPointNotOnPath = 44,
  kKnifeMustCrossTwice = 45,
  kCrossingsNotComputed = 46,
  kUnusableSampleCorner = 47,
  kTooManyOperands = 230,
};

// Here 3 is not the out-of-memory number that StatusMessage, Message and ErrorMessage share.
enum class Notice : int { kVinylLibraryNotOpened = 3, kColourNameInUse = 18 };

enum class LineError : int {
  kMalformedColour = 4,
  kTypeBeforeVendor = 5,
  kColourBeforeType = 6,
  kVendorAfterEmpty = 9,
  kTypeAfterEmptyType = 10,
};

enum class Question : int {
  kDivideLayoutAnew = 6009,
  kNotIllustrator = 6020,
  kNotFreeHand = 6028,
};

// Neither value is 0, so a cast to bool turns kNo into true; compare by name.
enum class Answer : int { kYes = 6, kNo = 7 };

}  // namespace host
