#include "tests/support/document_test.h"

#include <cstdio>
#include <string>

#include "host/entities.h"
#include "host/selection.h"
#include "standin/session.h"

namespace sarvello::test {

void DocumentTest::SetUp() {
  host::ResetHost();
  // Drains the log, so that MessagesShown gives only numbers logged after this point.
  standin::TakeMessages();
}

void DocumentTest::ExpectCommandLeftNothingOpen() {
  EXPECT_EQ(host::DocumentChangeDepth(), 0) << "a change bracket was left open";
  for (host::Handle list = host::lists::kFirstScratch; list <= host::lists::kLastScratch; ++list) {
    EXPECT_EQ(host::CountChain(list), 0u) << "scratch list " << list << " was left filled";
  }
  EXPECT_EQ(standin::CurrentBusyState(), host::BusyState::kEnd) << "the busy state was left on";
}

host::Handle DocumentTest::CurrentLayer() { return host::GetHostState().current_list; }

std::vector<int> DocumentTest::MessagesShown() {
  std::vector<int> numbers;
  for (const standin::LoggedMessage& message : standin::TakeMessages()) {
    numbers.push_back(message.number);
  }
  return numbers;
}

void DocumentTest::Select(const std::vector<host::Handle>& objects) {
  host::ClearSelection();
  for (host::Handle object : objects) host::AddToSelection(object);
}

std::vector<host::Box2D> DocumentTest::RedrawnBoxes(const std::function<void()>& body) {
  std::vector<host::Box2D> boxes;
  standin::SetTraceSink([&](const std::string& line) {
    host::Box2D box;
    // Trace lines that do not yield all four numbers are passed over.
    if (std::sscanf(line.c_str(), "RedrawWorldBox(%lf, %lf, %lf, %lf", &box.min.x, &box.min.y,
                    &box.max.x, &box.max.y) == 4) {
      boxes.push_back(box);
    }
  });
  body();
  // The sink refers to the local boxes, so it must come off before they go out of scope.
  standin::SetTraceSink(nullptr);
  return boxes;
}

}  // namespace sarvello::test
