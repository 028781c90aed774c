#pragma once
// The panel command and the band that shows its layout while the opposite corner is dragged.

#include "host/export.h"
#include "host/params/panel_commands.h"
#include "host/records.h"

SARVELLO_EXPORT int RubPanel(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int HF_HorzPanel(host::FuncStatus* status, host::HorzPanelParams* params);
