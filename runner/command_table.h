#pragma once
// The module commands that a job can call. One entry makes one command: its export, its
// parameter record (a plain struct of host/params/, kept by the program for the whole job, so
// values last until set again) and each field's job name, kind, default, range and help. The
// job check, the call and `sarvello commands` all read this table and nothing else.
//
// An entry reads:
//
//   Command<MergeObjectsParams>("HF_MergeObjects", "weld, cut out or intersect the selection",
//       {Choose<&MergeObjectsParams::kind>("kind", "weld", {{"weld", 0}, {"cutout", 1}},
//                                          "the operation"),
//        Flag<&MergeObjectsParams::nesting>("nesting", "on", "keep holes inside their shapes")}),
//
// and the export is `int HF_MergeObjects(host::FuncStatus* status, MergeObjectsParams* params)`.

#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/records.h"
#include "runner/values.h"

namespace runner {

/// One named value: a field of a parameter record, or a named value of a host step (which
/// has no record, so `set` is null).
struct FieldSpec {
  std::string_view name;  // lower case with hyphens
  ValueSpec value;
  std::string_view default_text;  // as a job would write it
  std::string_view help;
  void (*set)(void* record, const Value& value) = nullptr;
  /// A flag that sets these bits of the command's status flags for one call, in place of a
  /// record field (the command's variant, as the host's menu or a modifier key would choose).
  int status_flag = 0;
};

struct CommandSpec {
  std::string_view name;         // the export without HF_ or STP_
  std::string_view export_name;  // HF_MergeObjects
  std::string_view help;
  std::vector<FieldSpec> fields;
  /// A record with every field at its default.
  std::shared_ptr<void> (*make_record)(const CommandSpec& spec) = nullptr;
  /// Calls the export found for this command with the record.
  int (*call)(void* export_address, host::FuncStatus& status, void* record) = nullptr;
  /// The step is done whenever it closed a change of the document, whatever its status: a
  /// command whose batch mode ends with the status of nothing done after its work.
  bool done_when_changed = false;
  /// The command works on the raster images: a silent failure without one says so.
  bool works_on_images = false;
  /// The step is done when the command returns 1 with the status still at the point given: a
  /// command whose success keeps the status that its box pick left.
  bool done_at_point = false;

