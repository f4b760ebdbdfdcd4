// Event dispatch while handlers subscribe, unsubscribe or raise again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ProcessState.h"

using namespace engine;

namespace {

TEST(EventTest, CallsInSubscriptionOrderAndNothingWithoutSubscribers) {
    Event<int> e;
    std::vector<std::string> calls;
    e.Raise(1);
    e.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    e.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2"}));
}

TEST(EventTest, UnsubscribingDuringRaiseSkipsRemovedHandlersAndKeepsTheRest) {
    Event<> e;
    std::vector<std::string> calls;
    SubscriptionId self = 0, other = 0;
    self = e.Subscribe([&] {
        calls.push_back("self");
        e.Unsubscribe(self);
        e.Unsubscribe(other);
    });
    other = e.Subscribe([&] { calls.push_back("other"); });
    e.Subscribe([&] { calls.push_back("third"); });
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "third", "third"}));
    EXPECT_EQ(e.SubscriberCount(), 1);
}

TEST(EventTest, SubscribingDuringRaiseTakesEffectNextRaise) {
    Event<> e;
    int added = 0;
    e.Subscribe([&] { e.Subscribe([&] { ++added; }); });
    e.Raise();
    EXPECT_EQ(added, 0);
    e.Raise();
    EXPECT_EQ(added, 1);
}

TEST(EventTest, NestedRaiseSeesTheSameRules) {
    Event<int> e;
    std::vector<int> seen;
    SubscriptionId second = 0;
    e.Subscribe([&](int depth) {
        seen.push_back(depth);
        if (depth == 0) e.Raise(1);
    });
    second = e.Subscribe([&](int depth) {
        seen.push_back(10 + depth);
        e.Unsubscribe(second);  // removed inside the nested raise
    });
    e.Raise(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 11}));
}

struct Listener {
    int hits = 0;
    void OnHit(int v) { hits += v; }
    void OnOther(int v) { hits -= v; }
};

TEST(EventTest, MemberHandlersAreRemovedByIdentity) {
    Event<int> e;
    Listener a, b;
    e.Subscribe(&a, &Listener::OnHit);
    e.Subscribe(&a, &Listener::OnOther);
    e.Subscribe(&b, &Listener::OnHit);
    e.Unsubscribe(&a, &Listener::OnHit);
    e.Raise(5);
    EXPECT_EQ(a.hits, -5);
    EXPECT_EQ(b.hits, 5);
    e.UnsubscribeAll(&a);
    e.Raise(1);
    EXPECT_EQ(a.hits, -5);
}

TEST(EventTest, ProcessResetDropsSubscribersOfStaticEvents) {
    static Event<> s_static;
    int calls = 0;
    s_static.Subscribe([&] { ++calls; });
    ResetProcessState();
    s_static.Raise();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(s_static.HasSubscribers());
}

}  // namespace
