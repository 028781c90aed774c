#pragma once
// What `sarvello commands` and `sarvello --help` print, from the same tables that the job check
// reads.

#include <functional>
#include <string>

#include "runner/job_check.h"

namespace runner {

/// Every host step and every module command for which `available` is true, with their values,
/// units, defaults and help, and the input words.
std::string CommandsText(const Catalogue& catalogue,
                         const std::function<bool(const CommandSpec&)>& available);

std::string HelpText();

}  // namespace runner
