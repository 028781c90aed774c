#pragma once
// The point mappers and their helpers as the host and the editors call them: points as two
// doubles, results through out-pointers, a 16-bit code (10 done, negative failure). An output is
// written only on success unless a routine says otherwise. A record argument points to the
// record of its kind (envelope_records.h); a null record is refused with -4. Boxes are the
// envelope box, minimum corner first.

#include "kelvra/exports.h"
