/*
 * Checks the random pickers, list helpers, enum listing, type naming and asset cloning against
 * results worked out independently. Most random tests run one seed twice, first to work out the
 * expected picks by hand and then through the helper under test. Tests of the global generator
 * rewind it by seeding again, while tests that pass in a SystemRandom compare it with a twin of
 * equal seed. RandomHelpersTest resets the process-wide state around each of its tests, since the
 * generator and the clock outlive a single test. Where messages matter, an engine::LogCapture is
 * created before the call that logs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "framework/data/DataAsset.h"
#include "framework/grid/CornerType.h"
#include "framework/grid/Direction8.h"
#include "framework/utils/AssetExtension.h"
#include "framework/utils/Collections.h"
#include "framework/utils/Enums.h"
#include "framework/utils/RNG.h"
#include "framework/utils/TypeName.h"

namespace rng_test {

// Values out of order and a negative one, to see the unsigned ordering.
enum class Shuffled : int { Minus = -1, Big = 100, Zero = 0, Seven = 7 };
// The unnamed parameter only selects the overload by type, and sharing a namespace with the enum
// lets argument-dependent lookup find it. The order here differs from both the declaration and the
// sorted result, so a list passed through unsorted would fail the test. A new enumerator has to be
// added by hand, along with the array size.
constexpr std::array<Shuffled, 4> EnumValueList(Shuffled) {
    return {Shuffled::Big, Shuffled::Minus, Shuffled::Seven, Shuffled::Zero};
}

struct Reward {
    std::string name;
    int coins = 0;
};

class TunedAsset : public _LMR::DataAsset {
public:
    using DataAsset::DataAsset;
    // Copies only the fields declared in this class, so a new field needs its own line here. The
    // name is not handled here, though the clone test expects it to match too.
    void CopyFrom(const TunedAsset& original) {
        speed = original.speed;
        steps = original.steps;
    }
    // A default other than zero lets the null-clone test tell a default-constructed asset from a
    // zeroed one.
    float speed = 1.0f;
    std::vector<int> steps;
};

}  // namespace rng_test

namespace {

using namespace _LMR;
using engine::Random;
using engine::SystemRandom;
using engine::Vec3;

class RandomHelpersTest : public ::testing::Test {
protected:
    // Puts the generator and the clock back to their starting state; the clock-seed test relies on
    // this to read 0 ms at first.
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }

    // The next draws of the global generator from `seed`, for replaying what a helper must pick.
    static std::vector<int> GlobalRanges(uint32_t seed, std::vector<int> counts) {
        Random::InitState(seed);
        std::vector<int> picks;
        // Each count is an exclusive upper bound, so a count of 5 gives a pick from 0 to 4. The
        // counts must equal the list sizes the helper will meet, in the same order.
        for (int c : counts) picks.push_back(Random::Range(0, c));
        // Rewinds the generator so that the helper called next sees the same sequence. Any other
        // global draw in between would shift all later picks.
        Random::InitState(seed);
        return picks;
    }
    // True when the global generator has not moved since it was seeded with `seed`.
    static bool GlobalUntouchedSince(uint32_t seed) {
        // Compares the next draw with the first draw after seeding, which match if nothing was
        // drawn in between. The check itself uses up a draw, so seed again before relying on the
        // generator afterwards.
        float next = Random::Value();
        Random::InitState(seed);
        return Random::Value() == next;
    }
};

// ---- RNG ----

TEST_F(RandomHelpersTest, BoolIsTheGlobalValueAgainstOneHalf) {
    Random::InitState(77);
    std::vector<bool> expected;
    for (int i = 0; i < 200; ++i) expected.push_back(Random::Value() >= 0.5f);
    Random::InitState(77);
    int trues = 0;
    for (int i = 0; i < 200; ++i) {
        bool b = RNG::Bool();
        EXPECT_EQ(b, expected[static_cast<size_t>(i)]) << i;
        trues += b;
    }
    // The wide band around the expected 100 of 200 shows that the sequence really mixes both
    // results.
    EXPECT_GT(trues, 60);
    EXPECT_LT(trues, 140);
}

TEST_F(RandomHelpersTest, EnumPicksFromAllValuesInOrder) {
    // The bound 10 is the number of Direction8 values, None and AllDirections included, and must
    // change if that enum grows.
    auto picks = GlobalRanges(5, std::vector<int>(50, 10));
    constexpr auto all = Enums::AllValues<Direction8>();
    for (int pick : picks) EXPECT_EQ(RNG::Enum<Direction8>(), all[static_cast<size_t>(pick)]);

    // Over many draws every corner type comes up, None included.
    std::vector<int> seen(5, 0);
    // The enum value itself is the index, so this needs the corner types to be numbered 0 to 4.
    // Draws carry on from seed 5, which keeps the outcome repeatable.
    for (int i = 0; i < 500; ++i) ++seen[static_cast<size_t>(RNG::Enum<CornerType>())];
    for (int count : seen) EXPECT_GT(count, 0);
}

TEST_F(RandomHelpersTest, GetRandomPicksAtAGlobalPosition) {
    const std::vector<std::string> list = {"a", "b", "c", "d", "e"};
    auto picks = GlobalRanges(11, std::vector<int>(30, 5));
    for (int pick : picks) EXPECT_EQ(RNG::GetRandom(list), list[static_cast<size_t>(pick)]);
}

TEST_F(RandomHelpersTest, GetRandomOfAnEmptyListIsNothingAndDrawsNothing) {
    Random::InitState(3);
    EXPECT_EQ(RNG::GetRandom(std::vector<int>{}), std::nullopt);
    EXPECT_TRUE(GlobalUntouchedSince(3));

    // The twin has drawn nothing, so equal next numbers show that the empty list used up no draw.
    SystemRandom random(9), twin(9);
    EXPECT_EQ(RNG::GetRandom(std::vector<int>{}, random), std::nullopt);
    EXPECT_EQ(random.Next(1000), twin.Next(1000));
}

TEST_F(RandomHelpersTest, GetRandomWithAGeneratorUsesItsNextInteger) {
    const std::vector<int> list = {10, 20, 30, 40, 50, 60, 70};
    SystemRandom random(1234), twin(1234);
    Random::InitState(8);
    // The twin's bound 7 is the list size; one draw on each side per round keeps the two
    // generators in step.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(RNG::GetRandom(list, random), list[static_cast<size_t>(twin.Next(7))]);
    EXPECT_TRUE(GlobalUntouchedSince(8));
}

TEST_F(RandomHelpersTest, GetAndRemoveRandomTakesThePickedElement) {
    std::vector<int> list = {1, 2, 3, 4, 5, 6};
    std::vector<int> mirror = list;
    // The counts fall by one because each call shortens the list.
    auto picks = GlobalRanges(21, {6, 5, 4, 3, 2, 1});
    for (int pick : picks) {
        int expected = mirror[static_cast<size_t>(pick)];
        // Erasing keeps the order of the rest, so a removal that swapped in the last element would
        // fail the comparison below.
        mirror.erase(mirror.begin() + pick);
        EXPECT_EQ(RNG::GetAndRemoveRandom(list), expected);
        EXPECT_EQ(list, mirror);
    }
    Random::InitState(4);
    EXPECT_EQ(RNG::GetAndRemoveRandom(list), std::nullopt);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(GlobalUntouchedSince(4));
}

TEST_F(RandomHelpersTest, RemoveRandomDropsThePickedElement) {
    std::vector<char> list = {'p', 'q', 'r', 's'};
    std::vector<char> mirror = list;
    auto picks = GlobalRanges(99, {4, 3, 2, 1});
    for (int pick : picks) {
        mirror.erase(mirror.begin() + pick);
        RNG::RemoveRandom(list);
        EXPECT_EQ(list, mirror);
    }
    // The list is empty by now, so this call must neither fail nor draw.
    Random::InitState(6);
    RNG::RemoveRandom(list);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(GlobalUntouchedSince(6));
}

TEST_F(RandomHelpersTest, AveragePositionIsTheMeanWorldPosition) {
    engine::Scene scene;
    struct Marker : engine::Component {};
    engine::GameObject* root = scene.CreateObject("root");
    root->transform().SetPosition(Vec3(100, 0, 0));
    std::vector<Marker*> markers;
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(3, 6, -9), Vec3(3, 0, 3)}) {
        engine::GameObject* o = scene.CreateObject("marker", &root->transform());
        o->transform().SetPosition(p);  // world position, under a moved parent
        markers.push_back(o->AddComponent<Marker>());
    }
    // The mean is (0+3+3)/3, (0+6+0)/3, (0-9+3)/3, which is (2, 2, -2). Averaging positions local
    // to the moved root would give -98 for x.
    EXPECT_TRUE(engine::Approximately(RNG::AveragePosition(markers), Vec3(2, 2, -2)));
    std::vector<engine::Ref<Marker>> refs(markers.begin(), markers.end());
    EXPECT_TRUE(engine::Approximately(RNG::AveragePosition(refs), Vec3(2, 2, -2)));
    EXPECT_EQ(RNG::AveragePosition(std::vector<Marker*>{}), Vec3(0.0f));

    // A handle whose component is gone counts for nothing; it does not crash the average.
    scene.Destroy(&markers[1]->gameObject());
    // The destroyed marker leaves the divisor as well as the sum: (0+3)/2 is 1.5, where dividing
    // by three would give 1.
    EXPECT_TRUE(engine::Approximately(RNG::AveragePosition(refs), Vec3(1.5f, 0, 1.5f)));
    refs.erase(refs.begin());
    // After the first erase the list holds the dead handle and then the third marker, so this
    // leaves only the dead one. With nothing to count the result is zero, not a division by zero.
    refs.erase(refs.begin() + 1);
    EXPECT_EQ(RNG::AveragePosition(refs), Vec3(0.0f));
}

// ---- Collections ----

TEST_F(RandomHelpersTest, LastElementAndIndex) {
    engine::LogCapture log;
    EXPECT_EQ(Collections::LastElement(std::vector<int>{4, 5, 6}), 6);
    EXPECT_EQ(Collections::LastIndex(std::vector<int>{4, 5, 6}), 2);
    // Follows from size minus one in signed arithmetic, so callers must check for -1 before
    // indexing.
    EXPECT_EQ(Collections::LastIndex(std::vector<int>{}), -1);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(RandomHelpersTest, LastElementOfAnEmptyListLogsAndGivesTheDefault) {
    engine::LogCapture log;
    EXPECT_EQ(Collections::LastElement(std::vector<int>{}), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Returning default value of type int because list is empty."));

    EXPECT_EQ(Collections::LastElement(std::vector<const rng_test::Reward*>{}), nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Returning default value of type Reward const* because list is empty."));

    rng_test::Reward reward = Collections::LastElement(std::vector<rng_test::Reward>{});
    EXPECT_EQ(reward.name, "");
    EXPECT_EQ(reward.coins, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Returning default value of type Reward because list is empty."));
    // Three calls gave three errors, so each logs exactly once.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
}

TEST_F(RandomHelpersTest, IsInRange) {
    const std::vector<int> list = {1, 2, 3};
    struct Case {
        int index;
        bool inRange;
    };
    // With three elements, 2 is the last valid index and 3 the first invalid one; -1 covers
    // negative indexes.
    for (const Case& c : {Case{-1, false}, Case{0, true}, Case{2, true}, Case{3, false}, Case{100, false}})
        EXPECT_EQ(Collections::IsInRange(list, c.index), c.inRange) << c.index;
    EXPECT_FALSE(Collections::IsInRange(std::vector<int>{}, 0));
}

TEST_F(RandomHelpersTest, RemovingFromTheEnd) {
    std::vector<int> list = {1, 2, 3};
    Collections::RemoveLast(list);
    EXPECT_EQ(list, (std::vector<int>{1, 2}));

    int element = -1;
    EXPECT_TRUE(Collections::GetAndRemoveLast(list, element));
    EXPECT_EQ(element, 2);
    EXPECT_EQ(list, (std::vector<int>{1}));
    EXPECT_TRUE(Collections::GetAndRemoveLast(list, element));
    EXPECT_EQ(element, 1);
    EXPECT_TRUE(list.empty());

    // Set to 42 so that the 0 below proves the failed call overwrites the element with a default.
    element = 42;
    EXPECT_FALSE(Collections::GetAndRemoveLast(list, element));
    EXPECT_EQ(element, 0);
    Collections::RemoveLast(list);
    EXPECT_TRUE(list.empty());
}

// Fisher-Yates from the end, written out by hand for comparison.
std::vector<int> ExpectedShuffle(std::vector<int> list, SystemRandom& random) {
    for (int n = static_cast<int>(list.size()); n > 1;) {
        // Drawn before the decrement, so k can equal the last open slot and an element may stay in
        // place. Ten elements take nine draws, with bounds 10 down to 2.
        int k = random.Next(0, n);
        --n;
        std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
    }
    return list;
}

TEST_F(RandomHelpersTest, ShuffleWithAGeneratorSwapsFromTheEnd) {
    std::vector<int> original = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int seed : {1, 2, 3, 12345}) {
        SystemRandom random(seed), twin(seed);
        std::vector<int> list = original;
        Collections::Shuffle(list, random);
        EXPECT_EQ(list, ExpectedShuffle(original, twin)) << seed;
        // Equal lists alone would not reveal an extra draw; the wide range makes a chance match
        // unlikely.
        EXPECT_EQ(random.Next(1 << 20), twin.Next(1 << 20)) << "drew a different number of times";
    }
}

TEST_F(RandomHelpersTest, ShuffleOfZeroOrOneElementDrawsNothing) {
    SystemRandom random(5), twin(5);
    std::vector<int> empty;
    std::vector<int> one = {7};
    Collections::Shuffle(empty, random);
    Collections::Shuffle(one, random);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_EQ(random.Next(1 << 20), twin.Next(1 << 20));
}

TEST_F(RandomHelpersTest, ShuffleWithoutAGeneratorSeedsFromTheClock) {
    const std::vector<int> original = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Before the first frame the clock reads 0 ms.
    EXPECT_EQ(Collections::ClockSeed(), 0);
    std::vector<int> list = original;
    Collections::Shuffle(list);
    SystemRandom atZero(0);
    EXPECT_EQ(list, ExpectedShuffle(original, atZero));

    // The frame time is in seconds and the seed in milliseconds, so 1.25 becomes 1250.
    engine::Time::BeginFrame(1.25f);
    EXPECT_EQ(Collections::ClockSeed(), 1250);
    list = original;
    Collections::Shuffle(list);
    SystemRandom atLater(1250);
    EXPECT_EQ(list, ExpectedShuffle(original, atLater));

    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, original);
}

TEST_F(RandomHelpersTest, ShuffleReachesEveryOrderOfThree) {
    std::vector<std::vector<int>> seen;
    SystemRandom random(2024);
    for (int i = 0; i < 300; ++i) {
        std::vector<int> list = {1, 2, 3};
        Collections::Shuffle(list, random);
        if (std::find(seen.begin(), seen.end(), list) == seen.end()) seen.push_back(list);
    }
    // Three elements have 3! = 6 orders, and each round starts again from 1, 2, 3.
    EXPECT_EQ(seen.size(), 6u);
}

// ---- Enums ----

TEST(EnumsTest, AllValuesAreSortedAsUnsignedNumbers) {
    constexpr auto values = Enums::AllValues<rng_test::Shuffled>();
    using S = rng_test::Shuffled;
    // Read as unsigned 32-bit, -1 is 4294967295 and so sorts after 100.
    EXPECT_EQ(values, (std::array<S, 4>{S::Zero, S::Seven, S::Big, S::Minus}));
    EXPECT_EQ(Enums::Count<rng_test::Shuffled>(), 4u);
}

TEST(EnumsTest, FlagValuesIncludeNoneAndAll) {
    constexpr auto values = Enums::AllValues<Direction8>();
    ASSERT_EQ(values.size(), 10u);
    EXPECT_EQ(values.front(), Direction8::None);
    EXPECT_EQ(values.back(), Direction8::AllDirections);
    // Skips None and AllDirections at the ends, so values 1 to 8 line up with directions 0 to 7.
    for (size_t i = 1; i + 1 < values.size(); ++i) EXPECT_EQ(values[i], Direction8Methods::AllDirections[i - 1]);
}

// ---- Type names and asset copies ----

TEST(TypeNameTest, NamesWithoutNamespaces) {
    EXPECT_EQ(TypeName<int>(), "int");
    EXPECT_EQ(TypeName<rng_test::Reward>(), "Reward");
    EXPECT_EQ(TypeName<std::string>(), "string");
    EXPECT_EQ(TypeName<engine::Ref<_LMR::DataAsset>>(), "Ref<DataAsset>");
    // Tests only the prefix, because the allocator argument may follow and its spelling depends on
    // the standard library.
    EXPECT_EQ(TypeName<std::vector<rng_test::Reward>>().rfind("vector<Reward", 0), 0u);
}

TEST(AssetExtensionTest, CloneOfARecordIsAnIndependentCopyWithTheSameName) {
    rng_test::Reward original{"BigChest", 250};
    auto copy = AssetExtension::Clone(&original);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), &original);
    EXPECT_EQ(copy->name, "BigChest");
    EXPECT_EQ(copy->coins, 250);
    // Changing the copy must leave the original alone, which shows that they share no storage.
    copy->coins = 1;
    EXPECT_EQ(original.coins, 250);
}

TEST(AssetExtensionTest, CloneOfADataAssetCopiesFieldsAndName) {
    rng_test::TunedAsset original("FastSettings");
    original.speed = 2.5f;
    original.steps = {1, 2, 3};
    auto copy = AssetExtension::Clone(&original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "FastSettings");
    EXPECT_EQ(copy->speed, 2.5f);
    EXPECT_EQ(copy->steps, (std::vector<int>{1, 2, 3}));
    copy->steps.push_back(4);
    EXPECT_EQ(original.steps.size(), 3u);
}

TEST(AssetExtensionTest, CloneOfNothingLogsAndGivesADefault) {
    engine::LogCapture log;
    // The type has to be spelled out, as nullptr gives nothing to deduce it from. The result is
    // still a usable object, not null.
    auto reward = AssetExtension::Clone<rng_test::Reward>(nullptr);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->coins, 0);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Given asset is null, returning a default object of type Reward."));

    auto asset = AssetExtension::Clone<rng_test::TunedAsset>(nullptr);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->speed, 1.0f);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Given asset is null, returning a default object of type TunedAsset."));
}

}  // namespace
