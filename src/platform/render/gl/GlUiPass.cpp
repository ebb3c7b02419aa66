/*
 * Draws the whole UI list over the frame in a single indexed call, refilling one vertex and one
 * index buffer each time and leaving blending off afterwards.
 */
#include "platform/render/gl/GlRenderer.h"

#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlUploads.h"

namespace platform
{
using namespace gl;

void GlRenderer::DrawUi(const UiDrawList& list)
{
    if (!m_Ready || list.indices().empty())
        return;
    glViewport(0, 0, m_Width, m_Height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Expects premultiplied alpha: the shader's colour is added as it stands, and only what lies
    // behind is scaled by one minus alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_UiShader.Use();
    m_UiShader.Set("uScreen", glm::vec2(float(m_Width), float(m_Height)));
    m_UiShader.Set("uFont", 0);
    m_UiShader.Set("uIcons", 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_FontTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_IconTexture);
    glBindVertexArray(m_UiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_UiVbo);
    Refill(GL_ARRAY_BUFFER, m_UiBytes, list.vertices().data(), list.vertices().size() * sizeof(UiVertex));
    // The element buffer binding belongs to the vertex array, so m_UiVao must already be bound for
    // this to reach the right buffer.
    Refill(GL_ELEMENT_ARRAY_BUFFER, m_UiIndexBytes, list.indices().data(), list.indices().size() * sizeof(uint32_t));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(list.indices().size()), GL_UNSIGNED_INT, nullptr);
    ++m_Stats.drawCalls;
    m_Stats.triangles += static_cast<int>(list.indices().size() / 3);
    m_Stats.vertices += static_cast<int>(list.vertices().size());
    glBindVertexArray(0);
    // Texture binds act on the active unit, so unit 0 is made active again for code that binds
    // without choosing one.
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
}

} // namespace platform
