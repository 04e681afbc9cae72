// The Bullet world behind the physics components. Internal to the physics
// layer: it names Bullet types, so only platform/physics/ (and the physics
// benchmark) include it. The world's parts are defined in world.cpp (making,
// registration, the step), bodies.cpp, joints.cpp, contacts.cpp and
// poses.cpp.
#pragma once

#include <btBulletDynamicsCommon.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/internal/batch_solver.h"
#include "platform/physics/internal/drive_constraint.h"
#include "platform/physics/internal/line_limit.h"
#include "platform/physics/physics.h"

namespace rr::physics {

class World;

// Exact comparison of poses, as floats compare (0 equals -0, NaN equals
// nothing): a step asks it of every body and collider, and of every joint's
// target and drives, so it takes four floats at a time where it can.
#if defined(__SSE2__)
struct Same {
  __m128 all = _mm_castsi128_ps(_mm_set1_epi32(-1));
  Same& operator()(Vec3 a, Vec3 b) {
    all = _mm_and_ps(all, _mm_cmpeq_ps(_mm_setr_ps(a.x, a.y, a.z, 0), _mm_setr_ps(b.x, b.y, b.z, 0)));
    return *this;
  }
  Same& operator()(const Quat& a, const Quat& b) {
    all = _mm_and_ps(all, _mm_cmpeq_ps(_mm_loadu_ps(&a.x), _mm_loadu_ps(&b.x)));
    return *this;
  }
  explicit operator bool() const { return _mm_movemask_ps(all) == 0xF; }
};
#else
struct Same {
  bool all = true;
  Same& operator()(Vec3 a, Vec3 b) {
    all = all && a.exactlyEquals(b);
    return *this;
  }
  Same& operator()(const Quat& a, const Quat& b) {
    all = all && a.exactlyEquals(b);
    return *this;
  }
  explicit operator bool() const { return all; }
};
#endif

// What the broadphase filter needs of a collision object; its user pointer.
struct FilterInfo {
  int layer = 0;
  uint32_t group = 0;  // bodies linked by joints share a group and never touch
  bool dynamic = false;
};

// World pose of a transform (identity for none), looked up once for all the
// bodies it carries: what a child's local pose is measured in. The inverse
// parts are worked out on first use: checking whether game code moved a
// child needs only the pose itself.
struct ParentPose {
  Vec3 position;
  Quat rotation;  // unit
  Vec3 scale{1, 1, 1};

  static ParentPose of(const Transform* t);
  // The local pose of a child at world position p and rotation r, as
  // Transform::setPosition and setRotation work it out (r unit).
  Vec3 localPosition(Vec3 p) const;
  Quat localRotation(Quat r) const;

 private:
  void finish() const;          // inverse, toLocal and invScale from rotation and scale
  mutable Quat inverse;         // unit inverse of rotation
  mutable btMatrix3x3 toLocal;  // the same as a matrix, for points
  mutable Vec3 invScale;        // 1 / scale, 0 where the scale is 0
  mutable bool finished = false;
};

// What a body's transform held after the physics last placed it: its local
// pose and its parent's world pose then. Both unchanged at the next step
// means game code did not move it (nor a parent).
struct WrittenPose {
  Vec3 localPosition;
  Quat localRotation;
  const Transform* parent = nullptr;
  Vec3 parentPosition, parentScale;
  Quat parentRotation;
  bool valid = false;

  void keep(const Transform& t, const ParentPose& pp) {
    localPosition = t.localPosition;
    localRotation = t.localRotation;
    parent = t.parent();
    parentPosition = pp.position;
    parentRotation = pp.rotation;
    parentScale = pp.scale;
    valid = true;
  }
  // The world pose this records (as Transform::position and rotation).
  Vec3 worldPosition() const {
    return parent ? parentPosition + parentRotation * scale(parentScale, localPosition) : localPosition;
  }
  Quat worldRotation() const {
    return parent ? (parentRotation * localRotation.normalized()).normalized() : localRotation.normalized();
  }
  bool holds(const Transform& t, const ParentPose& pp) const {
    return valid && t.parent() == parent &&
           bool(Same{}(t.localPosition, localPosition)(t.localRotation, localRotation)(pp.position, parentPosition)(
               pp.rotation, parentRotation)(pp.scale, parentScale));
  }
};

// World poses of the transforms one pass over the bodies and colliders
// looks up, each worked out once from its parent's (a handful: the
// fighters' top objects, the ring's pieces). A reference from of() holds
// until the next of().
class ParentPoses {
 public:
  const ParentPose& of(const Transform* t) {
    if (!t) return none_;
    if (last_ != kNone && list_[last_].first == t) return list_[last_].second;
    return lookUp(t);
  }
  void clear() {
    list_.clear();  // keeps its room: no allocation from step to step
    last_ = kNone;
  }
  // t was moved: its pose and those of everything under it go.
  void forget(const Transform& t);

