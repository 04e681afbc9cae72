// The constraint solver of every world of the game (and of the benchmark's
// bare one): projected Gauss-Seidel on impulses, as Bullet's sequential
// impulse solver, with the rows of independent constraints solved side by
// side in the lanes of lanes.h.
//
// Why: a Gauss-Seidel row waits on the row before it when both move the same
// body, and in a ragdoll nearly every row does (a joint's six rows share its
// two bodies): one row after another, the solver was bound by latency at
// about 13 ns a row. Constraints that share no moving body are independent,
// so each iteration here goes through batches of up to four of them, one a
// lane: the joints are put in batches once (greedily, first batch without
// either body; again only when the joints or the bodies in the group change),
// the contacts every step, and each batch keeps its lanes' body velocities in
// registers through all its rows. What each row computes is what Bullet's
// rows compute; the order differs (batch by batch), so a step's result
// differs in the last bits, not in kind.
//
// Per internal step, as Bullet's solver with the world's solver info:
//  - bodies: velocities with the step's forces and the implicit gyroscopic
//    impulse; static and kinematic bodies do not move in the solve;
//  - joints: DriveConstraint rows straight from the constraint (rows()),
//    other constraints through getInfo1/getInfo2 (LineLimit; a constraint's
//    parent-side linear part must be the child's negated, or its parent
//    static, as every constraint of the game's); the drive rows start from
//    their last impulse (warm starting, as the DriveConstraint header says)
//    and fixed-impulse rows are applied once before the iterations;
//  - contacts: one normal row and one friction row a contact point (friction
//    along the sliding direction, friction anchors on static solids),
//    restitution, warm-started normal impulses, and split-impulse
//    penetration recovery for deep contacts. Rolling and spinning friction,
//    anisotropic friction and a second friction direction are not solved
//    (nothing in the game sets them); manifolds are taken in an order of
//    their own (by the bodies' broadphase ids and the shapes' indices), so a
//    step does not depend on the order Bullet found its pairs in;
//  - iterations: joints, then contact normals, then friction (its bounds
//    from the normal impulse of the same point), each batch by batch; they
//    stop early when an iteration changes no impulse.
//
// Internal to the physics layer (it names Bullet types).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "platform/physics/internal/drive_constraint.h"

namespace rr::physics {

class BatchSolver final : public btConstraintSolver {
 public:
  BatchSolver();
  ~BatchSolver() override;

  void prepareSolve(int numBodies, int numManifolds) override;
  btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                      btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                      btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override;
  void reset() override {}
  btConstraintSolverType getSolverType() const override { return BT_SEQUENTIAL_IMPULSE_SOLVER; }

  // What the last group held (the benchmark reports it).
  struct Shape {
    int rows = 0;     // rows solved in the iterations
    int batches = 0;  // batches of joints and of contacts
    int lanes = 0;    // lane-rows the batches hold (rows / lanes: how full they are)
  };
  const Shape& lastShape() const { return shape_; }

  struct Data;  // the step's bodies, batches and rows (batch_solver.cpp)

 private:
  std::unique_ptr<Data> data_;
  uint64_t step_ = 0;  // internal steps solved
  Shape shape_;
};

}  // namespace rr::physics