  const FieldSpec* Field(std::string_view field_name) const;
};

/// Every module command of this build.
std::span<const CommandSpec> ModuleCommands();

/// The job name of an export: without HF_ or STP_.
std::string_view CommandName(std::string_view export_name);

/// Sets every field of a record to its default.
void ApplyDefaults(const CommandSpec& spec, void* record);

namespace detail {

template <class Pointer>
struct MemberOf;
template <class Record, class Type>
struct MemberOf<Type Record::*> {
  using RecordType = Record;
  using FieldType = Type;
};

template <auto Member>
void SetMember(void* record, const Value& value) {
  using Traits = MemberOf<decltype(Member)>;
  using Field = typename Traits::FieldType;
  Field& field = static_cast<typename Traits::RecordType*>(record)->*Member;
  if constexpr (std::is_same_v<Field, std::string>) {
    field = std::get<std::string>(value);
  } else if constexpr (std::is_same_v<Field, Size>) {
    field = std::get<Size>(value);
  } else {
    const double number = std::get<double>(value);
    if constexpr (std::is_same_v<Field, bool>) {
      field = number != 0.0;
    } else if constexpr (std::is_enum_v<Field>) {
      field = static_cast<Field>(static_cast<std::underlying_type_t<Field>>(std::llround(number)));
    } else if constexpr (std::is_integral_v<Field>) {
      field = static_cast<Field>(std::llround(number));
    } else {
      field = static_cast<Field>(number);
    }
  }
}

template <auto Member>
FieldSpec MakeField(std::string_view name, ValueSpec value, std::string_view default_text,
                    std::string_view help) {
  return {name, std::move(value), default_text, help, &SetMember<Member>};
}

template <class Record>
std::shared_ptr<void> MakeRecord(const CommandSpec& spec) {
  auto record = std::make_shared<Record>();
  ApplyDefaults(spec, record.get());
  return record;
}

template <class Record>
int CallExport(void* export_address, host::FuncStatus& status, void* record) {
  using Export = int (*)(host::FuncStatus*, Record*);
  return reinterpret_cast<Export>(export_address)(&status, static_cast<Record*>(record));
}

}  // namespace detail

/// The record of a command that takes none: its export is `int HF_Something(host::FuncStatus*)`.
struct NoParams {};

namespace detail {
inline int CallStatusOnlyExport(void* export_address, host::FuncStatus& status, void*) {
  using Export = int (*)(host::FuncStatus*);
  return reinterpret_cast<Export>(export_address)(&status);
}
}  // namespace detail

/// A command whose export the program calls in its own way, with the record that the job sets.
template <class Record>
CommandSpec CustomCommand(std::string_view export_name, std::string_view help,
                          std::vector<FieldSpec> fields,
                          int (*call)(void* export_address, host::FuncStatus& status,
                                      void* record)) {
  return {CommandName(export_name),    export_name, help, std::move(fields),
          &detail::MakeRecord<Record>, call};
}

template <class Record>
CommandSpec Command(std::string_view export_name, std::string_view help,
                    std::vector<FieldSpec> fields) {
  return {
      CommandName(export_name),   export_name, help, std::move(fields), &detail::MakeRecord<Record>,
      &detail::CallExport<Record>};
}

inline CommandSpec CommandWithoutRecord(std::string_view export_name, std::string_view help) {
  return {CommandName(export_name),     export_name, help, {}, &detail::MakeRecord<NoParams>,
          &detail::CallStatusOnlyExport};
}

/// Marks a command whose step counts as done whenever it closed a document change.
inline CommandSpec DoneWhenChanged(CommandSpec command) {
  command.done_when_changed = true;
  return command;
}

/// Marks a command that works on the raster images.
inline CommandSpec WorksOnImages(CommandSpec command) {
  command.works_on_images = true;
  return command;
}

/// Marks a command whose step counts as done when it returns 1 with the status of a point.
inline CommandSpec DoneAtPoint(CommandSpec command) {
  command.done_at_point = true;
  return command;
}

template <auto Member>
FieldSpec Length(std::string_view name, std::string_view default_text, Range range,
                 std::string_view help) {
  return detail::MakeField<Member>(name, {ValueKind::kLength, range, {}}, default_text, help);
}
template <auto Member>
FieldSpec Angle(std::string_view name, std::string_view default_text, Range range,
                std::string_view help) {
  return detail::MakeField<Member>(name, {ValueKind::kAngle, range, {}}, default_text, help);
}
template <auto Member>
FieldSpec Number(std::string_view name, std::string_view default_text, Range range,
                 std::string_view help) {
  return detail::MakeField<Member>(name, {ValueKind::kNumber, range, {}}, default_text, help);
}
template <auto Member>
FieldSpec Integer(std::string_view name, std::string_view default_text, Range range,
                  std::string_view help) {
  return detail::MakeField<Member>(name, {ValueKind::kInteger, range, {}}, default_text, help);
}
template <auto Member>
FieldSpec Flag(std::string_view name, std::string_view default_text, std::string_view help) {
  return detail::MakeField<Member>(name, {ValueKind::kFlag, {}, {}}, default_text, help);
}
template <auto Member>
FieldSpec Text(std::string_view name, std::string_view default_text, std::string_view help) {
  return detail::MakeField<Member>(name, {ValueKind::kWord, {}, {}}, default_text, help);
}
/// A flag of the call's status rather than of the record.
inline FieldSpec StatusFlag(std::string_view name, int flag, std::string_view help) {
  return {name, {ValueKind::kFlag, {}, {}}, "off", help, nullptr, flag};
}
template <auto Member>
FieldSpec Choose(std::string_view name, std::string_view default_text, std::vector<Choice> choices,
                 std::string_view help) {
  return detail::MakeField<Member>(name, {ValueKind::kChoice, {}, std::move(choices)}, default_text,
                                   help);
}

}  // namespace runner
