// World poses of the transforms that carry bodies and colliders, looked up
// once a step, and a child's local pose worked out from them.
#include <algorithm>

#include "platform/physics/internal/world.h"

namespace rr::physics {

ParentPose ParentPose::of(const Transform* t) {
  ParentPose p;
  if (t) {
    p.position = t->position();
    p.rotation = t->rotation();
    p.scale = t->lossyScale();
  }
  return p;
}

void ParentPose::finish() const {
  inverse = rotation.inverse().normalized();
  toLocal.setRotation(bt(inverse));
  auto inv = [](float s) { return s != 0 ? 1 / s : 0.0f; };
  invScale = {inv(scale.x), inv(scale.y), inv(scale.z)};
  finished = true;
}

Vec3 ParentPose::localPosition(Vec3 p) const {
  if (!finished) finish();
  return rr::scale(rrv(toLocal * bt(p - position)), invScale);
}

// Both unit: the product is unit to rounding, and the next step writes it
// afresh from the body, so nothing builds up.
Quat ParentPose::localRotation(Quat r) const {
  if (!finished) finish();
  return inverse * r;
}

const ParentPose& ParentPoses::lookUp(const Transform* t) {
  for (size_t i = 0; i < list_.size(); ++i)
    if (list_[i].first == t) {
      last_ = i;
      return list_[i].second;
    }
  ParentPose p;
  if (!t->parent()) {
    p = ParentPose::of(t);
  } else {
    // As Transform::position, rotation and lossyScale, from the parent's
    // (a copy: the list may grow below).
    const ParentPose up = of(t->parent());
    p.position = up.position + up.rotation * scale(up.scale, t->localPosition);
    p.rotation = (up.rotation * t->localRotation.normalized()).normalized();
    p.scale = scale(up.scale, t->localScale);
  }
  list_.emplace_back(t, p);
  last_ = list_.size() - 1;
  return list_.back().second;
}

void ParentPoses::forget(const Transform& t) {
  auto under = [&t](const Transform* k) {
    for (; k; k = k->parent())
      if (k == &t) return true;
    return false;
  };
  auto gone = [&](const auto& e) { return under(e.first); };
  list_.erase(std::remove_if(list_.begin(), list_.end(), gone), list_.end());
  last_ = kNone;
}

}  // namespace rr::physics
