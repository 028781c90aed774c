#pragma once
// Reading small PostScript-family files of our own through a reader's entry point, as the
// program does, and looking at what came into the drawing.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/entities.h"
#include "host/entity.h"
#include "host/layers.h"
#include "host/point_input.h"
#include "host/text.h"
#include "standin/session.h"
#include "tests/support/document_test.h"
#include "tests/support/inputs.h"
#include "tests/support/measure.h"
#include "tormid/exchange/module.h"
#include "tormid/exports.h"

namespace sarvello::test {

using Reader = int (*)(std::FILE*);

class PostScriptImportTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    LibMain(nullptr, 0, 0, "");
    standin::SetDefaultPlacement(true);
  }
  void TearDown() override {
    standin::SetDefaultPlacement(false);
    tormid::Bound() = host::ModuleBinding{};  // as before the module was loaded
  }

  /// A new document; a drawing read without a click stays at its own coordinates.
  static void Reset() {
    host::ResetHost();
    standin::SetDefaultPlacement(true);
  }

  /// Reads the text as a file, as one command; the messages it logged are kept.
  int Read(Reader reader, const std::string& text) {
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    int result = -1;
    RunCommand([&] {
      result = reader(file);
      return result == 1;
    });
    std::fclose(file);
    messages_ = standin::TakeMessages();
    return result;
  }

  bool Logged(host::MessageTable table, int number) const {
    for (const standin::LoggedMessage& message : messages_) {
      if (message.table == table && message.number == number) return true;
    }
    return false;
  }

  static void QueueClick(host::Point2D at) {
    host::UserInput input;
    input.kind = host::UserInput::Kind::kClick;
    input.point = at;
    host::QueueInput(input);
  }
  static void QueueKey(int key) {
    host::UserInput input;
    input.kind = host::UserInput::Kind::kKey;
    input.key = key;
    host::QueueInput(input);
  }
  static void QueueCancel() {
    host::UserInput input;
    input.kind = host::UserInput::Kind::kCancel;
    host::QueueInput(input);
  }
  static void QueueAnswer(host::UserInput::Reply reply) { host::QueueInput(AnswerWith(reply)); }

  /// The top-level objects of the colour layer with this name; none when there is no layer.
  static std::vector<host::Handle> ObjectsIn(const std::string& layer_name) {
    std::vector<host::Handle> objects;
    const host::Handle layer = host::GetColorLayerByName(layer_name);
    if (layer == host::kNoHandle) return objects;
    for (host::Handle object : host::Members(layer)) objects.push_back(object);
    return objects;
  }
  /// Every top-level object of the drawing's layers.
  static std::size_t ObjectCount() {
    std::size_t count = 0;
    for (host::Handle layer : host::Members(host::lists::kDrawingLayers)) {
      count += host::CountChain(layer);
    }
    return count;
  }
  static host::Rgb ColourOf(const std::string& layer_name) {
    const host::Handle layer = host::GetColorLayerByName(layer_name);
    const host::ColourDetail* entry = host::GetColorEntry(host::GetOwnerList(layer));
    return entry ? entry->rgb : host::Rgb{-1, -1, -1};
  }
  /// The points of a path's nodes, the start included; the end of each curve.
  static std::vector<host::Point2D> NodePoints(host::Handle path) {
    std::vector<host::Point2D> points;
    for (host::Handle node : host::Members(host::GetEntityRecord(path).child)) {
      const host::EntityRecord& record = host::GetEntityRecord(node);
      if (const host::CurveControl* curve = record.As<host::CurveControl>()) {
        points.push_back(curve->end);
      } else {
        points.push_back(record.first());
      }
    }
    return points;
  }
  static bool IsFilled(host::Handle object) {
    return host::GetEntityRecord(object).Has(host::entity_flag::kFilled);
  }
  /// The run of a text object: its anchor, angle and characters.
  static const host::EntityRecord& TextRun(host::Handle text) {
    const host::Handle head = host::GetEntityRecord(text).child;
    return host::GetEntityRecord(host::GetEntityRecord(head).next);
  }
  static std::string TextOf(host::Handle text) {
    std::string words;
    if (const host::TextDetail* detail = TextRun(text).As<host::TextDetail>()) {
      for (const host::TextCharRecord& c : detail->characters)
        words.push_back(static_cast<char>(c.code));
    }
    return words;
  }
  /// Expects the current layer to hold one object: a text of these words anchored at `anchor`,
  /// in the font of this name at this size in points.
  static void ExpectOneText(const std::string& words, host::Point2D anchor,
                            const std::string& font_name, double points) {
    const std::vector<host::Handle> texts = MembersOf(CurrentLayer());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(TextOf(texts[0]), words);
    const host::EntityRecord& run = TextRun(texts[0]);
    EXPECT_EQ(run.first(), anchor);
    const int font = host::FindFontByName(font_name);
    EXPECT_NEAR(run.As<host::TextDetail>()->height, points / host::GetFontScale(font) / 72.0,
                1e-12);
  }

  std::vector<standin::LoggedMessage> messages_;
};

/// Imported boxes agree with their files' to this, after the placement's scaling.
inline constexpr double kImportBoxTolerance = 1e-9;

}  // namespace sarvello::test
