// The records of panel layouts: the layout's panel record and its strips.

#include "tormid/exchange/native/drawing_build.h"
#include "tormid/exchange/native/record_handlers.h"

namespace tormid::native {

namespace {

// Decodes panel and strip records from fixed byte offsets and hands the values to AddPanel and
// AddStrip, which check that a layout is open.
constexpr std::size_t kDouble = sizeof(double);
constexpr std::size_t kWord = 2;

}  // namespace

ParseResult OnPanel(const Record& record, DrawingParseContext& context) {
  const RecordFields& f = record.first;
  // P3 stands apart from P1 and P2: five words from 32 end at 42, and seven doubles from 50 end at
  // 106, where P4 starts.
  constexpr std::size_t kP1 = 16, kP2 = 24, kW = 32, kP3 = 42, kQ = 50, kP4 = 106, kP5 = 114,
                        kEnd = 122;
  if (!f.Has(kEnd)) return ParseResult::kOutOfPlace;
  PanelValues values;
  values.position = Shifted(context, f.Point(0));
  values.p = {f.Double(kP1), f.Double(kP2), f.Double(kP3), f.Double(kP4), f.Double(kP5)};
  for (std::size_t i = 0; i < values.w.size(); ++i) values.w[i] = f.SignedWord(kW + i * kWord);
  for (std::size_t i = 0; i < values.q.size(); ++i) values.q[i] = f.Double(kQ + i * kDouble);
  return AddPanel(context, values);
}

ParseResult OnStrip(const Record& record, DrawingParseContext& context) {
  const RecordFields& f = record.first;
  constexpr std::size_t kCount = 24, kSizes = 26;
  if (!f.Has(kSizes)) return ParseResult::kOutOfPlace;
  // Readable only after the check above; it then sets the full length needed: 3 steps take 26 + 3
  // * 8 = 50 bytes.
  const std::size_t count = f.Word(kCount);
  if (!f.Has(kSizes + count * kDouble)) return ParseResult::kOutOfPlace;
  std::vector<float> sizes;
  sizes.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Steps near 0 are raised here because AddStrip stores them as given.
    sizes.push_back(StoredPanelStep(f.Double(kSizes + i * kDouble)));
  }
  return AddStrip(context, f.Double(0), std::move(sizes));
}

}  // namespace tormid::native
