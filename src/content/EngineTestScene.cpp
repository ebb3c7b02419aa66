/*
 * Builds a row of eight turning objects that keep loading, swapping and releasing a child, so
 * updates, routines, asynchronous loads and releases all run at once. Registration stores a marble
 * factory with the asset loader and a builder with the scene manager; each turntable then runs its
 * own endless swap routine.
 */
#include "content/EngineTestScene.h"

#include "platform/assets/AssetLoader.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/routines/Routine.h"
#include "platform/scenes/SceneManager.h"

namespace game
{

namespace
{
using namespace platform;

// Turns its object and, every half second, swaps a freshly loaded marble in for the old one.
class Turntable : public Behaviour
{
public:
    float degreesPerSecond = 90.0f;

    void Start() override { StartCoroutine(SwapMarbles()); }
    void Update() override { transform().Rotate(Vector3(0.0f, degreesPerSecond * Time::deltaTime, 0.0f)); }

private:
    Routine SwapMarbles()
    {
        for (;;)
        {
            // The new marble is parented to the turntable, so it turns along without any code of
            // its own.
            AssetHandle load = AssetLoader::Get().InstantiateAsync("engine-test/marble", transform().position(),
                                                                   IdentityRotation(), &transform());
            co_await load;
            // The old marble goes only after the new one has arrived, so the table is not left
            // empty during a load. On the first round there is none to release.
            if (GameObject* old = m_Marble.Get())
                AssetLoader::Get().ReleaseInstance(old);
            m_Marble = load.Result();
            // The pause starts after the load, so one round lasts the load time plus half a
            // second.
            co_await WaitForSeconds(0.5f);
        }
    }

    Ref<GameObject> m_Marble;
};
} // namespace

void RegisterEngineTestScene()
{
    AssetLoader::Get().Register("engine-test/marble", {"engine-test"}, [] {
        GameObject* marble = GameObject::Create("Marble");
        marble->transform().SetLocalScale(Vector3(0.5f));
        return marble;
    });
    SceneManager::Get().Register("engine-test", [] {
        for (int i = 0; i < 8; ++i)
        {
            GameObject* table = GameObject::Create("Turntable " + std::to_string(i));
            table->transform().SetLocalPosition(Vector3(static_cast<float>(i) * 2.0f, 0.0f, 0.0f));
            // Each table has its own speed, from 30 degrees a second for the first to 240 for the
            // eighth.
            table->AddComponent<Turntable>()->degreesPerSecond = 30.0f * static_cast<float>(i + 1);
        }
    });
}

} // namespace game
