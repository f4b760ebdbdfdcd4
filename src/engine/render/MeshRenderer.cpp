/*
 * Places a mesh in the world: the mesh scale applies first, along the mesh's own axes, then the
 * object's transform.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

Mat4 MeshRenderer::MeshToWorldMatrix() const {
    const Mat4 model = transform().LocalToWorldMatrix();
    if (_meshScale == Vec3(1.0f)) return model;
    return model * glm::scale(Mat4(1.0f), _meshScale);
}

Vec3 MeshRenderer::MeshToWorldPoint(Vec3 meshPoint) const { return transform().TransformPoint(_meshScale * meshPoint); }

}  // namespace engine
