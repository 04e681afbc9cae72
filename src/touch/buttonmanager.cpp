#include "touch/buttonmanager.h"

#include "fighter/TovController.h"
#include "fighter/botController.h"
#include "matchstate/match_record.h"

namespace rr {

void buttonmanager::onStart() { whatPlayer = matchrecord::mode(); }

void buttonmanager::handOver(SceneObject* from, SceneObject* to) {
  if (whatPlayer != 2) return;
  if (from) from->setActive(false);
  if (to) to->setActive(true);
}

// Player 1: every handler reaches Red.
void buttonmanager::left1PressDown() {
  if (tovPlayer1) tovPlayer1->left1PressDown();
}
void buttonmanager::left1PressUp() {
  if (tovPlayer1) tovPlayer1->left1PressUp();
}
void buttonmanager::right1PressDown() {
  if (tovPlayer1) tovPlayer1->right1PressDown();
}
void buttonmanager::right1PressUp() {
  if (tovPlayer1) tovPlayer1->right1PressUp();
}
void buttonmanager::attackL1PressDown() {
  if (tovPlayer1) tovPlayer1->attackL1PressDown();
}
void buttonmanager::attackL1PressUp() {
  if (tovPlayer1) tovPlayer1->attackL1PressUp();
  handOver(l1attack, r1attack);
}
void buttonmanager::attackR1PressDown() {
  if (tovPlayer1) tovPlayer1->attackR1PressDown();
}
void buttonmanager::attackR1PressUp() {
  if (tovPlayer1) tovPlayer1->attackR1PressUp();
  handOver(r1attack, l1attack);
}

// Player 2: every handler reaches Blue; nothing goes to the computer fighter.
void buttonmanager::left2PressDown() {
  if (tovPlayer2) tovPlayer2->left2PressDown();
}
void buttonmanager::left2PressUp() {
  if (tovPlayer2) tovPlayer2->left2PressUp();
}
void buttonmanager::right2PressDown() {
  if (tovPlayer2) tovPlayer2->right2PressDown();
}
void buttonmanager::right2PressUp() {
  if (tovPlayer2) tovPlayer2->right2PressUp();
}
void buttonmanager::attackL2PressDown() {
  if (tovPlayer2) tovPlayer2->attackL2PressDown();
}
void buttonmanager::attackL2PressUp() {
  if (tovPlayer2) tovPlayer2->attackL2PressUp();
  handOver(l2attack, r2attack);
}
void buttonmanager::attackR2PressDown() {
  if (tovPlayer2) tovPlayer2->attackR2PressDown();
}
void buttonmanager::attackR2PressUp() {
  if (tovPlayer2) tovPlayer2->attackR2PressUp();
  handOver(r2attack, l2attack);
}

void buttonmanager::reflect(Reflect<buttonmanager>& r) {
  using T = buttonmanager;
  r.field("tovPlayer1", &T::tovPlayer1)
      .field("tovPlayer2", &T::tovPlayer2)
      .field("l1attack", &T::l1attack)
      .field("r1attack", &T::r1attack)
      .field("l2attack", &T::l2attack)
      .field("r2attack", &T::r2attack)
      .field("bot", &T::bot)
      .method("left1PressDown", &T::left1PressDown)
      .method("left1PressUp", &T::left1PressUp)
      .method("right1PressDown", &T::right1PressDown)
      .method("right1PressUp", &T::right1PressUp)
      .method("attackL1PressDown", &T::attackL1PressDown)
      .method("attackL1PressUp", &T::attackL1PressUp)
      .method("attackR1PressDown", &T::attackR1PressDown)
      .method("attackR1PressUp", &T::attackR1PressUp)
      .method("left2PressDown", &T::left2PressDown)
      .method("left2PressUp", &T::left2PressUp)
      .method("right2PressDown", &T::right2PressDown)
      .method("right2PressUp", &T::right2PressUp)
      .method("attackL2PressDown", &T::attackL2PressDown)
      .method("attackL2PressUp", &T::attackL2PressUp)
      .method("attackR2PressDown", &T::attackR2PressDown)
      .method("attackR2PressUp", &T::attackR2PressUp);
}

}  // namespace rr
