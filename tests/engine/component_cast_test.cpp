// The remembered component cast gives dynamic_cast's answer: for bases, exact classes, interfaces
// held at an offset, unrelated classes and const objects, on the first ask and on later ones, and
// when more classes are asked about than the table has slots.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ComponentCast.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

struct Clickable {
    virtual ~Clickable() = default;
    int clicks = 0;
};
struct Sized {
    virtual ~Sized() = default;
    float size = 1.0f;
};

class Widget : public Component {};
class Label final : public Widget {};
// The interfaces come after the component part, so their casts move the pointer.
class Button final : public Widget, public Sized, public Clickable {};
class Timer final : public Component, public Clickable {};
class Plain : public Component {};

// Many classes of one family, to fill the table past its slots.
template <int N>
class Numbered final : public Widget, public Clickable {};

template <typename T>
void ExpectLikeDynamicCast(Component* object) {
    for (int ask = 0; ask < 3; ++ask) {  // the first ask fills the table, the others read it
        EXPECT_EQ(ComponentCast<T>(object), dynamic_cast<T*>(object)) << typeid(*object).name() << " ask " << ask;
        const Component* constObject = object;
        EXPECT_EQ(ComponentCast<const T>(constObject), dynamic_cast<const T*>(constObject));
    }
}

template <int... N>
std::vector<std::unique_ptr<Component>> MakeNumbered(std::integer_sequence<int, N...>) {
    std::vector<std::unique_ptr<Component>> made;
    (made.push_back(std::make_unique<Numbered<N>>()), ...);
    return made;
}

}  // namespace

TEST(ComponentCastTest, AnswersAsDynamicCastForEveryKindOfClass) {
    std::vector<std::unique_ptr<Component>> objects;
    objects.push_back(std::make_unique<Label>());
    objects.push_back(std::make_unique<Button>());
    objects.push_back(std::make_unique<Timer>());
    objects.push_back(std::make_unique<Plain>());
    objects.push_back(std::make_unique<Widget>());
    for (auto& object : objects) {
        ExpectLikeDynamicCast<Component>(object.get());
        ExpectLikeDynamicCast<Widget>(object.get());
        ExpectLikeDynamicCast<Label>(object.get());
        ExpectLikeDynamicCast<Button>(object.get());
        ExpectLikeDynamicCast<Timer>(object.get());
        ExpectLikeDynamicCast<Plain>(object.get());
        ExpectLikeDynamicCast<Clickable>(object.get());
        ExpectLikeDynamicCast<Sized>(object.get());
    }
    // The offset is the object's own: two buttons give two different interface parts.
    Button second;
    EXPECT_EQ(ComponentCast<Clickable>(static_cast<Component*>(&second)), static_cast<Clickable*>(&second));
    EXPECT_NE(static_cast<void*>(ComponentCast<Clickable>(static_cast<Component*>(&second))),
              static_cast<void*>(static_cast<Component*>(&second)));
}

TEST(ComponentCastTest, StaysRightWhenMoreClassesAreAskedAboutThanItHasSlots) {
    std::vector<std::unique_ptr<Component>> objects = MakeNumbered(std::make_integer_sequence<int, 200>{});
    objects.push_back(std::make_unique<Plain>());
    objects.push_back(std::make_unique<Label>());
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < objects.size(); ++i) {
            // 202 classes asked six ways are more pairs than the table holds; forwards and
            // backwards, so later pairs find their stretch of the table full.
            Component* object = objects[round % 2 ? objects.size() - 1 - i : i].get();
            ASSERT_EQ(ComponentCast<Clickable>(object), dynamic_cast<Clickable*>(object)) << i;
            ASSERT_EQ(ComponentCast<Widget>(object), dynamic_cast<Widget*>(object)) << i;
            ASSERT_EQ(ComponentCast<Numbered<7>>(object), dynamic_cast<Numbered<7>*>(object)) << i;
            ASSERT_EQ(ComponentCast<Label>(object), dynamic_cast<Label*>(object)) << i;
            ASSERT_EQ(ComponentCast<Plain>(object), dynamic_cast<Plain*>(object)) << i;
            ASSERT_EQ(ComponentCast<const Sized>(object), dynamic_cast<const Sized*>(object)) << i;
        }
    }
}

TEST(ComponentCastTest, ObjectsFindTheirComponentsByClassAndByInterface) {
    ResetProcessState();
    Scene scene;
    GameObject& object = *scene.CreateObject("Panel");
    object.AddComponent<Plain>();
    Label* label = object.AddComponent<Label>();
    Button* button = object.AddComponent<Button>();
    Timer* timer = object.AddComponent<Timer>();
    EXPECT_EQ(object.GetComponent<Widget>(), label);
    EXPECT_EQ(object.GetComponent<Button>(), button);
    EXPECT_EQ(object.GetComponent<Clickable>(), static_cast<Clickable*>(button));
    EXPECT_EQ(object.GetComponent<Sized>(), static_cast<Sized*>(button));
    std::vector<Clickable*> clickables;
    object.GetComponents(clickables);
    EXPECT_EQ(clickables, (std::vector<Clickable*>{button, timer}));
    ResetProcessState();
}
