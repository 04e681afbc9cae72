// The Bullet world behind the physics components. Internal to the physics
// layer: it names Bullet types, so only platform/physics/*.cpp (and the
// physics benchmark) include it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/internal/drive_constraint.h"
#include "platform/physics/internal/line_limit.h"
#include "platform/physics/physics.h"

namespace rr::physics {

class World;

// What the broadphase filter needs of a collision object; its user pointer.
struct FilterInfo {
  int layer = 0;
  uint32_t group = 0;  // bodies linked by joints share a group and never touch
  bool dynamic = false;
};

inline btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 rrv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat rrq(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace rr::physics

namespace rr {

struct RigidBody::Impl {
  RigidBody* owner = nullptr;
  physics::World* world = nullptr;  // set while registered
  uint32_t id = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btEmptyShape> emptyShape;       // a body without colliders
  std::unique_ptr<btCompoundShape> solidShape;    // several solid colliders
  std::unique_ptr<btCompoundShape> triggerShape;  // triggers of a mixed body
  std::unique_ptr<btCollisionObject> follower;    // carries triggerShape
  std::vector<Collider::Impl*> colliders;         // attached, in registration order
  physics::FilterInfo filter;
  btVector3 com{0, 0, 0};  // centre of mass in the object's frame (scaled)
  btVector3 inertia{1, 1, 1};
  Vec3 force, torque;      // continuous pushes of this physics step
  Vec3 writtenPos;         // the world pose of the transform after the last write
  Quat writtenRot;
  bool haveWritten = false;
  Vec3 previousPos;        // the world pose before the last step, for drawing
  Quat previousRot;
  bool havePrevious = false;
  Vec3 savedLocalPos;      // the transform while a render shows it interpolated
  Quat savedLocalRot;
  bool interpolated = false;
  bool inWorld = false;
  bool shapeDirty = true;
  bool allTriggers = false;
  int depth = 0;

  // World pose of the body from its object's transform.
  btTransform poseFromObject() const;
};

struct Collider::Impl {
  Collider* owner = nullptr;
  physics::World* world = nullptr;
  uint32_t id = 0;
  RigidBody::Impl* body = nullptr;  // attached body; none: a static collider
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> staticObject;
  physics::FilterInfo filter;  // static colliders
  Vec3 lastPos;                // static colliders: the world pose last applied
  Quat lastRot;
  bool inWorld = false;
  bool shapeDirty = true;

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
  std::vector<ContactPoint> contactsForA;  // normals point from b towards a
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

  // Builds what is pending (shapes, bodies, joints) so the world is ready.
  void sync();
  btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
  const std::vector<RigidBody::Impl*>& bodies() const { return bodies_; }
  const std::vector<Collider::Impl*>& colliders() const { return colliders_; }
  const std::vector<ConfigurableJoint::Impl*>& joints() const { return joints_; }
  bool layersCollide(int a, int b) const;
  int internalStepsFor(float timeScale) const;

 private:
  static void preTick(btDynamicsWorld* w, btScalar h);
  static void postTick(btDynamicsWorld* w, btScalar h);
  void attachColliders();
  void rebuildBody(RigidBody::Impl* b);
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
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

  std::vector<RigidBody::Impl*> bodies_;
  std::vector<Collider::Impl*> colliders_;
  std::vector<ConfigurableJoint::Impl*> joints_;
  uint32_t nextId_ = 0;
  bool topologyDirty_ = true;  // attachments of colliders to bodies
  bool jointsDirty_ = true;
  bool groupsDirty_ = true;

  std::vector<std::string> layerNames_;
  std::vector<uint64_t> ignoreMask_;  // per layer: bit i set = never touches layer i

  std::unordered_set<uint64_t> touching_, touchingNow_;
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
std::unique_ptr<btCollisionShape> makeShape(ColliderShape shape, Vec3 size, float radius,
                                            float height, int direction, Vec3 scale);

}  // namespace rr::physics
