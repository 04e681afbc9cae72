// The batched solver against Bullet's own sequential impulse solver on the
// same small Bullet worlds: solved to convergence, both give the same
// velocities (the two only order their rows differently), so every row kind
// the game uses (anchors, implicit and explicit drive rows, the line limit,
// contact normals with restitution, friction with anchors, split-impulse
// recovery) is set up the way Bullet sets it up. And with the game's ten
// iterations, a joint's warm start, rests and reruns hold. The layer's own
// world (Dynamics) steps these worlds bit for bit as Bullet's world does,
// and gives a body that asks for continuous collision Bullet's sweep.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/internal/batch_solver.h"
#include "platform/physics/internal/drive_constraint.h"
#include "platform/physics/internal/line_limit.h"
#include "platform/physics/internal/world.h"

namespace rr::physics {
namespace {

struct Scene {
  enum class Solver { Bullet, Batch };
  enum class World { Bullet, Ours };
  explicit Scene(Solver s, int iterations, World w = World::Bullet) {
    if (s == Solver::Bullet) solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    else solver = std::make_unique<BatchSolver>();
    if (w == World::Ours) world = std::make_unique<Dynamics>(&dispatcher, &broadphase, solver.get(), &config);
    else world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, solver.get(), &config);
    world->setGravity(btVector3(0, -9.81f, 0));
    world->getSolverInfo().m_numIterations = iterations;
  }
  ~Scene() {
    for (auto& c : constraints) world->removeConstraint(c.get());
    for (auto& b : bodies) world->removeRigidBody(b.get());
    for (auto& o : statics) world->removeCollisionObject(o.get());
  }
  btCollisionShape* keep(btCollisionShape* s) {
    shapes.emplace_back(s);
    return s;
  }
  btCollisionObject& solid(btVector3 halfExtents, btVector3 at) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(keep(new btBoxShape(halfExtents)));
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world->addCollisionObject(o.get());
    world->updateSingleAabb(o.get());  // as the layer's world places a static collider
    statics.push_back(std::move(o));
    return *statics.back();
  }
  void floor(btScalar friction, btScalar bounce, bool anchors) {
    btCollisionObject& o = solid(btVector3(10, 0.5f, 10), btVector3(0, -0.5f, 0));
    o.setFriction(friction);
    o.setRestitution(bounce);
    if (anchors) o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_HAS_FRICTION_ANCHOR);
  }
  btRigidBody& body(btCollisionShape* shape, btScalar mass, btVector3 at, btQuaternion rot, btVector3 v, btVector3 w) {
    btVector3 inertia;
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    auto b = std::make_unique<btRigidBody>(info);
    b->setWorldTransform(btTransform(rot, at));
    b->setLinearVelocity(v);
    b->setAngularVelocity(w);
    b->setActivationState(DISABLE_DEACTIVATION);
    b->setFriction(0.8f);
    world->addRigidBody(b.get());
    bodies.push_back(std::move(b));
    return *bodies.back();
  }
  DriveConstraint& joint(btRigidBody& child, btRigidBody* parent, btVector3 pivotWorld, DriveParams x, DriveParams yz,
                         btQuaternion target) {
    btQuaternion fc = btQuaternion::getIdentity();
    btQuaternion jointWorld = child.getWorldTransform().getRotation();
    btQuaternion fp = parent ? parent->getWorldTransform().getRotation().inverse() * jointWorld : jointWorld;
    auto d = std::make_unique<DriveConstraint>(child, parent, fc, fp);
    if (parent || pivotWorld.length2() > 0) {
      btVector3 pa = child.getWorldTransform().inverse() * pivotWorld;
      btVector3 pb = parent ? parent->getWorldTransform().inverse() * pivotWorld : pivotWorld;
      d->setAnchor(pa, pb);
    }
    d->setDrives(x, yz);
    d->setTarget(target);
    world->addConstraint(d.get(), true);
    DriveConstraint& ref = *d;
    constraints.push_back(std::move(d));
    return ref;
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) world->stepSimulation(0.02f, 0, 0.02f);
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  std::unique_ptr<btConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;
};

const DriveParams kStiff{800, 20, std::numeric_limits<btScalar>::infinity()};
const DriveParams kSoft{25, 0, std::numeric_limits<btScalar>::infinity()};  // explicit rows
const DriveParams kCapped{600, 5, 40};                                      // bounds that bite

