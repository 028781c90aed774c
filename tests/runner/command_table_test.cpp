/*
 * Checks the command tables from name to call: a spec builds its own parameter record, its fields
 * write into that record, and its call passes the record to an exported function. A probe command
 * plays the module, and its log shows what arrived. The last test walks both tables, so an entry
 * without help or with an unreadable default fails there.
 */
#include "runner/command_table.h"

#include <gtest/gtest.h>

#include <numbers>

#include "runner/host_steps.h"
#include "tests/runner/probe_command.h"

namespace runner {
namespace {

using test::ProbeCorner;
using test::ProbeParams;

TEST(CommandTable, NamesComeFromTheExport) {
  EXPECT_EQ(CommandName("HF_MergeObjects"), "MergeObjects");
  EXPECT_EQ(CommandName("STP_GradientStripe"), "GradientStripe");
  EXPECT_EQ(test::ProbeCommand().name, "ProbeShape");
}

TEST(CommandTable, ARecordStartsAtTheTableDefaultsInModuleUnits) {
  const CommandSpec spec = test::ProbeCommand();
  std::shared_ptr<void> record = spec.make_record(spec);
  const auto& params = *static_cast<const ProbeParams*>(record.get());
  EXPECT_EQ(params.distance, 0.25);
  EXPECT_DOUBLE_EQ(params.turn, std::numbers::pi / 2) << "degrees reach the module in radians";
  EXPECT_EQ(params.copies, 2);
  EXPECT_TRUE(params.keep);
  EXPECT_EQ(params.corner, ProbeCorner::kRound);
}

TEST(CommandTable, TheCallHandsTheRecordToTheExport) {
  const CommandSpec spec = test::ProbeCommand();
  std::shared_ptr<void> record = spec.make_record(spec);
  // The setter takes a double even for a choice, so 2.0 lands in the record as
  // ProbeCorner::kBevel.
  spec.Field("corner")->set(record.get(), 2.0);
  spec.Field("distance")->set(record.get(), 1.5);
  // The probe's log outlives a single call, so it is emptied first; an earlier call would upset
  // the count of one below.
  test::Probe() = {};
  host::FuncStatus status;
  const int result = spec.call(reinterpret_cast<void*>(&HF_ProbeShape), status, record.get());
  EXPECT_EQ(result, 1);
  EXPECT_EQ(status.status, host::StatusWord::kDone);
  ASSERT_EQ(test::Probe().calls.size(), 1u);
  EXPECT_EQ(test::Probe().calls[0].params.corner, ProbeCorner::kBevel);
  EXPECT_EQ(test::Probe().calls[0].params.distance, 1.5);
  // Nothing here sets copies, whose table default is 2, so the 3 shows that the call works on this
  // record and not on a copy.
  EXPECT_EQ(static_cast<const ProbeParams*>(record.get())->copies, 3);
}

TEST(CommandTable, EveryEntryOfBothTablesIsReadableAndHelped) {
  std::vector<CommandSpec> specs(ModuleCommands().begin(), ModuleCommands().end());
  specs.push_back(test::ProbeCommand());
  for (const CommandSpec& spec : specs) {
    EXPECT_FALSE(spec.help.empty()) << spec.name;
    for (const FieldSpec& field : spec.fields) {
      ParsedValue parsed = ParseValue(field.value, field.default_text);
      EXPECT_TRUE(parsed.value) << spec.name << " " << field.name << ": " << parsed.fault;
      EXPECT_FALSE(field.help.empty()) << spec.name << " " << field.name;
      // A field needs a setter or a status flag; with neither, its value would have nowhere to go.
      EXPECT_TRUE(field.set != nullptr || field.status_flag != 0) << spec.name << " " << field.name;
    }
  }
  for (const HostStepSpec& step : HostSteps()) {
    EXPECT_FALSE(step.help.empty()) << step.name;
    EXPECT_TRUE(step.usage.starts_with(step.name)) << step.name;
    EXPECT_NE(step.run, nullptr) << step.name;
    for (const FieldSpec& field : step.named) {
      ParsedValue parsed = ParseValue(field.value, field.default_text);
      EXPECT_TRUE(parsed.value) << step.name << " " << field.name << ": " << parsed.fault;
    }
  }
}

}  // namespace
}  // namespace runner