 private:
  static constexpr size_t kNone = ~size_t(0);
  const ParentPose& lookUp(const Transform* t);  // found in the list, or worked out
  std::vector<std::pair<const Transform*, ParentPose>> list_;
  size_t last_ = kNone;  // siblings come together
  ParentPose none_ = ParentPose::of(nullptr);
};

inline btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 rrv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat rrq(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace rr::physics

namespace rr {

struct RigidBody::Impl {
  // What every physics step reads and writes, together.
  RigidBody* owner = nullptr;
  Transform* transform = nullptr;  // the owner's, set while registered
  std::unique_ptr<btRigidBody> body;
  physics::World* world = nullptr;  // set while registered
  bool inWorld = false;
  bool pushed = false;           // listed in the world's pushed bodies
  bool previousCurrent = false;  // previous already holds written
  bool kinematicNow = false;     // the owner's isKinematic as this step found it (game code waits for the step)
  Vec3 force, torque;            // continuous pushes of this physics step
  // The transform as the physics last left it, and as it was before the
  // last step (for drawing): two slots that swap roles when a step writes
  // the body, so the one written before is not copied.
  physics::WrittenPose poses[2];
  uint8_t now = 0;  // the slot of written()
  physics::WrittenPose& written() { return poses[now]; }
  const physics::WrittenPose& written() const { return poses[now]; }
  physics::WrittenPose& previous() { return poses[now ^ 1]; }
  const physics::WrittenPose& previous() const { return poses[now ^ 1]; }

  uint32_t id = 0;
  std::unique_ptr<btEmptyShape> emptyShape;       // a body without colliders
  std::unique_ptr<btCompoundShape> solidShape;    // several solid colliders
  std::unique_ptr<btCompoundShape> triggerShape;  // triggers of a mixed body
  std::unique_ptr<btCollisionObject> follower;    // carries triggerShape
  std::vector<Collider::Impl*> colliders;         // attached, in registration order
  physics::FilterInfo filter;
  btVector3 com{0, 0, 0};  // centre of mass in the object's frame (scaled)
  btVector3 inertia{1, 1, 1};
  Vec3 savedLocalPos;  // the transform while a render shows it interpolated
  Quat savedLocalRot;
  bool interpolated = false;
  bool shapeDirty = true;
  bool allTriggers = false;
  int depth = 0;

  // World pose of the body from its object's transform.
  btTransform poseFromObject() const;
};

struct Collider::Impl {
  Collider* owner = nullptr;
  const Transform* transform = nullptr;  // the owner's, set while registered
  physics::World* world = nullptr;
  uint32_t id = 0;
  RigidBody::Impl* body = nullptr;  // attached body; none: a static collider
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> staticObject;
  physics::FilterInfo filter;   // static colliders
  physics::WrittenPose placed;  // static colliders: the transform when last placed
  bool inWorld = false;
  bool shapeDirty = true;
  bool trigger = false;  // the component's trigger switch, as the world last saw it

  void buildShape();  // from the component's fields and its object's scale
  double volume() const;
  btVector3 localInertia(double mass) const;  // about its own centre, in its own axes
  btVector3 centerOffset() const;             // scaled centre in its object's frame
  // Pose of the shape in the frame of the body's object.
  btTransform poseIn(const RigidBody::Impl& body) const;
};

struct ConfigurableJoint::Impl {
  ConfigurableJoint* owner = nullptr;
  physics::World* world = nullptr;
  std::unique_ptr<physics::DriveConstraint> drive;  // anchor and drive
  std::unique_ptr<physics::LineLimit> line;         // the band of a linear limit, if any
  RigidBody::Impl* child = nullptr;
  RigidBody::Impl* parent = nullptr;
  // The component's target as last handed to the drive (raw, before
  // normalising): an unchanged target is not normalised again.
  Quat target;
  bool targetSet = false;
  JointDrive driveX, driveYZ;  // the component's drives as last handed over
  bool built() const { return drive != nullptr; }
};

}  // namespace rr

namespace rr::physics {

// One touching pair that began, waiting for dispatchNotices().
struct Notice {
  Collider::Impl* a = nullptr;
  Collider::Impl* b = nullptr;
  uint32_t idA = 0, idB = 0;
  bool trigger = false;
  // The first of this step's new pairs between the two sides' bodies (a
  // static collider stands for itself): only then is a body's own object
  // told, so a fist that meets two of a torso's colliders at once is one
  // touch of the torso.
  bool bodiesBegan = false;
  std::vector<ContactPoint> contactsForA;  // normals point from b towards a
};

// Bullet's world with these changes:
// - the bounds of static colliders are worked out when the world places
//   them (when added, and when game code moves them: World::followObjects),
//   not at every step; nothing else moves them. Bodies, sleeping or not,
//   and trigger followers are updated as Bullet does;
// - while no body asks for continuous collision (none of ours does), the
//   work Bullet does only for it is left out: every awake body's next pose
//   worked out before the solver (once to stretch its bounds over where it
//   is going, once more to compare its motion with a threshold of 0), and
//   the stretched bounds themselves. A pair that only the stretched bounds
//   found could not have had a contact point yet: the narrowphase makes
//   points from where the bodies are, closer than the margin the bounds
//   have anyway. The damping and the hit fractions are as Bullet's.
class Dynamics final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override;
  void createPredictiveContacts(btScalar timeStep) override;

 private:
  bool sweeps() const;  // some body asks for continuous collision
  void updateBodyAabb(btCollisionObject* o);
};

class World final : public PhysicsHooks {
 public:
  explicit World(const PhysicsSettings& settings);
  ~World() override;

  // PhysicsHooks.
  void step(float dt) override;
  void dispatchNotices() override;
  void beginInterpolation(float alpha) override;
  void endInterpolation() override;

  // Registration from the components' enabled and disabled steps.
  void addBody(RigidBody::Impl* b);
  void removeBody(RigidBody::Impl* b);
  void addCollider(Collider::Impl* c);
  void removeCollider(Collider::Impl* c);
  void addJoint(ConfigurableJoint::Impl* j);
  void removeJoint(ConfigurableJoint::Impl* j);
  void colliderChanged(Collider::Impl* c);  // shape or trigger switch
  void massChanged(RigidBody::Impl* b);
  // b holds a continuous force or torque for the next step.
  void pushed(RigidBody::Impl* b);

  // Builds what is pending (shapes, bodies, joints) so the world is ready.
  void sync();
  Dynamics& dynamics() { return *dynamics_; }
  const std::vector<RigidBody::Impl*>& bodies() const { return bodies_; }
  const std::vector<Collider::Impl*>& colliders() const { return colliders_; }
  const std::vector<ConfigurableJoint::Impl*>& joints() const { return joints_; }
  bool layersCollide(int a, int b) const;
  int internalStepsFor(float timeScale) const;
  const PhysicsSettings& settings() const { return settings_; }

 private:
  static void preTick(btDynamicsWorld* w, btScalar h);
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  void refreshListeners();
  static void postTick(btDynamicsWorld* w, btScalar h);
  void attachColliders();
  void rebuildBody(RigidBody::Impl* b);
  void handOverDrives();  // changed joint targets and drives, before a step
  void buildJoint(ConfigurableJoint::Impl* j);
  void buildLineLimit(ConfigurableJoint::Impl* j);  // a joint's band, when content asks for one
  void teardownJoint(ConfigurableJoint::Impl* j);
  void regroup();
  void insertBody(RigidBody::Impl* b);
  void extractBody(RigidBody::Impl* b);
  void wakeTouching(const btCollisionObject* gone);  // what rested on it falls

 public:
  void forgetContacts(RigidBody::Impl* b);  // after a teleport

 private:
  void insertStatic(Collider::Impl* c);
  void extractStatic(Collider::Impl* c);
  void updateLayerMatrix();
  void followObjects();
  void writeBack();
  void scanContacts();
  Collider::Impl* colliderAt(const btCollisionObject* obj, int index) const;
  void forgetPairs(uint32_t colliderId);

  PhysicsSettings settings_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<Dynamics> dynamics_;

  std::vector<RigidBody::Impl*> bodies_;
  std::vector<Collider::Impl*> colliders_;
  std::vector<ConfigurableJoint::Impl*> joints_;
  uint32_t nextId_ = 0;
  bool topologyDirty_ = true;  // attachments of colliders to bodies
  bool jointsDirty_ = true;
  bool groupsDirty_ = true;
  bool listenersDirty_ = true;               // collision objects came, went or changed
  bool pending_ = true;                      // sync() has something to build or put in
  bool staticsDirty_ = true;                 // statics_ is to be listed again
  std::vector<RigidBody::Impl*> followers_;  // bodies in the world with a trigger follower
  std::vector<RigidBody::Impl*> pushed_;     // bodies with a force or torque waiting
  std::vector<Collider::Impl*> statics_;     // static colliders in the world, as in colliders_
  uint64_t componentsSeen_ = ~0ull;          // Engine::componentGeneration() when last looked
  uint64_t layersSeen_ = ~0ull;              // Engine::layerGeneration() when last looked
  uint64_t matrixSeen_ = ~0ull;              // the same, for the layer matrix

  std::vector<std::string> layerNames_;
  std::vector<uint64_t> ignoreMask_;  // per layer: bit i set = never touches layer i
  ParentPoses parents_;

  // Touching pairs of colliders (pairKey), sorted: the last scan's and the
  // one being made.
  std::vector<uint64_t> touching_, touchingNow_;
  std::unordered_map<uint64_t, size_t> newThisScan_;
  std::vector<Notice> notices_;

 public:
  // Distance under which two solid colliders count as touching.
  static constexpr btScalar kContactOffset = btScalar(0.01);
};

World* activeWorld();
// Contact settings every world of the game uses (also the benchmark's bare one).
void configureDispatcher(btCollisionDispatcher& d);
void setActiveWorld(World* w);

// Shapes of the content as Bullet shapes, shared with the benchmark's bare world.
std::unique_ptr<btCollisionShape> makeShape(ColliderShape shape, Vec3 size, float radius, float height, int direction,
                                            Vec3 scale);
// Collision flags of a static collider's object, solid or trigger.
int staticFlags(bool trigger);

}  // namespace rr::physics
