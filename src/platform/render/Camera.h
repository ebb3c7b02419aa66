#pragma once
#include "platform/core/Behaviour.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderCamera.h"

namespace platform
{

// A view of the world from its object's placement; cameras draw in increasing depth.
class Camera : public Behaviour
{
public:
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    uint32_t cullingMask = 0xFFFFFFFFu;
    ClearFlags clearFlags = ClearFlags::SKYBOX;
    Color backgroundColor = Color::Hex(0x3070C0);
    ViewRect rect;
    int depth = 0;

    RenderCamera ToRenderCamera() const;

    void OnEnable() override;
    void OnDisable() override;
};

// The scene's directional light: its object's forward axis is the way the light travels.
class Light : public Behaviour
{
public:
    Color color = Color(1.0f, 0.97f, 0.9f);
    float intensity = 0.75f;

    void LateUpdate() override;
    void OnEnable() override { LateUpdate(); }
};

// A particle effect at its object's placement.
class ParticleSystem : public Behaviour
{
public:
    ParticleEmitter emitter;
    std::shared_ptr<const Material> material;
    bool playOnAwake = false;
    bool loop = true;      // a one-shot effect (loop false) lasts `duration` seconds
    float duration = 1.0f;

    void Play() { emitter.Play(); }
    void Stop(bool clear = false) { emitter.Stop(clear); }
    bool isPlaying() const { return emitter.isPlaying(); }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
};

} // namespace platform