// A limb chain on the floor: a torso held upright against the world, two
// arms, a leg with a foot on the floor, a ball thrown at the floor and a
// crate dropped in deep (the split-impulse recovery), two boxes that meet in
// the air, a band on the torso.
void build(Scene& s, bool anchors) {
  s.floor(0.7f, 0.3f, anchors);
  const btQuaternion tilt(btVector3(0.3f, 0.2f, 1).normalized(), 0.35f);
  btRigidBody& torso = s.body(s.keep(new btBoxShape(btVector3(0.2f, 0.3f, 0.15f))), 10, btVector3(0, 1.2f, 0), tilt,
                              btVector3(0.3f, -0.2f, 0.1f), btVector3(0.5f, -1, 0.2f));
  btRigidBody& arm = s.body(s.keep(new btCapsuleShapeX(0.06f, 0.3f)), 2.5f, btVector3(0.45f, 1.4f, 0),
                            btQuaternion::getIdentity(), btVector3(0, 1, 0), btVector3(0, 0, 3));
  btRigidBody& forearm = s.body(s.keep(new btCapsuleShapeX(0.05f, 0.25f)), 2, btVector3(0.8f, 1.4f, 0),
                                btQuaternion(btVector3(0, 0, 1), 0.4f), btVector3(0.5f, 0, 0), btVector3(1, 0, 0));
  btRigidBody& other = s.body(s.keep(new btCapsuleShapeX(0.06f, 0.3f)), 2.5f, btVector3(-0.45f, 1.4f, 0),
                              btQuaternion::getIdentity(), btVector3(0, 0, 0), btVector3(0, 0, 0));
  btRigidBody& leg = s.body(s.keep(new btCapsuleShape(0.08f, 0.45f)), 9, btVector3(0, 0.62f, 0),
                            btQuaternion(btVector3(1, 0, 0), 0.1f), btVector3(0, -0.5f, 0), btVector3(0, 0, 0));
  btRigidBody& foot = s.body(s.keep(new btBoxShape(btVector3(0.06f, 0.04f, 0.13f))), 1.2f, btVector3(0, 0.05f, 0.04f),
                             btQuaternion::getIdentity(), btVector3(0.2f, -0.4f, 0), btVector3(0, 0.5f, 0));
  s.body(s.keep(new btSphereShape(0.1f)), 5, btVector3(-1.2f, 0.3f, 0), btQuaternion::getIdentity(),
         btVector3(2, -4, 0), btVector3(0, 0, 0))
      .setRestitution(0.9f);  // it bounces
  s.body(s.keep(new btBoxShape(btVector3(0.2f, 0.2f, 0.2f))), 3, btVector3(1.5f, 0.12f, 0), btQuaternion::getIdentity(),
         btVector3(0, -1, 0), btVector3(0, 0, 0));
  // Two boxes that meet in the air (contacts between moving bodies).
  s.body(s.keep(new btBoxShape(btVector3(0.15f, 0.1f, 0.12f))), 2, btVector3(-2, 1, 0.5f),
         btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(3, 1, 0), btVector3(0, 2, 1));
  s.body(s.keep(new btBoxShape(btVector3(0.1f, 0.2f, 0.1f))), 4, btVector3(-1.55f, 1.05f, 0.45f),
         btQuaternion::getIdentity(), btVector3(-2, 0.5f, 0), btVector3(1, 0, 0));

  s.joint(torso, nullptr, btVector3(0, 1.2f, 0), kStiff, kStiff, btQuaternion::getIdentity());
  s.joint(arm, &torso, btVector3(0.25f, 1.4f, 0), kCapped, kCapped, btQuaternion(btVector3(0, 1, 0), 0.8f));
  s.joint(forearm, &arm, btVector3(0.62f, 1.4f, 0), kSoft, kSoft, btQuaternion(btVector3(0, 0, 1), 1.2f));
  s.joint(other, &torso, btVector3(-0.25f, 1.4f, 0), kStiff, kSoft, btQuaternion::getIdentity());
  s.joint(leg, &torso, btVector3(0, 0.9f, 0), kStiff, kStiff, btQuaternion(btVector3(1, 0, 0), 0.3f));
  s.joint(foot, &leg, btVector3(0, 0.1f, 0), kStiff, kStiff, btQuaternion::getIdentity());
  auto band = std::make_unique<LineLimit>(torso, btVector3(0, 0, 0), btVector3(0, 0, 1), 0.01f);
  s.world->addConstraint(band.get(), true);
  s.constraints.push_back(std::move(band));
}

// Largest difference of any body's velocities, relative to the largest speed.
btScalar velocityGap(const Scene& a, const Scene& b) {
  btScalar gap = 0, scale = 1;
  for (size_t i = 0; i < a.bodies.size(); ++i) {
    gap = std::max({gap, (a.bodies[i]->getLinearVelocity() - b.bodies[i]->getLinearVelocity()).length(),
                    (a.bodies[i]->getAngularVelocity() - b.bodies[i]->getAngularVelocity()).length()});
    scale = std::max({scale, a.bodies[i]->getLinearVelocity().length(), a.bodies[i]->getAngularVelocity().length()});
  }
  return gap / scale;
}

// Largest distance between the bodies' places.
btScalar poseGap(const Scene& a, const Scene& b) {
  btScalar gap = 0;
  for (size_t i = 0; i < a.bodies.size(); ++i)
    gap = std::max(
        gap, (a.bodies[i]->getWorldTransform().getOrigin() - b.bodies[i]->getWorldTransform().getOrigin()).length());
  return gap;
}

