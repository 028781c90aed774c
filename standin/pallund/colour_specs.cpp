// Whether the colour specs may be edited: the stand-in has no reason to refuse.

#include "host/layers.h"

namespace host {

bool ColorSpecsAvailable() { return true; }

}  // namespace host
