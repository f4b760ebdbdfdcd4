// Event dispatch while handlers subscribe, unsubscribe or raise again.
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ProcessState.h"

using namespace engine;

namespace {

// Raises events whose handlers change the list of subscribers while it is being walked, and checks
// from a log or a counter who was called. A removal counts at once, even for a raise already under
// way, while an addition waits for the next raise. Subscriptions end by id, by object and method,
// or through a Connection that ends its own when it goes. ResetProcessState also empties static
// events, so connections must cope with that as well as with an event that dies first.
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
    // Declared ahead of the handlers, which capture them by reference and read the ids when
    // called; other gets its value only after the first handler is made.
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
    // Every raise adds one more subscriber. The second raise calls only the one added by the
    // first, so added is 1, not 2.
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
    // The outer raise logs 0 and raises again, which logs 1 and then 11, where the second handler
    // removes itself. Back in the outer raise it is gone, so 10 never appears.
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
    // Only OnOther is left on this object, and it subtracts: 0 - 5 = -5.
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
    // The static event outlives this test while its handler refers to a local, so a handler left
    // behind would touch a dead variable.
    ResetProcessState();
    s_static.Raise();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(s_static.HasSubscribers());
}

TEST(EventConnectionTest, EndsItsSubscriptionWhenDestroyedDisconnectedOrAssignedOver) {
    Event<int> e;
    std::vector<std::string> calls;
    {
        Connection scoped = e.Connect([&](int v) { calls.push_back("scoped" + std::to_string(v)); });
        e.Raise(1);
    }
    Connection first = e.Connect([&](int v) { calls.push_back("first" + std::to_string(v)); });
    Connection moved = std::move(first);  // the subscription moves with it
    EXPECT_FALSE(first.Connected());
    EXPECT_TRUE(moved.Connected());
    e.Raise(2);
    // Assigning over a live connection ends the old subscription, so raising 3 reaches only the
    // new handler.
    moved = e.Connect([&](int v) { calls.push_back("second" + std::to_string(v)); });  // ends "first"
    e.Raise(3);
    moved.Disconnect();
    moved.Disconnect();  // a second time does nothing
    e.Raise(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"scoped1", "first2", "second3"}));
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(EventConnectionTest, DisconnectingDuringARaiseFollowsTheUnsubscribeRules) {
    Event<> e;
    std::vector<std::string> calls;
    Connection other;
    Connection self = e.Connect([&] {
        calls.push_back("self");
        // Still empty when this handler is made, but assigned by the time it runs; the second
        // handler is then skipped in the raise already under way.
        other.Disconnect();
    });
    other = e.Connect([&] { calls.push_back("other"); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"self"}));
    EXPECT_EQ(e.SubscriberCount(), 1);
}

TEST(EventConnectionTest, OutlivingTheEventOrAProcessResetIsHarmless) {
    Connection orphan;
    {
        // Held by pointer in an inner scope so that the event dies before the connection does.
        auto e = std::make_unique<Event<>>();
        orphan = e->Connect([] {});
        EXPECT_TRUE(orphan.Connected());
    }
    EXPECT_FALSE(orphan.Connected());
    orphan.Disconnect();  // the event is gone: nothing to do, nothing touched

    // After a reset the old id is gone; disconnecting it leaves a newer subscription alone.
    static Event<> s_static;
    int calls = 0;
    Connection old = s_static.Connect([&] { ++calls; });
    ResetProcessState();
    Connection fresh = s_static.Connect([&] { calls += 10; });
    old.Disconnect();
    s_static.Raise();
    // Only the fresh handler ran: the old one would have added 1, and a fresh one lost to
    // old.Disconnect would have left 0.
    EXPECT_EQ(calls, 10);
}

TEST(EventConnectionTest, AnOwnersConnectionsEndTogether) {
    Event<> a;
    Event<int> b;
    int calls = 0;
    {
        Connections owned;
        owned.Add(a.Connect([&] { ++calls; }));
        owned.Add(b.Connect([&](int) { ++calls; }));
        a.Raise();
        // Ends both subscriptions but leaves the holder usable, as the Add further down shows.
        owned.Clear();
        EXPECT_TRUE(owned.Empty());
        a.Raise();
        owned.Add(a.Connect([&] { calls += 100; }));
    }  // destroyed with its owner
    a.Raise();
    b.Raise(1);
    // Only the first raise of a counts. The second comes after Clear, and the handler that adds
    // 100 ends with the scope before a is raised again.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(a.HasSubscribers());
    EXPECT_FALSE(b.HasSubscribers());
}

}  // namespace
