// Record handlers by name: SceneObject::sendMessage hands a list of numbers
// to every component of an object that has a handler of that name, and
// skips the others without an error.
#include <stdexcept>

#include "core_support.h"

namespace rr::test {
namespace {

using Record = std::vector<float>;

// Writes what each handler received into the journal.
class Target : public Component {
 public:
  void takeHit(const Record& r) {
    std::string line = "hit";
    // The cast drops the fraction, so 1.0f is noted as "1"; to_string on the float would give
    // "1.000000".
    for (float v : r) line += " " + std::to_string(static_cast<int>(v));
    note(object().name + "." + label, line);
  }
  void ping() { note(object().name + "." + label, "ping"); }
  std::string label = "target";
  static void reflect(Reflect<Target>& r) { r.method("takeHit", &Target::takeHit).method("ping", &Target::ping); }
};

// Has a no-argument operation under the record handler's name only.
class Bystander : public Component {
 public:
  void takeHit() { note(object().name + ".bystander", "plain"); }
  // The same name is registered with a different signature, so a lookup that went by name alone
  // would wrongly pick this method for a record.
  static void reflect(Reflect<Bystander>& r) { r.method("takeHit", &Bystander::takeHit); }
};

// Adds a Target to its object when it gets the record.
class Grower : public Component {
 public:
  void takeHit(const Record&) {
    note(object().name + ".grower", "hit");
    // This lengthens the object's component list while sendMessage is still handing out the
    // record.
    object().addComponent<Target>()->label = "added";
  }
  static void reflect(Reflect<Grower>& r) { r.method("takeHit", &Grower::takeHit); }
};

class Messages : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    registerComponent<Target>("Target");
    registerComponent<Bystander>("Bystander");
    registerComponent<Grower>("Grower");
  }
};

TEST_F(Messages, TheRecordReachesEveryComponentWithTheHandlerInOrderAndOnlyThem) {
  SceneObject& o = engine().createObject("Dummy");
  o.addComponent<Target>()->label = "first";
  o.addComponent<Bystander>();
  Target* off = o.addComponent<Target>();
  off->label = "disabled";
  // Disabling does not take a component out of the delivery: the test expects it to be called and
  // counted.
  off->setEnabled(false);
  o.addComponent<Probe>();
  SceneObject& elsewhere = engine().createObject("Elsewhere");
  elsewhere.addComponent<Target>();
  engine().activatePending();
  // Clearing after activation keeps notes made during setup out of the exact comparison below.
  journal().clear();

  // The result counts the handlers called: the two Targets on this object. Bystander's method
  // takes no record, Probe adds nothing to the count, and the Target on the other object is not
  // reached.
  EXPECT_EQ(o.sendMessage("takeHit", {1, 2, 3}), 2);
  EXPECT_EQ(journal(), (std::vector<std::string>{"Dummy.first:hit 1 2 3@0", "Dummy.disabled:hit 1 2 3@0"}));

  journal().clear();
  EXPECT_EQ(o.sendMessage("noSuchHandler", {1}), 0);
  EXPECT_EQ(o.sendMessage("ping", {1}), 0) << "a no-argument operation is not a record handler";
  EXPECT_TRUE(journal().empty());
}

TEST_F(Messages, RecordHandlersAndPlainOperationsAreCalledEachByTheirOwnKind) {
  SceneObject& o = engine().createObject("O");
  Target* t = o.addComponent<Target>();
  Bystander* b = o.addComponent<Bystander>();
  engine().activatePending();
  journal().clear();
  EXPECT_TRUE(t->call("takeHit", Record{7}));
  // A call of the wrong kind returns false and leaves no note, which the exact journal comparison
  // below confirms.
  EXPECT_FALSE(t->call("takeHit")) << "a record handler needs its record";
  EXPECT_TRUE(b->call("takeHit"));
  EXPECT_FALSE(b->call("takeHit", Record{7}));
  EXPECT_TRUE(t->call("ping"));
  EXPECT_EQ(journal(), (std::vector<std::string>{"O.target:hit 7@0", "O.bystander:plain@0", "O.target:ping@0"}));
  // The mismatch is reported by an exception when the delayed call is requested, not when it would
  // fall due.
  EXPECT_THROW(t->invoke("takeHit", 1), std::invalid_argument) << "a delayed call has no record to give";
}

TEST_F(Messages, ComponentsAHandlerAddsAreNotAskedThatTime) {
  SceneObject& o = engine().createObject("O");
  o.addComponent<Grower>();
  engine().activatePending();
  journal().clear();
  // Grower counts as 1; the Target it adds during this send is left out, although an empty record
  // is still a valid one.
  EXPECT_EQ(o.sendMessage("takeHit", {}), 1);
  EXPECT_EQ(o.components().size(), 2u);
  // Both Grower and the Target added before now answer, which makes 2. Grower adds another Target
  // on this send as well, so the object ends with three components, and the count again leaves out
  // the newest.
  EXPECT_EQ(o.sendMessage("takeHit", {}), 2) << "the added one is asked next time";
}

}  // namespace
}  // namespace rr::test
