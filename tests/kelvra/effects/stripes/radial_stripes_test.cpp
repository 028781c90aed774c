// Sector and ring stripes about a centre: the whole-or-nothing cases, the cuts and their areas,
// the values written back into the records, and the two exported helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "host/params/stripes.h"
#include "kelvra/effects/stripes/cutter_shapes.h"
#include "kelvra/effects/stripes/radial_stripes.h"
#include "kelvra/exports.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/conversion.h"
#include "tests/kelvra/effects/stripes/stripe_fixture.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"

namespace kelvra {
namespace {

using host::Handle;
using host::StatusWord;
using sarvello::test::AbsoluteArea;
using sarvello::test::DrawCircle;
using sarvello::test::DrawRectangle;

constexpr double kPi = std::numbers::pi;

/// The area that a command left in the current layer, and the one object it wrote (0 for none).
struct Left {
  Handle object = 0;
  double area = 0.0;
};

class AboutACentreTest : public StripeTest {
 protected:
  Left Written() {
    const std::vector<Handle> objects = ObjectsIn(CurrentLayer());
    EXPECT_LE(objects.size(), 1u);
    if (objects.empty()) return {};
    return {objects[0], AbsoluteArea(objects[0])};
  }
  void Clear(const Left& left) {
    if (left.object) RunCommand([&] { return host::DeleteEntity(left.object); });
  }
  int Radial() { return Run(STP_RadientStripe, radial_); }
  int Circular() { return Run(STP_CircularStripe, circular_); }
  host::RadialStripeParams radial_;
  host::CircularStripeParams circular_;
};

TEST_F(AboutACentreTest, SectorsKeepTheirShareOfTheShape) {
  struct Case {
    const char* name;
    bool circle;  // the unit circle, else the square (-1,-1)-(1,1)
    std::int16_t n;
    std::int16_t percent;
    std::int16_t invert;
    double area;
    double tolerance;
  };
  const Case cases[] = {
      {"four sectors", false, 4, 50, 0, 2.0, 0.005},
      {"four sectors inverted", false, 4, 50, 1, 2.0, 0.005},
      {"three sectors of a circle", true, 3, 50, 0, kPi / 2, 0.01},
      // Two stripes of 18 degrees from the axis, each a triangle out to the side.
      {"two thin sectors", false, 2, 10, 0, std::tan(kPi / 10), 0.005},
      {"a full stripe", false, 3, 100, 0, 4.0, 1e-9},
      {"a full stripe inverted", false, 3, 100, 1, 0.0, 0},
      {"no stripe", false, 3, 0, 0, 0.0, 0},
      {"no stripe inverted", false, 3, 0, 1, 4.0, 1e-9},
      {"one sector, a full stripe", false, 1, 100, 0, 4.0, 1e-9},
      {"one sector above half", false, 1, 60, 0, 0.0, 0},
      {"one sector up to half", false, 1, 50, 0, 4.0, 1e-9},
      {"one sector up to half inverted", false, 1, 50, 1, 0.0, 0},
      {"held to a full stripe", false, 3, 150, 0, 4.0, 1e-9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Handle source = c.circle ? DrawCircle({0, 0}, 1) : DrawRectangle({-1, -1}, {1, 1});
    Select({source});
    radial_.nStripes = c.n;
    radial_.stripePercent = c.percent;
    radial_.invertFlag = c.invert;
    ASSERT_EQ(Radial(), 1);
    EXPECT_EQ(status_.status, StatusWord::kDone);
    EXPECT_TRUE(host::GetEntityRecord(source).dead);
    EXPECT_LE(radial_.stripePercent, 100);
    const Left left = Written();
    EXPECT_NEAR(left.area, c.area, c.tolerance);
    Clear(left);
  }
}

TEST_F(AboutACentreTest, TheFirstStripeStartsAtAngleZero) {
  const Handle source = DrawRectangle({-1, -1}, {1, 1});
  Select({source});
  radial_.nStripes = 4;
  radial_.stripePercent = 50;
  ASSERT_EQ(Radial(), 1);
  Result<RegionList> read = ReadEntityRegions(Written().object, ConversionMode::kContainment);
  ASSERT_EQ(read.code(), Code::kDone);
  RegionList regions = std::move(*read);
  EXPECT_EQ(*PointInRegionList({0.8, 0.3}, regions), Containment::kInside);
  EXPECT_EQ(*PointInRegionList({0.3, 0.8}, regions), Containment::kOutside);
}

TEST_F(AboutACentreTest, NoSectorsKeepsTheSource) {
  const Handle source = DrawRectangle({-1, -1}, {1, 1});
  Select({source});
  radial_.nStripes = 0;
  EXPECT_EQ(Radial(), 0);
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  EXPECT_FALSE(host::GetEntityRecord(source).dead);
  EXPECT_EQ(MessagesShown(), std::vector<int>{6});
}

/// Three copies of one slab of a cast shadow, as two shadows of inlined lettering left them
/// stacked: the same outline, each copy with nodes a millionth of an inch off the others'.
const char* const kStackedSlabs[] = {
    "M 3.4566977196989277 1.5724038723871689 L 2.9370824774282696 1.2724038723871722 L "
    "3.1949525377095798 1.2724038723871722 L 3.3752343163406588 1.3764896058098099 L "
    "3.5453615768898863 1.3764896058098099 C 3.6726221261196241 1.3764896058098099 "
    "3.7848059887063839 1.3849289896008345 3.8819131646501663 1.401807757182884 C "
    "3.9796988917179816 1.4188204832378069 4.0558544437836161 1.4430669668278937 "
    "4.1103798208470703 1.4745472079531445 C 4.1646731750294022 1.5058934906055219 "
    "4.1722778830484772 1.5300060157227353 4.1331939449042956 1.5468847833047847 C "
    "4.0947885578841463 1.5638975093597074 4.0119555897592027 1.5724038723871689 "
    "3.8846950405294653 1.5724038723871689 L 3.4566977196989277 1.5724038723871689 Z M "
    "3.6174662042310661 1.5163422514896479 L 3.7601319778412452 1.5163422514896479 C "
    "3.8101431410473174 1.5163422514896479 3.8425032162688808 1.5127253727220655 "
    "3.8572122035059349 1.5054916151869018 C 3.8719211907429898 1.4982578576517376 "
    "3.8676745403054635 1.4879430552404853 3.8444722521933556 1.4745472079531445 C "
    "3.8212699640812473 1.4611513606658038 3.7896690793855674 1.4507695790181148 "
    "3.7496695981063146 1.4434018630100771 C 3.7099021397081837 1.4361681054749131 "
    "3.6650128289060819 1.432551226707331 3.6150016657000097 1.432551226707331 L "
    "3.4723358920898306 1.432551226707331 L 3.6174662042310661 1.5163422514896479 Z",
    "M 3.3752332556580695 1.3764889934244315 L 3.3752343163406588 1.3764896058098099 L "
    "3.5453615768898863 1.3764896058098099 C 3.5455546876582638 1.3764889928672828 "
    "3.5457478424913678 1.3764884062733258 3.5459410413269805 1.3764878460261132 C "
    "3.5941620667259033 1.3763480123930796 3.6451242957873027 1.3778494895559574 "
    "3.6978603384121556 1.3809638877436723 C 3.6978799822913273 1.380965044430617 "
    "3.6978996582284345 1.3809662066283119 3.6979193344124055 1.3809673690505266 C "
    "3.7177791324854046 1.3821128269000911 3.7380282197223109 1.3836372390299694 "
    "3.7583964680523607 1.3855386467800372 C 3.7932824882087437 1.3887953111735336 "
    "3.8285180749976426 1.3931579161550778 3.8627459687156107 1.3986166204280879 C "
    "3.916617925958084 1.40720818278416 3.9679936024290736 1.4185150278625773 "
    "4.0115811095199509 1.4324987849335973 C 4.011844460943955 1.4325832735155828 "
    "4.0121073207787692 1.4326677930180702 4.0123698955930909 1.4327524100776516 C "
    "4.053167525830788 1.4460267769188502 4.086500060578615 1.4602409144039383 "
    "4.1103798208470703 1.4745472079531445 C 4.1331082967462924 1.4872885024660409 "
    "4.1482261877476434 1.4999634847681396 4.1550438008521748 1.5119900284123773 C "
    "4.1551002198109606 1.5120804824194625 4.1551560860817345 1.5121709011723103 "
    "4.1552115306067225 1.5122612928558499 C 4.1681293471669854 1.5353255469974383 "
    "4.1389921222787009 1.5503649178532022 4.088507873740773 1.5596385706871478 C "
    "4.0737150066797554 1.5624585919019101 4.0569836056428237 1.564721443098458 "
    "4.038742576552675 1.5664029737920977 C 3.9944840159856154 1.5707837593851308 "
    "3.9422806409755986 1.5725053068552781 3.8899323037319959 1.5724183317725382 C "
    "3.888427880645402 1.572416081399848 3.8869204427770696 1.5724121724335784 "
    "3.8854100316945175 1.5724065918170544 L 3.8854018825220726 1.5724065917495942 C "
    "3.8851663403365246 1.5724057252215065 3.8849307263038853 1.5724048187686874 "
    "3.8846950405294653 1.5724038723871689 L 3.5566963408605052 1.5724038723871689 L "
    "3.4566977196989277 1.5724038723871689 L 3.4566962867822788 1.5724030450923561 L "
    "2.9370824774282696 1.2724038723871722 L 3.1949525377095798 1.2724038723871722 L "
    "3.3752332556580695 1.3764889934244315 Z M 3.5047361954718612 1.5424038723871687 L "
    "3.5626070849943332 1.5424043511497769 L 3.5694277284581322 1.5463422514896479 L "
    "3.8092430200182408 1.5463422514896479 C 3.8481634851343354 1.546837519092559 "
    "3.8825589319553542 1.5449509402572188 3.9105437508560312 1.5409061577231815 C "
    "3.9276639983456603 1.5401272466513118 3.9441311795325262 1.5390490348202146 "
    "3.9598691720755692 1.5376743948528928 C 3.9599326127910075 1.5376688676252346 "
    "3.9599960254041169 1.5376633289697836 3.9600593825527701 1.5376577677760845 C "
    "3.9600945815360955 1.5376547043254445 3.9601297415264298 1.5376516250280259 "
    "3.9601648978716719 1.5376485442498706 C 3.9602291574422388 1.5376429686509376 "
    "3.9602933986019497 1.5376373822796505 3.960357494149044 1.5376316808524413 C "
    "3.9603682650393033 1.5376308575115165 3.9603789082876455 1.5376299295898619 "
    "3.960389416774075 1.5376289232530753 C 3.9872154478237429 1.5353269851775837 "
    "4.0108136770395264 1.5310915342221583 4.0262715428342837 1.5250681537494393 C "
    "4.0414648511201596 1.5191695298314247 4.0487992268425597 1.5115483242208076 "
    "4.0436138570542886 1.5022953924626006 C 4.0436135548564458 1.5022948424260436 "
    "4.0436132430310705 1.5022942856726769 4.0436129311601574 1.5022937289135319 C "
    "4.0318560180777538 1.483373762696754 3.9951852853806504 1.4628683872440262 "
    "3.9396724117965003 1.4441722801445138 C 3.9396725263179002 1.4441719401198987 "
    "3.9396725263179002 1.4441719401198987 3.9396725263179002 1.4441719401198987 C "
    "3.9396601100786555 1.4441678810132874 3.9396476925643356 1.444163822267347 "
    "3.9396352175244012 1.4441597547550684 C 3.8823437399179057 1.4254190951328423 "
    "3.7979411314462923 1.4143721980016171 3.7285601658456837 1.4103473760313583 C "
    "3.7283475215089519 1.410334967087103 3.7281350962368633 1.4103226592839813 "
    "3.7279228697536526 1.4103105304974519 C 3.7278974394604294 1.4103089541249869 "
    "3.7278720659411415 1.4103074917126537 3.7278466944826425 1.4103060302433701 C "
    "3.711736307120606 1.4093522062742332 3.6958205793453471 1.4085757040797779 "
    "3.6801378855903724 1.4079777125179396 C 3.6382117231025743 1.4039468295696425 "
    "3.5973493258067517 1.4020639270612016 3.5601896594228717 1.4025512267073312 L "
    "3.320374367862764 1.4025512267073312 L 3.3271958405677253 1.4064896058098102 L "
    "3.1469140619366462 1.302403872387172 L 3.0890440016553362 1.302403872387172 L "
    "3.5047361954718612 1.5424038723871687 Z",
    "M 3.4566977196989277 1.5724038723871689 L 3.4566962867822788 1.5724030450923561 L "
    "2.9370824774282696 1.2724038723871722 L 3.1949525377095798 1.2724038723871722 L "
    "3.3752332556580695 1.3764889934244315 C 3.4280446167198613 1.3764886700152488 "
    "3.4863939221243045 1.3759763593817513 3.5459410419963127 1.3764880775864503 C "
    "3.5941617962598698 1.3763480044244718 3.6451241558473844 1.377849481291626 "
    "3.6978603384121556 1.3809638877436723 C 3.7177466383176814 1.3820822386526967 "
    "3.7379866874546992 1.3836136988499979 3.7583964610144407 1.3855387222025535 C "
    "3.7932824691189873 1.3887953087440719 3.8285180690457756 1.3931579150499589 "
    "3.8627459671909068 1.3986166299839426 C 3.9177392106210416 1.4070516529249166 "
    "3.9694480679788673 1.4188263180912615 4.0115810597797612 1.4324989399898302 C "
    "4.0118443226046292 1.4325832290342055 4.0121072516841174 1.4326677707517068 "
    "4.0123698955930909 1.4327524100776516 C 4.053167525830788 1.4460267769188502 "
    "4.086500060578615 1.4602409144039383 4.1103798208470703 1.4745472079531445 C "
    "4.1331082671144328 1.4872884858547977 4.1482261483282512 1.4999634517185594 "
    "4.1550438705451631 1.5119899889010051 C 4.1551368423264998 1.5121539921486578 "
    "4.1552282705954768 1.5123178748133572 4.1553181536033392 1.5124816354189021 C "
    "4.1667177226524652 1.5340105787196372 4.1388246893121607 1.5500471472300934 "
    "4.0885078999126616 1.559638707989228 C 4.0737148018593921 1.5624586196029679 "
    "4.0569834939929246 1.5647214533909963 4.038742576552675 1.5664029737920977 C "
    "4.0374858245344125 1.5665188623042356 4.0362218354133352 1.5666319639407171 "
    "4.0349508200911046 1.5667422980467196 C 3.9909999434905976 1.5705905609192998 "
    "3.9422707345097607 1.5724972624207549 3.8899323037319959 1.5724183317725382 C "
    "3.8884249481200763 1.5724160651386498 3.8869174568860241 1.5724120679948015 "
    "3.8854100316944953 1.5724065918170118 C 3.8854073278766799 1.5724066117770237 "
    "3.885404605204192 1.5724066017659764 3.8854018825221046 1.5724065917495942 C "
    "3.885166340336546 1.5724057252215065 3.8849307263038959 1.5724048187686874 "
    "3.8846950405294653 1.5724038723871689 L 3.5566963408605052 1.5724038723871689 L "
    "3.4566977196989277 1.5724038723871689 Z",
};

TEST_F(AboutACentreTest, StackedCopiesKeepNoMoreThanOneCopyCovers) {
  // Welded, the copies cover one slab. A weld that went round them several times kept eight
  // times that from these six, and every copy added more.
  constexpr double kSlabArea = 0.1746;
  std::vector<Handle> sources;
  for (int pasted = 0; pasted < 2; ++pasted) {
    for (const char* slab : kStackedSlabs) sources.push_back(sarvello::test::DrawPath(slab));
  }
  Select(sources);
  radial_.nStripes = 5;
  radial_.stripePercent = 50;
  radial_.centreX = 2.0;
  radial_.centreY = 1.0;
  if (Radial() == 1) {
    EXPECT_LT(Written().area, 1.05 * kSlabArea);
    return;
  }
  // Refused as geometry that could not be worked out: the drawing stays as it was.
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  EXPECT_EQ(MessagesShown(), std::vector<int>{7});
  for (const Handle source : sources) EXPECT_FALSE(host::GetEntityRecord(source).dead);
  EXPECT_EQ(ObjectsIn(CurrentLayer()).size(), sources.size());
}

TEST_F(AboutACentreTest, RingsCutTheBand) {
  struct Case {
    const char* name;
    std::int16_t n;
    double inner;
    double band;
    std::int16_t gap_percent;
    std::int16_t invert;
    std::int16_t outward;
    double area;
  };
  const double square = 36.0;
  const Case cases[] = {
      // One gap from radius 1.75 to 2.25.
      {"one gap", 2, 1, 2, 50, 0, 1, square - kPi * (2.25 * 2.25 - 1.75 * 1.75)},
      {"one gap inverted", 2, 1, 2, 50, 1, 1, kPi * (2.25 * 2.25 - 1.75 * 1.75)},
      {"one gap from the outer edge", 2, 1, 2, 50, 0, 0,
       square - kPi * (2.25 * 2.25 - 1.75 * 1.75)},
      {"all gap", 3, 1, 2, 100, 0, 1, square - kPi * (9 - 1)},
      {"all gap inverted", 3, 1, 2, 100, 1, 1, kPi * (9 - 1)},
      {"all gap from the centre", 3, 0, 2, 100, 0, 1, square - kPi * 4},
      {"no gap", 3, 1, 2, 0, 0, 1, square},
      {"no gap inverted", 3, 1, 2, 0, 1, 1, square - kPi * (9 - 1)},
      {"band past the inner radius", 3, 3, 2, 50, 0, 1, square},
      {"band past the inner radius inverted", 3, 3, 2, 50, 1, 1, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Handle source = DrawRectangle({-3, -3}, {3, 3});
    Select({source});
    circular_.nStripes = c.n;
    circular_.innerRadius = c.inner;
    circular_.bandWidth = c.band;
    circular_.ratioPercent = 100;
    circular_.gapPercent = c.gap_percent;
    circular_.invertFlag = c.invert;
    circular_.outwardFlag = c.outward;
    ASSERT_EQ(Circular(), 1);
    EXPECT_TRUE(host::GetEntityRecord(source).dead);
    const Left left = Written();
    EXPECT_NEAR(left.area, c.area, 0.01);
    Clear(left);
  }
}

TEST_F(AboutACentreTest, ABandPastTheFarthestCornerIsLowered) {
  const Handle source = DrawRectangle({-1, -1}, {3, 2});
  Select({source});
  circular_.nStripes = 3;
  circular_.innerRadius = 0.5;
  circular_.bandWidth = 10;
  circular_.ratioPercent = 250;
  circular_.gapPercent = 40;
  circular_.invertFlag = 1;
  ASSERT_EQ(Circular(), 1);
  EXPECT_NEAR(circular_.bandWidth, std::hypot(3.0, 2.0), 1e-12);
  EXPECT_EQ(circular_.ratioPercent, 100);
  EXPECT_EQ(circular_.gapPercent, 40);
}

TEST(RingRegion, DisksAndRingsCarryTheirAreas) {
  RegionList rings;
  ASSERT_EQ(RingRegion({1, 2}, 0.5, 2.0, true, rings, Progress{}), Code::kDone);
  ASSERT_EQ(RingRegion({1, 2}, 0.0, 1.0, true, rings, Progress{}), Code::kDone);
  ASSERT_EQ(RingRegion({1, 2}, 2.0, 2.0, true, rings, Progress{}), Code::kDone);  // no room
  ASSERT_EQ(RingRegion({1, 2}, 3.0, 2.0, true, rings, Progress{}),
            Code::kDone);  // hole past the disk
  ASSERT_EQ(rings.size(), 2u);
  const RegionRecord& ring = *rings.front();
  EXPECT_NEAR(ring.area, -kPi * 4, 1e-12);
  ASSERT_EQ(ring.children.size(), 1u);
  EXPECT_NEAR(ring.children.front()->area, kPi * 0.25, 1e-12);
  EXPECT_NEAR(ring.box.min.x, -1.0, 1e-9);
  EXPECT_NEAR(ring.box.max.y, 4.0, 1e-9);
  EXPECT_TRUE(rings.back()->children.empty());
}

TEST(CircularHelpers, FarthestCornerAndGapSize) {
  double farthest = 0.0;
  CcStripeGetMaxR(0, 0, -1, -1, 3, 2, &farthest);
  EXPECT_NEAR(farthest, std::hypot(3.0, 2.0), 1e-12);
  EXPECT_DOUBLE_EQ(CcStripeGetGapSize(2, 7, 4, 0.5), 0.25);
}

}  // namespace
}  // namespace kelvra
