#include "platform/physics/internal/batch_solver.h"

#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/physics/internal/lanes.h"

namespace rr::physics {

namespace {

using lanes::F;
using lanes::Mask;
constexpr int W = lanes::kWidth;
// Lanes of a batch: two of the machine's widths, so that each row of a full
// batch is two independent chains of work (a row waits on the row before it
// in its own lanes, and the processor runs the other half meanwhile).
constexpr int kLanes = 2 * W;
// Slot 0 is the fixed body (every static body, never moved); slot 1 the
// sink, where the lanes of bodies that do not move put their results (no
// lane reads it).
constexpr int kSink = 1;
// Rows one constraint may give (DriveConstraint gives at most 6).
constexpr int kLaneRows = 8;

const btMatrix3x3 kNoInertia(0, 0, 0, 0, 0, 0, 0, 0, 0);  // the fixed body's inverse inertia

// A body's velocity change in the solve: linear, angular (x, y, z, 0).
struct alignas(16) Motion {
  float v[4] = {0, 0, 0, 0};
  float w[4] = {0, 0, 0, 0};
};

struct Body {
  btRigidBody* rb = nullptr;  // none: the fixed slot
  btVector3 linVel{0, 0, 0}, angVel{0, 0, 0};
  // The step's forces and torques as velocity changes (gyroscopic included).
  btVector3 force{0, 0, 0}, torque{0, 0, 0};
  btVector3 vAll{0, 0, 0}, wAll{0, 0, 0};  // velocities with the step's forces and torques
  btQuaternion rotation{0, 0, 0, 1};       // the body's orientation, worked out once a step for its joints
  int uid = -1;                            // its broadphase id (-1: none, the fixed body)
  btScalar invMass = 0;
  bool moves = false;  // dynamic: the solve changes its velocity
  bool rotationKnown = false;
  const btMatrix3x3* invInertia = &kNoInertia;

