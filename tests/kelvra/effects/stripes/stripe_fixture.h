#pragma once
// The stripe commands on the document: a fresh document, the selection set by the test, and
// what each command left behind.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "host/entities.h"
#include "host/layers.h"
#include "host/selection.h"
#include "host/state.h"
#include "standin/session.h"
#include "tests/support/kelvra_command_test.h"

namespace kelvra {

using StripeTest = sarvello::test::KelvraCommandTest;

}  // namespace kelvra
