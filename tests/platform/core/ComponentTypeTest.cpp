#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"

#include <vector>

using namespace platform;

namespace
{
class Shape : public Behaviour
{
};
class Box : public Shape
{
};
class RoundedBox : public Box
{
};
class Wheel : public Shape
{
};
// An interface that is not a component, mixed in second so it sits at an offset inside the object.
class Spins
{
public:
    virtual ~Spins() = default;
    int turns = 0;
};
class SpinningWheel : public Wheel, public Spins
{
};

class ComponentTypeTest : public EngineFixture
{
};
} // namespace

TEST_F(ComponentTypeTest, LookupsByClassFindDerivedComponentsAsDynamicCastDoes)
{
    GameObject* object = GameObject::Create("Parts");
    auto* box = object->AddComponent<Box>();
    auto* rounded = object->AddComponent<RoundedBox>();
    auto* wheel = object->AddComponent<SpinningWheel>();

    // Asked twice each: the first answer is worked out, the second comes from the table.
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        EXPECT_EQ(object->GetComponent<Shape>(), box);
        EXPECT_EQ(object->GetComponent<Box>(), box);
        EXPECT_EQ(object->GetComponent<RoundedBox>(), rounded);
        EXPECT_EQ(object->GetComponent<Wheel>(), wheel);
        EXPECT_EQ(object->GetComponent<Behaviour>(), box);
        EXPECT_EQ(object->GetComponent<Transform>(), &object->transform());
        EXPECT_EQ(object->GetComponent<Component>(), &object->transform());

        Spins* spins = object->GetComponent<Spins>();
        ASSERT_EQ(spins, dynamic_cast<Spins*>(static_cast<Component*>(wheel)));
        EXPECT_NE(static_cast<void*>(spins), static_cast<void*>(wheel)) << "the interface lies at an offset";
        spins->turns = 3;
        EXPECT_EQ(wheel->turns, 3);

        std::vector<Shape*> shapes;
        object->GetComponents(shapes);
        EXPECT_EQ(shapes, (std::vector<Shape*>{box, rounded, wheel}));
        std::vector<Box*> boxes;
        object->GetComponents(boxes);
        EXPECT_EQ(boxes, (std::vector<Box*>{box, rounded}));
        EXPECT_EQ(ComponentCast<Wheel>(static_cast<Component*>(rounded)), nullptr);
        EXPECT_EQ(ComponentCast<Box>(static_cast<Component*>(nullptr)), nullptr);
    }

    // A derived one keeps being found once the first match is on its way out.
    Destroy(box);
    EXPECT_EQ(object->GetComponent<Box>(), rounded);
    EXPECT_EQ(object->GetComponent<Shape>(), rounded);
    Frames(1);
    EXPECT_EQ(object->GetComponent<Shape>(), rounded);
}