  void sum() {
    vAll = linVel + force;
    wAll = angVel + torque;
  }
};

// One row of every lane of a batch, lane by lane.
struct alignas(16) Block {
  float n[3][kLanes];   // linear part of body A (B's is its negative)
  float ja[3][kLanes];  // angular part of A
  float jb[3][kLanes];  // angular part of B
  float ma[3][kLanes];  // A's inverse inertia times ja
  float mb[3][kLanes];  // B's inverse inertia times jb
  float rhs[kLanes], cfm[kLanes], jac[kLanes], lo[kLanes], hi[kLanes], imp[kLanes];
  // Some lane's bounds are finite (an unbounded row needs no clamp; a
  // cleared lane's bounds of 0 need none either: its impulse stays 0).
  bool bounded;
};

// What a contact row has besides: penetration recovery (split impulse) and
// the point's friction coefficient.
struct alignas(16) ContactExtra {
  float pen[kLanes];   // right-hand side of the recovery
  float push[kLanes];  // its impulse
  float mu[kLanes];
};

struct Batch {
  alignas(16) float invMassA[kLanes] = {};
  alignas(16) float invMassB[kLanes] = {};
  int a[kLanes] = {}, b[kLanes] = {};  // body slots (0 for a lane not in use)
  uint32_t first = 0;                  // first block
  uint32_t depth = 0;                  // blocks: rows a lane
  // Where each lane's result goes: its body's slot, or the sink (a slot no
  // lane reads) for a body that does not move (static, kinematic, none).
  int storeA[kLanes] = {}, storeB[kLanes] = {};
  int halves = 1;  // of kLanes in use
};

// Constraints that share no moving body, a lane each (indices into the
// group's constraints or manifolds).
struct Plan {
  int lanes = 0;
  int item[kLanes] = {};
};

// An item (constraint or manifold) to place in a batch, on body slots sa, sb.
struct Item {
  int item, sa, sb;
  int64_t order;  // within its group (see plan())
  int group = 0;
};

struct JointOwner {
  DriveConstraint* drive = nullptr;
  btTypedConstraint* constraint = nullptr;
  int row = 0;  // the constraint's own row number
};

// The four lanes' velocities of one side of a batch.
struct Side {
  F vx, vy, vz, wx, wy, wz;
};

Side gather(const Motion* m, const int* slot) {
  F a = lanes::load(m[slot[0]].v), b = lanes::load(m[slot[1]].v), c = lanes::load(m[slot[2]].v),
    d = lanes::load(m[slot[3]].v);
  lanes::transpose(a, b, c, d);
  F e = lanes::load(m[slot[0]].w), f = lanes::load(m[slot[1]].w), g = lanes::load(m[slot[2]].w),
    h = lanes::load(m[slot[3]].w);
  lanes::transpose(e, f, g, h);
  return {a, b, c, e, f, g};
}

void scatter(Motion* m, const int* store, const Side& s) {
  F a = s.vx, b = s.vy, c = s.vz, d = lanes::splat(0);
  lanes::transpose(a, b, c, d);
  F e = s.wx, f = s.wy, g = s.wz, h = lanes::splat(0);
  lanes::transpose(e, f, g, h);
  lanes::store(m[store[0]].v, a);
  lanes::store(m[store[1]].v, b);
  lanes::store(m[store[2]].v, c);
  lanes::store(m[store[3]].v, d);
  lanes::store(m[store[0]].w, e);
  lanes::store(m[store[1]].w, f);
  lanes::store(m[store[2]].w, g);
  lanes::store(m[store[3]].w, h);
}

// One side's bodies of a half batch for setting up its rows: velocities with
// the step's forces, and inverse inertias, lane by lane.
struct SideBodies {
  F v[3], w[3];
  F inv[3][3];
};

// Four lanes' x, y, z of a vector each lane has (its fourth float unused;
// Bullet's vectors are not always 16-byte aligned).
template <class Get>
void gather3(F (&out)[3], Get&& get) {
  F a = lanes::loadAny(get(0)), b = lanes::loadAny(get(1)), c = lanes::loadAny(get(2)), d = lanes::loadAny(get(3));
  lanes::transpose(a, b, c, d);
  out[0] = a;
  out[1] = b;
  out[2] = c;
}

inline F dot3(const F (&a)[3], const F (&b)[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The lanes' velocity changes of a batch's bodies (N halves in use),
// gathered at its start and put back at its end.
template <int N>
struct Sides {
  Side a[N], b[N];
  F ima[N], imb[N];
  Sides(const Batch& bt, const Motion* motion) {
    for (int h = 0; h < N; ++h) {
      a[h] = gather(motion, bt.a + W * h);
      b[h] = gather(motion, bt.b + W * h);
      ima[h] = lanes::load(bt.invMassA + W * h);
      imb[h] = lanes::load(bt.invMassB + W * h);
    }
  }
  void put(const Batch& bt, Motion* motion) const {
    for (int h = 0; h < N; ++h) {
      scatter(motion, bt.storeA + W * h, a[h]);
      scatter(motion, bt.storeB + W * h, b[h]);
    }
  }
};

// An impulse along one half's rows of block k (lane offset o), applied to
// its bodies: A along the row, B against it.
inline void applyImpulse(Side& a, Side& b, F ima, F imb, F nx, F ny, F nz, const Block& k, int o, F impulse) {
  using lanes::load;
  const F la = impulse * ima, lb = impulse * imb;
  a.vx = a.vx + nx * la;
  a.vy = a.vy + ny * la;
  a.vz = a.vz + nz * la;
  b.vx = b.vx - nx * lb;
  b.vy = b.vy - ny * lb;
  b.vz = b.vz - nz * lb;
  a.wx = a.wx + load(k.ma[0] + o) * impulse;
  a.wy = a.wy + load(k.ma[1] + o) * impulse;
  a.wz = a.wz + load(k.ma[2] + o) * impulse;
  b.wx = b.wx + load(k.mb[0] + o) * impulse;
  b.wy = b.wy + load(k.mb[1] + o) * impulse;
  b.wz = b.wz + load(k.mb[2] + o) * impulse;
}

enum class Pass {
  Rows,      // joints and contact normals: bounds as set up
  Friction,  // bounds from the normal impulse of the same point
  Push,      // penetration recovery on the push velocities
};

// Solves every row of a batch once, lane by lane at the same time; the
// lanes' velocities stay in registers from row to row. N: halves of the
// batch in use. Returns the lanes where an impulse changed.
template <Pass P, int N>
Mask solveLanes(const Batch& bt, Block* rows, const Block* normals, ContactExtra* extra, Motion* motion) {
  using namespace lanes;
  Sides<N> sides(bt, motion);
  Mask changed = none();
  for (uint32_t r = 0; r < bt.depth; ++r) {
    Block& k = rows[bt.first + r];
    for (int h = 0; h < N; ++h) {
      const int o = W * h;
      const F nx = load(k.n[0] + o), ny = load(k.n[1] + o), nz = load(k.n[2] + o);
      Side& a = sides.a[h];
      Side& b = sides.b[h];
      F dot = nx * (a.vx - b.vx) + ny * (a.vy - b.vy) + nz * (a.vz - b.vz);
      dot = dot + (load(k.ja[0] + o) * a.wx + load(k.ja[1] + o) * a.wy + load(k.ja[2] + o) * a.wz);
      dot = dot + (load(k.jb[0] + o) * b.wx + load(k.jb[1] + o) * b.wy + load(k.jb[2] + o) * b.wz);

      float* impulse = (P == Pass::Push ? extra[bt.first + r].push : k.imp) + o;
      const F imp = load(impulse);
      const F rhs = P == Pass::Push ? load(extra[bt.first + r].pen + o) : load(k.rhs + o);
      F delta = rhs - imp * load(k.cfm + o) - dot * load(k.jac + o);
      const F sum = imp + delta;
      F lo = load(k.lo + o);
      F hi = load(k.hi + o);
      Mask on{};
      if constexpr (P == Pass::Friction) {
        // Bullet's rule: friction acts only where the point pushes, up to the
        // coefficient times that push.
        const F total = load(normals[bt.first + r].imp + o);
        on = greater(total, splat(0));
        const F limit = load(extra[bt.first + r].mu + o) * total;
        lo = select(on, splat(0) - limit, lo);
        hi = select(on, limit, hi);
        store(k.lo + o, lo);
        store(k.hi + o, hi);
      } else if constexpr (P == Pass::Push) {
        on = notZero(rhs);  // only deep points recover this way
      }
      F next = sum;
      if (P != Pass::Rows || k.bounded) {  // (unbounded rows: the clamp is off the chain)
        const Mask below = less(sum, lo);
        delta = select(below, lo - imp, delta);
        next = select(below, lo, sum);
        if constexpr (P != Pass::Push) {
          const Mask under = less(sum, hi);
          delta = select(under, delta, hi - imp);
          next = select(under, next, hi);
        }
      }
      if constexpr (P != Pass::Rows) {
        delta = keep(on, delta);
        next = select(on, next, imp);
      }
      store(impulse, next);
      changed = changed | notZero(delta);

      applyImpulse(a, b, sides.ima[h], sides.imb[h], nx, ny, nz, k, o, delta);
    }
  }
  sides.put(bt, motion);
  return changed;
}

// Applies the impulses a batch's rows start from to the lanes' bodies.
template <int N>
void warmLanes(const Batch& bt, const Block* rows, Motion* motion) {
  using namespace lanes;
  Sides<N> sides(bt, motion);
  for (uint32_t r = 0; r < bt.depth; ++r) {
    const Block& k = rows[bt.first + r];
    for (int h = 0; h < N; ++h) {
      const int o = W * h;
      const F imp = load(k.imp + o);
      const F nx = load(k.n[0] + o), ny = load(k.n[1] + o), nz = load(k.n[2] + o);
      applyImpulse(sides.a[h], sides.b[h], sides.ima[h], sides.imb[h], nx, ny, nz, k, o, imp);
    }
  }
  sides.put(bt, motion);
}

void warmBatch(const Batch& bt, const Block* rows, Motion* motion) {
  if (bt.halves == 2) warmLanes<2>(bt, rows, motion);
  else warmLanes<1>(bt, rows, motion);
}

template <Pass P>
Mask solveBatch(const Batch& bt, Block* rows, const Block* normals, ContactExtra* extra, Motion* motion) {
  return bt.halves == 2 ? solveLanes<P, 2>(bt, rows, normals, extra, motion)
                        : solveLanes<P, 1>(bt, rows, normals, extra, motion);
}

// A row that does nothing (a lane with fewer rows than its batch): no
// Jacobian, bounds 0, so its impulse stays 0 whatever the velocities.
void clearLane(Block& k, int l) {
  for (int i = 0; i < 3; ++i) k.n[i][l] = k.ja[i][l] = k.jb[i][l] = k.ma[i][l] = k.mb[i][l] = 0;
  k.rhs[l] = k.cfm[l] = k.jac[l] = k.lo[l] = k.hi[l] = k.imp[l] = 0;
}

void put(float (&dst)[3][kLanes], int l, const btVector3& v) {
  dst[0][l] = v.x();
  dst[1][l] = v.y();
  dst[2][l] = v.z();
}

inline btVector3 times(const btMatrix3x3* m, const btVector3& v) { return *m * v; }

// Bullet's implicit gyroscopic impulse (one Newton step in body
// coordinates), with the body's rotation matrix instead of a quaternion
// worked out from it.
btVector3 gyroscopicImpulse(const btRigidBody& rb, btScalar h) {
  const btMatrix3x3& R = rb.getWorldTransform().getBasis();
  const btVector3 inertia = rb.getLocalInertia();
  const btVector3 w1 = rb.getAngularVelocity();
  const btVector3 wb = w1 * R;  // R^T w: body coordinates
  const btVector3 ibo = inertia * wb;
  const btVector3 f = h * wb.cross(ibo);
  btMatrix3x3 skew0, skew1;
  wb.getSkewSymmetricMatrix(&skew0[0], &skew0[1], &skew0[2]);
  ibo.getSkewSymmetricMatrix(&skew1[0], &skew1[1], &skew1[2]);
  const btMatrix3x3 Ib(inertia.x(), 0, 0, 0, inertia.y(), 0, 0, 0, inertia.z());
  const btMatrix3x3 J = Ib + (skew0 * Ib - skew1) * h;
  const btVector3 w2 = R * (wb - J.solve33(f));
  return w2 - w1;
}

void addTo(Motion& m, const btVector3& v, const btVector3& w) {
  for (int i = 0; i < 3; ++i) {
    m.v[i] += v[i];
    m.w[i] += w[i];
  }
}

// Getting info2 rows from any Bullet constraint (the layout Bullet's rowskip
// walks).
struct InfoRow {
  btScalar j1l[4], j1a[4], j2l[4], j2a[4];
  btScalar error, cfm, lower, upper;
};

}  // namespace

struct BatchSolver::Data {
  std::vector<Body> bodies;  // slot 0: the fixed body
  std::vector<Motion> motion, push;
  std::vector<btCollisionObject*> slotted;  // objects whose companion id holds their slot

  // The joints' plan, kept while the group's constraints and their bodies'
  // slots stay the same.
  std::vector<btTypedConstraint*> plannedFor;
  std::vector<int> plannedKeys;  // slot * 2 + moves, two a constraint
  std::vector<Plan> jointPlan, contactPlan;
  std::vector<int> slotsNow, keysNow, up;
  std::vector<size_t> after;  // per slot: the first batch a later item on it may go in
  std::vector<Plan> groupPlans;
  std::vector<Item> items;

  std::vector<Batch> joints, contacts;
  // Blocks of this group (the vectors only grow: no block is cleared twice).
  std::vector<Block> jointRows, contactRows, frictionRows;
  size_t jointUsed = 0, contactUsed = 0;
  std::vector<ContactExtra> extra;
  std::vector<JointOwner> owners;        // a joint block's lanes
  std::vector<btManifoldPoint*> points;  // a contact block's lanes
  std::vector<btPersistentManifold*> manifolds;
  std::vector<InfoRow> info;

  int slotOf(btCollisionObject& o, btScalar h) {
    if (o.getCompanionId() >= 0 && o.getCompanionId() < int(bodies.size()) && bodies[o.getCompanionId()].rb == &o)
      return o.getCompanionId();
    btRigidBody* rb = btRigidBody::upcast(&o);
    // Static bodies share the fixed slot; kinematic ones get their own for
    // their velocity, which the solve never changes.
    if (!rb || !(rb->getInvMass() != 0 || rb->isKinematicObject())) return 0;
    const int slot = int(bodies.size());
    Body& b = bodies.emplace_back();
    b.rb = rb;
    b.linVel = rb->getLinearVelocity();
    b.angVel = rb->getAngularVelocity();
    b.invMass = rb->getInvMass();
    b.moves = b.invMass != 0;
    b.uid = rb->getBroadphaseHandle() ? rb->getBroadphaseHandle()->getUid() : -1;
    b.invInertia = &rb->getInvInertiaTensorWorld();
    b.force = rb->getTotalForce() * rb->getInvMass() * h;
    b.torque = rb->getTotalTorque() * rb->getInvInertiaTensorWorld() * h;
    b.sum();
    motion.emplace_back();
    push.emplace_back();
    o.setCompanionId(slot);
    slotted.push_back(&o);
    return slot;
  }

  // A joint's place among its group's: its bodies' broadphase ids, the
  // drives before other constraints on the same bodies.
  int64_t orderKey(int slotsAt, btTypedConstraint* c) const {
    const int ua = bodies[size_t(slotsNow[size_t(2 * slotsAt)])].uid;
    const int ub = bodies[size_t(slotsNow[size_t(2 * slotsAt + 1)])].uid;
    const int64_t lo = std::min(ua, ub) + 1, hi = std::max(ua, ub) + 1;
    return ((lo << 31 | hi) << 1) | (DriveConstraint::of(c) ? 0 : 1);
  }

  const btQuaternion& rotationOf(int slot) {
    Body& b = bodies[size_t(slot)];
    if (!b.rotationKnown && b.rb) b.rotation = b.rb->getOrientation();
    b.rotationKnown = true;
    return b.rotation;
  }

  // Batches for items: no moving body twice in a batch, and of two items
  // on one body the earlier (in the order below) always in an earlier
  // batch. Items that share no moving body do not change each other's
  // result, so solving the batches one after another is exactly the
  // sequential solve of the items in that order, only eight rows at a time.
  // (Packing the lanes fuller instead, each item in the batch with the
  // fewest lanes, ran faster but was another order of solve: a fighter held
  // in a clinch stopped landing punches.)
  //
  // The order: for joints, by their bodies' broadphase ids (the order a
  // fighter's parts were made in, parents first, as Bullet's solver had
  // them); for contacts, the manifolds' own order. Bullet hands over bodies
  // and constraints sorted by island with an unstable sort, which these
  // orders do not depend on. Each group of bodies linked by items (a
  // fighter, say) is planned on its own and the groups' k-th batches are
  // then solved together: two fighters built alike get the same order, so
  // neither is favoured by a solve that stops after a few iterations.
  void plan(std::vector<Plan>& plans, std::vector<Item>& list) {
    plans.clear();
    if (list.empty()) return;
    // Groups: bodies joined by the items (union-find over the slots).
    up.resize(bodies.size());
    for (size_t i = 0; i < up.size(); ++i) up[i] = int(i);
    auto root = [&](int i) {
      while (up[size_t(i)] != i) i = up[size_t(i)] = up[size_t(up[size_t(i)])];
      return i;
    };
    for (const Item& it : list)
      if (bodies[size_t(it.sa)].moves && bodies[size_t(it.sb)].moves) {
        const int ra = root(it.sa), rb = root(it.sb);
        if (ra != rb) up[size_t(std::max(ra, rb))] = std::min(ra, rb);
      }
    for (Item& it : list) it.group = root(bodies[size_t(it.sa)].moves ? it.sa : it.sb);
    // A group's items together, groups in the order of their lowest slot.
    std::sort(list.begin(), list.end(),
              [](const Item& x, const Item& y) { return x.group != y.group ? x.group < y.group : x.order < y.order; });
    std::vector<Plan>& one = groupPlans;
    after.assign(bodies.size(), 0);
    for (size_t at = 0; at < list.size();) {
      one.clear();
      size_t end = at;
      for (; end < list.size() && list[end].group == list[at].group; ++end) {
        const Item& it = list[end];
        const bool ma = bodies[size_t(it.sa)].moves, mb = bodies[size_t(it.sb)].moves;
        // After every batch that holds an earlier item on one of its bodies.
        size_t level = std::max(ma ? after[size_t(it.sa)] : 0, mb ? after[size_t(it.sb)] : 0);
        while (level < one.size() && one[level].lanes == kLanes) ++level;
        if (level == one.size()) one.emplace_back();
        Plan& into = one[level];
        if (ma) after[size_t(it.sa)] = level + 1;
        if (mb) after[size_t(it.sb)] = level + 1;
        into.item[into.lanes++] = it.item;
      }
      // The group's k-th batch goes with the others' k-th (or a later one
      // that has room): groups share no body, so their lanes never clash.
      size_t k = 0;
      for (const Plan& p : one) {
        while (k < plans.size() && plans[k].lanes + p.lanes > kLanes) ++k;
        if (k == plans.size()) plans.emplace_back();
        Plan& into = plans[k++];
        for (int l = 0; l < p.lanes; ++l) into.item[into.lanes++] = p.item[l];
      }
      at = end;
    }
  }

  // A batch of the plan's lanes on body slots sa, sb, with `depth` blocks
  // from `used` on (which it moves past them).
  Batch& newBatch(std::vector<Batch>& list, const Plan& p, const int* sa, const int* sb, uint32_t depth, size_t& used) {
    Batch& bt = list.emplace_back();
    bt.first = uint32_t(used);
    bt.depth = depth;
    used += depth;
    for (int l = 0; l < p.lanes; ++l) {
      bt.a[l] = sa[l];
      bt.b[l] = sb[l];
      bt.invMassA[l] = float(bodies[sa[l]].invMass);
      bt.invMassB[l] = float(bodies[sb[l]].invMass);
    }
    for (int l = 0; l < kLanes; ++l) {
      bt.storeA[l] = bodies[size_t(bt.a[l])].moves ? bt.a[l] : kSink;
      bt.storeB[l] = bodies[size_t(bt.b[l])].moves ? bt.b[l] : kSink;
    }
    bt.halves = p.lanes > W ? 2 : 1;
    return bt;
  }

  // An impulse along a row, applied to both bodies' velocity changes.
  void apply(int sa, int sb, const btVector3& n, const btVector3& ma, const btVector3& mb, btScalar impulse) {
    if (bodies[size_t(sa)].moves) addTo(motion[size_t(sa)], n * (bodies[size_t(sa)].invMass * impulse), ma * impulse);
    if (bodies[size_t(sb)].moves) addTo(motion[size_t(sb)], -n * (bodies[size_t(sb)].invMass * impulse), mb * impulse);
  }

  SideBodies sideBodies(const int* slot) const {
    SideBodies s;
    auto of = [&](int l) -> const Body& { return bodies[size_t(slot[l])]; };
    gather3(s.v, [&](int l) { return static_cast<const btScalar*>(of(l).vAll); });
    gather3(s.w, [&](int l) { return static_cast<const btScalar*>(of(l).wAll); });
    for (int r = 0; r < 3; ++r)
      gather3(s.inv[r], [&](int l) { return static_cast<const btScalar*>((*of(l).invInertia)[r]); });
    return s;
  }
  int genericRows(btTypedConstraint& c, const btContactSolverInfo& si, JointRow* out);
  void setUpJoints(btTypedConstraint** constraints, int count, const btContactSolverInfo& si, uint64_t step);
  void setUpContacts(btPersistentManifold** list, int count, const btContactSolverInfo& si);
  void finish(const btContactSolverInfo& si, uint64_t step);
};

BatchSolver::BatchSolver() : data_(std::make_unique<Data>()) {}
BatchSolver::~BatchSolver() = default;

void BatchSolver::prepareSolve(int, int) {
  ++step_;  // once per internal step, before its islands are solved
}

int BatchSolver::Data::genericRows(btTypedConstraint& c, const btContactSolverInfo& si, JointRow* out) {
  btTypedConstraint::btConstraintInfo1 info1;
  c.getInfo1(&info1);
  const int n = std::min(info1.m_numConstraintRows, kLaneRows);
  if (n <= 0) return 0;
  info.assign(size_t(n), InfoRow{});
  for (InfoRow& r : info) {
    r.cfm = si.m_globalCfm;
    r.lower = -SIMD_INFINITY;
    r.upper = SIMD_INFINITY;
  }
  btTypedConstraint::btConstraintInfo2 info2;
  info2.fps = btScalar(1) / si.m_timeStep;
  info2.erp = si.m_erp;
  info2.m_J1linearAxis = info[0].j1l;
  info2.m_J1angularAxis = info[0].j1a;
  info2.m_J2linearAxis = info[0].j2l;
  info2.m_J2angularAxis = info[0].j2a;
  info2.rowskip = int(sizeof(InfoRow) / sizeof(btScalar));
  info2.m_constraintError = &info[0].error;
  info2.cfm = &info[0].cfm;
  info2.m_lowerLimit = &info[0].lower;
  info2.m_upperLimit = &info[0].upper;
  info2.m_damping = si.m_damping;
  info2.m_numIterations = si.m_numIterations;
  c.getInfo2(&info2);
  const btScalar breaking = c.getBreakingImpulseThreshold();
  for (int j = 0; j < n; ++j) {
    const InfoRow& r = info[size_t(j)];
    out[j].linear.setValue(r.j1l[0], r.j1l[1], r.j1l[2]);
    out[j].angularA.setValue(r.j1a[0], r.j1a[1], r.j1a[2]);
    out[j].angularB.setValue(r.j2a[0], r.j2a[1], r.j2a[2]);
    out[j].error = r.error;
    out[j].cfm = r.cfm;
    out[j].lower = std::max(r.lower, -breaking);
    out[j].upper = std::min(r.upper, breaking);
  }
  return n;
}

void BatchSolver::Data::setUpJoints(btTypedConstraint** constraints, int count, const btContactSolverInfo& si,
                                    uint64_t step) {
  const btScalar h = si.m_timeStep, fps = btScalar(1) / h;
  const bool warm = (si.m_solverMode & SOLVER_USE_WARMSTARTING) != 0;
  // Plan the batches again only when the joints or their bodies changed.
  slotsNow.clear();
  keysNow.clear();
  for (int i = 0; i < count; ++i) {
    btTypedConstraint* c = constraints[i];
    const bool on = c->isEnabled();
    for (btRigidBody* rb : {&c->getRigidBodyA(), &c->getRigidBodyB()}) {
      const int slot = on ? slotOf(*rb, h) : -1;
      slotsNow.push_back(slot);
      keysNow.push_back(slot < 0 ? -1 : slot * 2 + (bodies[size_t(slot)].moves ? 1 : 0));
    }
  }
  if (plannedFor.size() != size_t(count) || !std::equal(plannedFor.begin(), plannedFor.end(), constraints) ||
      plannedKeys != keysNow) {
    plannedFor.assign(constraints, constraints + count);
    plannedKeys = keysNow;
    items.clear();
    for (int i = 0; i < count; ++i)
      if (slotsNow[size_t(2 * i)] >= 0)
        items.push_back({i, slotsNow[size_t(2 * i)], slotsNow[size_t(2 * i + 1)], orderKey(i, constraints[i])});
    plan(jointPlan, items);
  }

  JointRow rows[kLanes][kLaneRows];
  int live[kLanes][kLaneRows];  // the constraint's row numbers solved in the iterations
  int liveCount[kLanes];
  for (const Plan& p : jointPlan) {
    int sa[kLanes] = {}, sb[kLanes] = {};
    DriveConstraint* drives[kLanes] = {};
    uint32_t depth = 0;
    for (int l = 0; l < p.lanes; ++l) {
      btTypedConstraint* c = constraints[p.item[l]];
      c->internalSetAppliedImpulse(0);
      sa[l] = slotsNow[size_t(2 * p.item[l])];
      sb[l] = slotsNow[size_t(2 * p.item[l] + 1)];
      drives[l] = DriveConstraint::of(c);
      // (A static body has no slot of its own; its orientation is its own.)
      const int n =
          drives[l] ? drives[l]->rows(fps, si.m_erp, sa[l] ? rotationOf(sa[l]) : c->getRigidBodyA().getOrientation(),
                                      sb[l] ? rotationOf(sb[l]) : c->getRigidBodyB().getOrientation(), rows[l])
                    : genericRows(*c, si, rows[l]);
      const Body& A = bodies[size_t(sa[l])];
      const Body& B = bodies[size_t(sb[l])];
      liveCount[l] = 0;
      for (int j = 0; j < n; ++j) {
        JointRow& r = rows[l][j];
        if (r.lower == r.upper) {
          // A fixed impulse (an explicit soft-spring row): what the
          // iterations would clamp the row to at once.
          if (r.lower != 0)
            apply(sa[l], sb[l], r.linear, times(A.invInertia, r.angularA), times(B.invInertia, r.angularB), r.lower);
          continue;
        }
        live[l][liveCount[l]++] = j;
      }
      depth = std::max(depth, uint32_t(liveCount[l]));
    }
    Batch& bt = newBatch(joints, p, sa, sb, depth, jointUsed);
    if (jointRows.size() < jointUsed) {
      jointRows.resize(jointUsed);
      owners.resize(jointUsed * kLanes);
    }
    for (uint32_t d = 0; d < depth; ++d) {
      Block& k = jointRows[bt.first + d];
      k.bounded = false;
      for (int l = 0; l < kLanes; ++l) {
        JointOwner& owner = owners[(bt.first + d) * kLanes + uint32_t(l)];
        if (l >= p.lanes || int(d) >= liveCount[l]) {
          clearLane(k, l);
          owner = JointOwner{};
          continue;
        }
        const int j = live[l][d];
        const JointRow& r = rows[l][j];
        put(k.n, l, r.linear);
        put(k.ja, l, r.angularA);
        put(k.jb, l, r.angularB);
        k.rhs[l] = float(r.error);  // made the right-hand side below
        k.cfm[l] = float(r.cfm);
        k.lo[l] = float(r.lower);
        k.hi[l] = float(r.upper);
        k.bounded = k.bounded || std::isfinite(k.lo[l]) || std::isfinite(k.hi[l]);
        btScalar start = 0;
        if (drives[l] && warm) {
          start = drives[l]->keptImpulse(j, step, h) * si.m_warmstartingFactor;
          start = std::clamp(start, r.lower, r.upper);
        }
        k.imp[l] = float(start);
        owner = JointOwner{drives[l], constraints[p.item[l]], j};
      }
    }
    // What depends on the bodies, four lanes at a time: the rows' angular
    // parts times the inverse inertias, the row's inverse effective mass
    // and its right-hand side (the error, less the velocity along the row).
    using namespace lanes;
    const F damping = splat(float(si.m_damping)), eps = splat(SIMD_EPSILON), one = splat(1), zero = splat(0);
    for (int half = 0; half < bt.halves; ++half) {
      const int o = W * half;
      const SideBodies A = sideBodies(bt.a + o), B = sideBodies(bt.b + o);
      const F ima = load(bt.invMassA + o), imb = load(bt.invMassB + o);
      for (uint32_t d = 0; d < depth; ++d) {
        Block& k = jointRows[bt.first + d];
        F n[3], ja[3], jb[3], ma[3], mb[3];
        for (int i = 0; i < 3; ++i) {
          n[i] = load(k.n[i] + o);
          ja[i] = load(k.ja[i] + o);
          jb[i] = load(k.jb[i] + o);
        }
        for (int i = 0; i < 3; ++i) {
          ma[i] = dot3(A.inv[i], ja);
          mb[i] = dot3(B.inv[i], jb);
          store(k.ma[i] + o, ma[i]);
          store(k.mb[i] + o, mb[i]);
        }
        const F lin2 = dot3(n, n);
        const F sum = ima * lin2 + dot3(ja, ma) + imb * lin2 + dot3(jb, mb);
        const Mask solid = greater(sum, eps) | less(sum, zero - eps);
        const F jac = keep(solid, one / select(solid, sum, one));
        const F relVel = (dot3(n, A.v) + dot3(ja, A.w)) - dot3(n, B.v) + dot3(jb, B.w);
        store(k.jac + o, jac);
        store(k.rhs + o, load(k.rhs + o) * jac + (zero - relVel * damping) * jac);
      }
    }
  }
}

void BatchSolver::Data::setUpContacts(btPersistentManifold** list, int count, const btContactSolverInfo& si) {
  const btScalar h = si.m_timeStep, invH = btScalar(1) / h;
  const bool warm = (si.m_solverMode & SOLVER_USE_WARMSTARTING) != 0;
  // Manifolds in an order of their own: by the objects' broadphase ids (the
  // pair's order), then the shapes touching (a compound's children).
  manifolds.clear();
  for (int i = 0; i < count; ++i)
    if (list[i]->getNumContacts() > 0) manifolds.push_back(list[i]);
  auto key = [](const btPersistentManifold* m) {
    const btBroadphaseProxy* p0 = m->getBody0()->getBroadphaseHandle();
    const btBroadphaseProxy* p1 = m->getBody1()->getBroadphaseHandle();
    const btManifoldPoint& p = m->getContactPoint(0);
    return std::tuple(p0 ? p0->getUid() : -1, p1 ? p1->getUid() : -1, p.m_index0, p.m_index1, p.m_partId0, p.m_partId1);
  };
  std::stable_sort(manifolds.begin(), manifolds.end(),
                   [&](const btPersistentManifold* x, const btPersistentManifold* y) { return key(x) < key(y); });

  items.clear();
  slotsNow.clear();
  for (size_t i = 0; i < manifolds.size(); ++i) {
    btPersistentManifold* m = manifolds[i];
    const int sa = slotOf(*const_cast<btCollisionObject*>(m->getBody0()), h);
    const int sb = slotOf(*const_cast<btCollisionObject*>(m->getBody1()), h);
    slotsNow.push_back(sa);
    slotsNow.push_back(sb);
    // Nothing to solve between two bodies that cannot move.
    if (bodies[size_t(sa)].invMass == 0 && bodies[size_t(sb)].invMass == 0) continue;
    items.push_back({int(i), sa, sb, int64_t(i)});  // manifolds are in their own order already
  }
  plan(contactPlan, items);

  for (const Plan& p : contactPlan) {
    int sa[kLanes] = {}, sb[kLanes] = {};
    int points_[kLanes] = {};
    uint32_t depth = 0;
    for (int l = 0; l < p.lanes; ++l) {
      sa[l] = slotsNow[size_t(2 * p.item[l])];
      sb[l] = slotsNow[size_t(2 * p.item[l] + 1)];
      points_[l] = manifolds[size_t(p.item[l])]->getNumContacts();
      depth = std::max(depth, uint32_t(points_[l]));
    }
    Batch& bt = newBatch(contacts, p, sa, sb, depth, contactUsed);
    if (contactRows.size() < contactUsed) {
      contactRows.resize(contactUsed);
      frictionRows.resize(contactUsed);
      extra.resize(contactUsed);
      points.resize(contactUsed * kLanes);
    }
    // Rows of a lane past its points, or of points too far to count, stay
    // cleared.
    for (uint32_t d = 0; d < depth; ++d) {
      contactRows[bt.first + d].bounded = frictionRows[bt.first + d].bounded = true;  // pushes only
      for (int l = 0; l < kLanes; ++l) {
        clearLane(contactRows[bt.first + d], l);
        clearLane(frictionRows[bt.first + d], l);
        extra[bt.first + d].pen[l] = extra[bt.first + d].push[l] = extra[bt.first + d].mu[l] = 0;
        points[(bt.first + d) * kLanes + uint32_t(l)] = nullptr;
      }
    }
    for (int l = 0; l < p.lanes; ++l) {
      btPersistentManifold* m = manifolds[size_t(p.item[l])];
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      const Body& A = bodies[size_t(sa[l])];
      const Body& B = bodies[size_t(sb[l])];
      uint32_t d = 0;
      for (int j = 0; j < points_[l]; ++j) {
        btManifoldPoint& cp = m->getContactPoint(j);
        if (cp.getDistance() > m->getContactProcessingThreshold()) continue;
        const uint32_t at = bt.first + d++;
        Block& k = contactRows[at];
        Block& f = frictionRows[at];
        ContactExtra& x = extra[at];
        points[at * kLanes + uint32_t(l)] = &cp;

        const btVector3 rel1 = cp.getPositionWorldOnA() - o0->getWorldTransform().getOrigin();
        const btVector3 rel2 = cp.getPositionWorldOnB() - o1->getWorldTransform().getOrigin();
        const btVector3& nrm = cp.m_normalWorldOnB;
        // Velocities at the points with the step's forces, before the solve.
        const btVector3 v1 = A.rb ? A.vAll + A.wAll.cross(rel1) : btVector3(0, 0, 0);
        const btVector3 v2 = B.rb ? B.vAll + B.wAll.cross(rel2) : btVector3(0, 0, 0);
        const btVector3 vel = v1 - v2;
        const btScalar relVelPoint = nrm.dot(vel);

        // The normal row.
        btScalar cfm = si.m_globalCfm, erp = si.m_erp2;
        if (cp.m_contactPointFlags & (BT_CONTACT_FLAG_HAS_CONTACT_CFM | BT_CONTACT_FLAG_HAS_CONTACT_ERP)) {
          if (cp.m_contactPointFlags & BT_CONTACT_FLAG_HAS_CONTACT_CFM) cfm = cp.m_contactCFM;
          if (cp.m_contactPointFlags & BT_CONTACT_FLAG_HAS_CONTACT_ERP) erp = cp.m_contactERP;
        } else if (cp.m_contactPointFlags & BT_CONTACT_FLAG_CONTACT_STIFFNESS_DAMPING) {
          btScalar denom = h * cp.m_combinedContactStiffness1 + cp.m_combinedContactDamping1;
          if (denom < SIMD_EPSILON) denom = SIMD_EPSILON;
          cfm = btScalar(1) / denom;
          erp = h * cp.m_combinedContactStiffness1 / denom;
        }
        cfm *= invH;
        const btVector3 ja = A.rb ? rel1.cross(nrm) : btVector3(0, 0, 0);
        const btVector3 jb = B.rb ? -rel2.cross(nrm) : btVector3(0, 0, 0);
        const btVector3 ma = times(A.invInertia, ja), mb = times(B.invInertia, jb);
        const btScalar denomA = A.rb ? A.invMass + nrm.dot(ma.cross(rel1)) : 0;
        const btScalar denomB = B.rb ? B.invMass + nrm.dot((-mb).cross(rel2)) : 0;
        const btScalar jac = si.m_sor / (denomA + denomB + cfm);
        const btScalar penetration = cp.getDistance() + si.m_linearSlop;
        btScalar restitution = 0;
        {
          const btVector3 u1 = A.rb ? A.rb->getVelocityInLocalPoint(rel1) : btVector3(0, 0, 0);
          const btVector3 u2 = B.rb ? B.rb->getVelocityInLocalPoint(rel2) : btVector3(0, 0, 0);
          const btScalar rv = nrm.dot(u1 - u2);
          if (std::fabs(rv) >= si.m_restitutionVelocityThreshold)
            restitution = std::max(btScalar(0), cp.m_combinedRestitution * -rv);
        }
        const btScalar start = warm ? cp.m_appliedImpulse * si.m_warmstartingFactor : 0;
        const btScalar relVel =
            (A.rb ? nrm.dot(A.vAll) + ja.dot(A.wAll) : 0) + (B.rb ? -nrm.dot(B.vAll) + jb.dot(B.wAll) : 0);
        btScalar positional = 0, velocityError = restitution - relVel;
        if (penetration > 0) velocityError -= penetration * invH;
        else positional = -penetration * erp * invH;
        const btScalar penImpulse = positional * jac, velImpulse = velocityError * jac;
        const bool split = si.m_splitImpulse && penetration <= si.m_splitImpulsePenetrationThreshold;
        put(k.n, l, nrm);
        put(k.ja, l, ja);
        put(k.jb, l, jb);
        put(k.ma, l, ma);
        put(k.mb, l, mb);
        k.rhs[l] = float(split ? velImpulse : penImpulse + velImpulse);
        k.cfm[l] = float(cfm * jac);
        k.jac[l] = float(jac);
        k.lo[l] = 0;
        k.hi[l] = 1e10f;
        k.imp[l] = float(start);
        x.pen[l] = float(split ? penImpulse : 0);
        x.push[l] = 0;
        x.mu[l] = float(cp.m_combinedFriction);

        // The friction row, along the sliding direction (or any across the
        // normal when the point does not slide).
        btVector3 dir = vel - nrm * relVelPoint;
        const btScalar slide = dir.length2();
        if (slide > SIMD_EPSILON) {
          dir *= btScalar(1) / btSqrt(slide);
        } else {
          btVector3 other;
          btPlaneSpace1(nrm, dir, other);
          cp.m_lateralFrictionDir2 = other;
        }
        cp.m_lateralFrictionDir1 = dir;
        const btVector3 fa = A.rb ? rel1.cross(dir) : btVector3(0, 0, 0);
        const btVector3 fb = B.rb ? rel2.cross(-dir) : btVector3(0, 0, 0);
        const btVector3 fma = times(A.invInertia, fa), fmb = times(B.invInertia, fb);
        const btScalar fdA = A.rb ? A.invMass + dir.dot(fma.cross(rel1)) : 0;
        const btScalar fdB = B.rb ? B.invMass + dir.dot((-fmb).cross(rel2)) : 0;
        const btScalar fjac = si.m_sor / (fdA + fdB);
        const btScalar fRel =
            (A.rb ? dir.dot(A.vAll) + fa.dot(A.angVel) : 0) + (B.rb ? -dir.dot(B.vAll) + fb.dot(B.angVel) : 0);
        btScalar anchor = 0;
        if (cp.m_contactPointFlags & BT_CONTACT_FLAG_FRICTION_ANCHOR) {
          const btScalar distance = (cp.getPositionWorldOnA() - cp.getPositionWorldOnB()).dot(dir);
          anchor = -distance * si.m_frictionERP * invH * fjac;
        }
        put(f.n, l, dir);
        put(f.ja, l, fa);
        put(f.jb, l, fb);
        put(f.ma, l, fma);
        put(f.mb, l, fmb);
        f.rhs[l] = float(anchor + -fRel * fjac);
        f.cfm[l] = 0;
        f.jac[l] = float(fjac);
        f.lo[l] = float(-cp.m_combinedFriction);
        f.hi[l] = float(cp.m_combinedFriction);
        f.imp[l] = 0;
      }
    }
  }
}

btScalar BatchSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                 int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                 const btContactSolverInfo& info, btIDebugDraw*, btDispatcher*) {
  Data& d = *data_;
  const btScalar h = info.m_timeStep;
  d.bodies.assign(2, Body{});  // the fixed body and the sink
  d.motion.assign(2, Motion{});
  d.push.assign(2, Motion{});
  d.slotted.clear();
  d.joints.clear();
  d.contacts.clear();
  d.jointUsed = d.contactUsed = 0;

  for (int i = 0; i < numBodies; ++i) bodies[i]->setCompanionId(-1);
  for (int i = 0; i < numBodies; ++i) {
    const int slot = d.slotOf(*bodies[i], h);
    btRigidBody* rb = btRigidBody::upcast(bodies[i]);
    if (slot == 0 || !rb || rb->getInvMass() == 0) continue;
    Body& b = d.bodies[size_t(slot)];
    if (rb->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT)
      b.torque -= rb->computeGyroscopicForceExplicit(info.m_maxGyroscopicForce) * rb->getInvInertiaTensorWorld() * h;
    if (rb->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD)
      b.torque += rb->computeGyroscopicImpulseImplicit_World(h);
    if (rb->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) b.torque += gyroscopicImpulse(*rb, h);
    b.sum();
  }
  d.setUpJoints(constraints, numConstraints, info, step_);
  d.setUpContacts(manifolds, numManifolds, info);

  const int iterations = std::max(1, info.m_numIterations);
  Motion* motion = d.motion.data();
  // Penetration recovery first, on velocities of its own.
  bool deep = false;
  for (size_t i = 0; i < d.contactUsed; ++i)
    for (float pen : d.extra[i].pen) deep = deep || pen != 0;
  // The impulses the rows start from (warm starting).
  for (const Batch& bt : d.joints) warmBatch(bt, d.jointRows.data(), motion);
  for (const Batch& bt : d.contacts) warmBatch(bt, d.contactRows.data(), motion);
  if (info.m_splitImpulse && deep) {
    for (int it = 0; it < iterations; ++it) {
      Mask changed = lanes::none();
      for (const Batch& bt : d.contacts)
        changed = changed | solveBatch<Pass::Push>(bt, d.contactRows.data(), nullptr, d.extra.data(), d.push.data());
      if (!lanes::any(changed)) break;
    }
  }
  for (int it = 0; it < iterations; ++it) {
    Mask changed = lanes::none();
    for (const Batch& bt : d.joints)
      changed = changed | solveBatch<Pass::Rows>(bt, d.jointRows.data(), nullptr, nullptr, motion);
    for (const Batch& bt : d.contacts)
      changed = changed | solveBatch<Pass::Rows>(bt, d.contactRows.data(), nullptr, nullptr, motion);
    for (const Batch& bt : d.contacts)
      changed =
          changed | solveBatch<Pass::Friction>(bt, d.frictionRows.data(), d.contactRows.data(), d.extra.data(), motion);
    if (!lanes::any(changed)) break;
  }

  d.finish(info, step_);
  shape_.batches = int(d.joints.size() + d.contacts.size());
  shape_.lanes = 0;
  for (const Batch& bt : d.joints) shape_.lanes += int(bt.depth) * W * bt.halves;
  for (const Batch& bt : d.contacts) shape_.lanes += 2 * int(bt.depth) * W * bt.halves;
  shape_.rows = 0;
  for (size_t i = 0; i < d.jointUsed * kLanes; ++i) shape_.rows += d.owners[i].constraint ? 1 : 0;
  for (size_t i = 0; i < d.contactUsed * kLanes; ++i) shape_.rows += d.points[i] ? 2 : 0;
  return 0;
}

void BatchSolver::Data::finish(const btContactSolverInfo& si, uint64_t step) {
  const btScalar h = si.m_timeStep;
  for (size_t i = 0; i < jointUsed * kLanes; ++i) {
    const JointOwner& o = owners[i];
    if (!o.constraint) continue;
    const float impulse = jointRows[i / kLanes].imp[i % kLanes];
    if (o.drive) o.drive->keepImpulse(o.row, impulse, step, h);
    o.constraint->internalSetAppliedImpulse(impulse);
  }
  if (si.m_solverMode & SOLVER_USE_WARMSTARTING) {
    for (size_t i = 0; i < contactUsed * kLanes; ++i) {
      btManifoldPoint* p = points[i];
      if (!p) continue;
      p->m_appliedImpulse = contactRows[i / kLanes].imp[i % kLanes];
      p->m_appliedImpulseLateral1 = frictionRows[i / kLanes].imp[i % kLanes];
    }
  }
  for (size_t s = 1; s < bodies.size(); ++s) {
    Body& b = bodies[s];
    if (b.moves) {
      const Motion& m = motion[s];
      const Motion& p = push[s];
      b.rb->setLinearVelocity(b.linVel + btVector3(m.v[0], m.v[1], m.v[2]) + b.force);
      b.rb->setAngularVelocity(b.angVel + btVector3(m.w[0], m.w[1], m.w[2]) + b.torque);
      if (si.m_splitImpulse &&
          (p.v[0] != 0 || p.v[1] != 0 || p.v[2] != 0 || p.w[0] != 0 || p.w[1] != 0 || p.w[2] != 0)) {
        btTransform moved;
        btTransformUtil::integrateTransform(b.rb->getWorldTransform(), btVector3(p.v[0], p.v[1], p.v[2]),
                                            btVector3(p.w[0], p.w[1], p.w[2]) * si.m_splitImpulseTurnErp, h, moved);
        b.rb->setWorldTransform(moved);
      }
    }
  }
  for (btCollisionObject* o : slotted) o->setCompanionId(-1);
}

}  // namespace rr::physics
