/*
 * Checks ReadDWG against small binary CAD streams built in memory. CadFile appends ten-byte
 * records and returns itself, so a test chains a header with the data records that belong to it
 * and closes the stream with End. Import passes the bytes to the reader, and the test then looks
 * up layers and objects in the host to see what was built. The first two bytes tell these records
 * apart: zero for a header, one for ordinary floats, minus one for the end.
 */
#include <cstring>

#include "host/entities.h"
#include "host/layers.h"
#include "standin/session.h"
#include "tests/tormid/exchange/import_test.h"
#include "tormid/exports.h"

namespace tormid::test {
namespace {

using host::Point2D;

/// Writes ten-byte records of the binary CAD stream.
class CadFile {
 public:
  // Bytes 0 and 1 stay zero, which marks the record as a header. The count is stored low byte
  // first, so 300 would become 44 and 1.
  CadFile& Header(int type, int layer, int colour, std::uint16_t count = 0) {
    std::array<std::uint8_t, 10> record{};
    record[2] = static_cast<std::uint8_t>(type);
    record[3] = static_cast<std::uint8_t>(layer);
    record[5] = static_cast<std::uint8_t>(colour);
    record[8] = static_cast<std::uint8_t>(count & 0xFF);
    record[9] = static_cast<std::uint8_t>(count >> 8);
    return Add(record);
  }
  // The marker is stored low byte first, so -1 becomes FF FF. The floats go in with memcpy because
  // offsets 2 and 6 need not be aligned for a float.
  CadFile& Floats(float a, float b, std::int16_t marker = 1) {
    std::array<std::uint8_t, 10> record{};
    record[0] = static_cast<std::uint8_t>(marker & 0xFF);
    record[1] = static_cast<std::uint8_t>((marker >> 8) & 0xFF);
    std::memcpy(&record[2], &a, 4);
    std::memcpy(&record[6], &b, 4);
    return Add(record);
  }
  CadFile& Point(Point2D p) { return Floats(static_cast<float>(p.x), static_cast<float>(p.y)); }
  // Byte 0 holds the length and up to nine characters fill the rest, so "C" gives 1, the letter
  // and eight zeros.
  CadFile& Name(const std::string& name) {
    std::array<std::uint8_t, 10> record{};
    record[0] = static_cast<std::uint8_t>(name.size());
    for (std::size_t i = 0; i < name.size() && i < 9; ++i)
      record[1 + i] = static_cast<std::uint8_t>(name[i]);
    return Add(record);
  }
  // Zeros under marker 1, so that the record cannot pass for a header.
  CadFile& Data() { return Floats(0, 0); }
  CadFile& End() { return Floats(0, 0, -1); }
  std::string bytes() const { return bytes_; }

