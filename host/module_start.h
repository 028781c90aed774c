#pragma once
// The two entry points that every module shows, declared once for both: the host calls LibMain
// when it loads a module (1 when the module took its binding) and WEP when it lets it go.

#include "host/export.h"
#include "host/windowing.h"

SARVELLO_EXPORT int LibMain(host::Instance instance, int data_segment, int heap_size,
                            const char* command_line);
SARVELLO_EXPORT int WEP(int exit_type);
