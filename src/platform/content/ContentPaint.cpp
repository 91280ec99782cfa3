// The content checks of paint: what a surface or a brush needs to take or give paint at all.
#include "platform/content/ContentParts.h"
#include "platform/paint/Paint.h"
#include "platform/render/Render.h"

#include <cstdio>

namespace engine::content {

// Reports paint surfaces and brushes whose values cannot work, once components are built and
// filled. For each made component it tests a PaintSurface against the mesh of the MeshRenderer
// beside it, then goes through the fields of the component's type record for brushes. It reads
// sizes, meshes and radii from the live objects, so fields must be assigned first. Problems only
// go to the report; nothing is changed.
void FileBuild::CheckPaint() const {
    for (const Made& made : made_) {
        if (const auto* surface = dynamic_cast<const PaintSurface*>(made.component)) {
            const MeshRenderer* renderer = surface->GetGameObject().GetComponent<MeshRenderer>();
            // With no MeshRenderer on the object, Problem is handed a null mesh, so its answer
            // covers that case too.
            const std::string problem = PaintSurface::Problem(renderer ? renderer->mesh.Get() : nullptr, surface->size);
            if (!problem.empty()) report_(made.pointer, "PaintSurface takes no paint: " + problem);
        }
        CheckBrushes(made.type->record, made.type->self(made.component), made.pointer);
    }
}

void FileBuild::CheckBrushes(const ValueType& record, void* self, const std::string& pointer) const {
    for (const FieldInfo& field : record.fields) {
        const ValueType& type = *field.type;
        void* address = field.address(self);
        const auto check = [&](void* brush, const std::string& at) {
            const float radius = static_cast<const PaintBrush*>(brush)->radius;
            // Written as a test for what passes, so that NaN, which fails every comparison, is
            // reported along with 0 and negatives.
            if (radius > 0) return;
            char shown[32];
            std::snprintf(shown, sizeof shown, "%g", double(radius));
            report_(at, std::string("a PaintBrush needs a radius above 0, found ") + shown);
        };
        if (type.kind == ValueKind::Record && type.name == "PaintBrush") {
            // The pointer ends at the radius itself, not at the brush.
            check(address, At(At(pointer, field.name), "radius"));
        } else if (type.kind == ValueKind::List && type.element->kind == ValueKind::Record && type.element->name == "PaintBrush") {
            for (std::size_t i = 0; i < type.size(address); ++i) {
                check(type.at(address, i), At(At(At(pointer, field.name), i), "radius"));
            }
        }
    }
}

}  // namespace engine::content
