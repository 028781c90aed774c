#pragma once
// Everything that makes, walks, measures, boxes and converts a path record.

#include "kelvra/kernel/path/element_tables.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_append.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_form.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/path/path_measure.h"