// Puts b's bodies where a's are, moving as they move: both worlds then find
// the same contacts, with the same history.
void follow(const Scene& a, Scene& b) {
  for (size_t i = 0; i < a.bodies.size(); ++i) {
    const btRigidBody& from = *a.bodies[i];
    btRigidBody& to = *b.bodies[i];
    to.setWorldTransform(from.getWorldTransform());
    to.setInterpolationWorldTransform(from.getInterpolationWorldTransform());
    to.setLinearVelocity(from.getLinearVelocity());
    to.setAngularVelocity(from.getAngularVelocity());
  }
}

TEST(BatchSolver, ConvergesToWhatBulletsSolverConvergesToForEveryRowKind) {
  for (bool anchors : {false, true}) {
    SCOPED_TRACE(anchors ? "friction anchors" : "plain friction");
    // Iterations enough for both to converge (the gap shrinks with them).
    Scene bullet(Scene::Solver::Bullet, 3000), batch(Scene::Solver::Batch, 3000);
    build(bullet, anchors);
    build(batch, anchors);
    // Each step starts the batched world from where Bullet's ended.
    for (int i = 0; i < 25; ++i) {
      follow(bullet, batch);
      bullet.step();
      batch.step();
      EXPECT_LT(velocityGap(bullet, batch), 1e-4f) << "step " << i;
      EXPECT_LT(poseGap(bullet, batch), 1e-5f) << "step " << i;
    }
    int contacts = 0;
    for (int i = 0; i < batch.dispatcher.getNumManifolds(); ++i)
      contacts += batch.dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
    EXPECT_GT(contacts, 4);
  }
}

TEST(BatchSolver, TenWarmStartedIterationsHoldAStandingChainAndRerunBitForBit) {
  auto run = [] {
    Scene s(Scene::Solver::Batch, 10);
    build(s, true);
    s.step(200);
    std::vector<btScalar> out;
    for (auto& b : s.bodies)
      for (int k = 0; k < 3; ++k) {
        out.push_back(b->getWorldTransform().getOrigin()[k]);
        out.push_back(b->getLinearVelocity()[k]);
      }
    // The torso stays where its world joint and the band hold it.
    EXPECT_LT((s.bodies[0]->getWorldTransform().getOrigin() - btVector3(0, 1.2f, 0)).length(), 0.05f);
    EXPECT_LT(s.bodies[0]->getLinearVelocity().length(), 0.05f);
    return out;
  };
  EXPECT_EQ(run(), run());
}

// The layer's world leaves out the work Bullet does only for continuous
// collision while no body asks for it (the next poses before the solver,
// bounds stretched over them, the predictive contacts): the limb scene, its
// bodies damped, steps bit for bit as in Bullet's world. With a body that
// asks for it (a fast ball fired at a thin wall, which it would pass through
// unswept), the layer's world does all of Bullet's work, bit for bit too.
TEST(LayerWorld, StepsBitForBitAsBulletsWorldWithOrWithoutASweptBody) {
  for (bool swept : {false, true}) {
    SCOPED_TRACE(swept ? "a swept ball" : "nothing swept");
    Scene bullet(Scene::Solver::Batch, 10), ours(Scene::Solver::Batch, 10, Scene::World::Ours);
    for (Scene* s : {&bullet, &ours}) {
      build(*s, true);
      for (auto& b : s->bodies) b->setDamping(0.05f, 0.1f);
      s->solid(btVector3(0.01f, 2, 2), btVector3(0, 1, 4));
      btRigidBody& ball = s->body(s->keep(new btSphereShape(0.05f)), 1, btVector3(-0.5f, 1, 4),
                                  btQuaternion::getIdentity(), btVector3(100, 0, 0), btVector3(0, 0, 0));
      if (swept) {
        ball.setCcdMotionThreshold(0.01f);
        ball.setCcdSweptSphereRadius(0.04f);
      }
    }
    for (int i = 0; i < 150; ++i) {
      bullet.step();
      ours.step();
      for (size_t b = 0; b < bullet.bodies.size(); ++b) {
        const btRigidBody &x = *bullet.bodies[b], &y = *ours.bodies[b];
        ASSERT_TRUE(x.getWorldTransform().getOrigin() == y.getWorldTransform().getOrigin() &&
                    x.getWorldTransform().getBasis() == y.getWorldTransform().getBasis() &&
                    x.getLinearVelocity() == y.getLinearVelocity() && x.getAngularVelocity() == y.getAngularVelocity())
            << "body " << b << ", step " << i;
      }
    }
    EXPECT_EQ(ours.bodies.back()->getWorldTransform().getOrigin().x() < 0, swept);  // 2 m a step
  }
}

}  // namespace
}  // namespace rr::physics
