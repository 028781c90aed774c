#pragma once
// The cut monitor: an object in this process that takes spooled cut jobs. A job line reads
// "(HOST-COLOUR) SPOOL PORT MAKER MODEL OPTION"; the monitor copies the spool file to the port
// and deletes it.

#include <span>
#include <string>

namespace standin::plotwarden {

inline constexpr const char* kProgramName = "plotwdn.exe";
/// The only names the monitor answers to.
inline constexpr const char* kApplication = "Sarvello";
inline constexpr const char* kTopic = "Plotwarden";
inline constexpr const char* kItem = "PlotData";

/// Starts the monitor; false while starting is refused.
bool Start();
bool Accepts(const std::string& application, const std::string& topic, const std::string& item);
/// Takes one job block (a zero-terminated job line); false when the job could not be delivered.
bool TakeJob(std::span<const char> block);

}  // namespace standin::plotwarden