 private:
  CadFile& Add(const std::array<std::uint8_t, 10>& record) {
    bytes_.append(reinterpret_cast<const char*>(record.data()), record.size());
    return *this;
  }
  std::string bytes_;
};

// File units are scaled by this rounded factor, so 3 becomes 0.9999999999 and not 1. Expected
// points are written as products with it to match exactly.
constexpr double kThird = 0.3333333333;

class CadRecordReaderTest : public ImportTest {
 protected:
  int Import(const CadFile& file) { return Read(ReadDWG, file.bytes()); }
};

TEST_F(CadRecordReaderTest, LinesHeadToTailBecomeOnePolyline) {
  CadFile file;
  file.Header(2, 1, 4).Point({0, 0}).Point({3, 0});
  // This line runs towards the shared point (3, 0), so the reader has to turn it round before
  // joining it.
  file.Header(2, 1, 4).Point({3, 3}).Point({3, 0});
  file.End();
  EXPECT_EQ(Import(file), 1);
  const host::Handle layer = host::GetColorLayerByName("Layer001 Color004");
  ASSERT_NE(layer, host::kNoHandle);
  EXPECT_EQ(host::GetColorEntry(host::GetOwnerList(layer))->rgb, (host::Rgb{255, 0, 0}));
  const auto objects = ObjectsOf(layer);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(NodePoints(objects[0]),
            (std::vector<Point2D>{{0, 0}, {3 * kThird, 0}, {3 * kThird, 3 * kThird}}));
}

TEST_F(CadRecordReaderTest, ColourChangeStartsANewPathAndUnknownColoursAreBlack) {
  CadFile file;
  for (int i = 0; i < 20; ++i) file.Header(2, 0, 1).Point({i * 3.0, 0}).Point({i * 3.0 + 3, 0});
  // Starts at (60, 0), just where the twentieth line ended, so the colour is the one thing that
  // can split the path. The twenty joined lines before it have 21 nodes.
  file.Header(2, 0, 16).Point({60, 0}).Point({63, 0});
  file.End();
  EXPECT_EQ(Import(file), 1);
  const auto first = ObjectsOf(host::GetColorLayerByName("Layer000 Color001"));
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(NodePoints(first[0]).size(), 21u);
  const host::Handle black = host::GetColorLayerByName("Layer000 Color016");
  ASSERT_NE(black, host::kNoHandle);
  EXPECT_EQ(host::GetColorEntry(host::GetOwnerList(black))->rgb, (host::Rgb{0, 0, 0}));
}

TEST_F(CadRecordReaderTest, HeaderIsReadWhenTheFirstWordIsNotZero) {
  // The leading block is 95 bytes, not a multiple of ten, so reading it as records would put all
  // that follows out of step.
  std::string bytes(95, '\0');
  bytes[0] = 1;
  CadFile records;
  records.Header(10, 0, 0).Point({0, 0}).Point({3, 0}).End();
  EXPECT_EQ(Read(ReadDWG, bytes + records.bytes()), 1);
  const auto objects = AllObjects();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(host::GetEntityRecord(objects[0]).kind, host::EntityKind::kEllipse);
}

/// A component named "C" holding a circle, and what comes after its definition.
CadFile WithComponent(bool inserts_itself) {
  CadFile file;
  file.Header(30, 0, 0).Data().Name("C");
  file.Header(10, 0, 0).Point({0, 0}).Point({3, 0});
  if (inserts_itself) file.Header(32, 0, 0).Point({3, 3}).Floats(1, 1).Floats(0, 0).Name("C");
  file.Header(31, 0, 0);
  return file;
}

TEST_F(CadRecordReaderTest, ComponentInsertedTwiceGivesTwoMovedCopies) {
  CadFile file = WithComponent(false);
  file.Header(32, 0, 0).Point({30, 0}).Floats(1, 1).Floats(0, 0).Name("C");
  file.Header(32, 0, 0).Point({0, 30}).Floats(1, 1).Floats(0, 0).Name("C");
  file.End();
  EXPECT_EQ(Import(file), 1);
  const auto objects = AllObjects();
  // Two objects for two insertions: the definition itself draws nothing.
  ASSERT_EQ(objects.size(), 2u);
  ExpectNear(host::GetEntityRecord(objects[0]).first(), {30 * kThird, 0}, 1e-6);
  ExpectNear(host::GetEntityRecord(objects[1]).first(), {0, 30 * kThird}, 1e-6);
}

TEST_F(CadRecordReaderTest, ComponentThatInsertsItselfIsDrawnOnce) {
  CadFile file = WithComponent(true);
  file.Header(32, 0, 0).Point({0, 0}).Floats(1, 1).Floats(0, 0).Name("C");
  file.End();
  EXPECT_EQ(Import(file), 1);
  // The inner insertion, at (3, 3), must add nothing; following it would nest without end.
  EXPECT_EQ(AllObjects().size(), 1u);
}

TEST_F(CadRecordReaderTest, ACharacterOfAFarSizeIsPassedOverAndCounted) {
  // Two characters at the same place: one a quarter inch high, one of a height beyond reach.
  CadFile file;
  for (const float size : {0.75f, 3e12f}) {
    file.Header(22, 1, 4).Point({1, 1}).Floats(size, size).Floats(0, 0).Name("A").Data();
  }
  file.End();
  // Taking the counts also empties them, so what earlier imports left is not added to this one.
  standin::TakePassedOver();
  EXPECT_EQ(Import(file), 1);
  int far = 0;
  for (const standin::PassedOverCount& item : standin::TakePassedOver()) {
    if (item.reason == host::PassedOverReason::kFarCoordinate) far += item.count;
  }
  EXPECT_EQ(far, 1);
  EXPECT_EQ(AllObjects().size(), 1u);
}

TEST_F(CadRecordReaderTest, ShortOrDamagedFilesBuildNothingUnsound) {
  EXPECT_EQ(Read(ReadDWG, std::string(5, '\0')), 0);
  CadFile file;
  file.Header(2, 0, 0).Floats(NAN, 0).Floats(1, 1);
  file.Header(10, 0, 0).Floats(INFINITY, 0).Floats(1, 1);
  // The points are sound here, so it is layer number 200 that gets the line dropped.
  file.Header(2, 200, 0).Point({0, 0}).Point({1, 1});
  file.End();
  EXPECT_EQ(Import(file), 1);
  EXPECT_TRUE(AllObjects().empty());
}

}  // namespace
}  // namespace tormid::test
