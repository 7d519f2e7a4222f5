#pragma once
// Room on a piece of core data (a model, a terrain, a font) for what a renderer made of it on
// the GPU. What the renderer puts there goes with the data: once nothing refers to the data,
// its GPU copy is freed too. A copy of the data starts with an empty slot (the copy may be
// changed before it is drawn); a moved piece of data keeps its slot.
#include <memory>

namespace tvcore {

class GpuResource {
public:
  virtual ~GpuResource() = default;
};

class GpuSlot {
public:
  GpuSlot() = default;
  GpuSlot(const GpuSlot&) {}
  GpuSlot& operator=(const GpuSlot&) {
    held_.reset();
    return *this;
  }
  GpuSlot(GpuSlot&&) noexcept = default;
  GpuSlot& operator=(GpuSlot&&) noexcept = default;

  GpuResource* Get() const { return held_.get(); }
  // Replaces what the slot holds. The slot belongs to the renderers even on data the core
  // shares as const.
  void Set(std::unique_ptr<GpuResource> resource) const { held_ = std::move(resource); }

private:
  mutable std::unique_ptr<GpuResource> held_;
};

}  // namespace tvcore
