// The float maths functions the simulation uses, written once so that they
// give the same bits on every machine and in every build: the desktop's
// (glibc, which even picks other code on processors with FMA) and the
// browser's (musl compiled to WebAssembly) differ in the last bit of sinf,
// cosf, atan2f and the like, and a fight's ragdolls carry such a bit into
// a different fight within seconds.
//
// Each is worked out in double precision from + - * / and sqrt alone (exact
// IEEE operations on both; nothing is contracted into an FMA, see the
// top-level CMakeLists.txt), then rounded once to float: within half a
// float's last place plus a hair, and the same everywhere.
//
// The program also defines the C library's names for them (sinf, cosf,
// sincosf, asinf, acosf, atan2f, expf, powf; portable_math.cpp), so that
// every call, the game's std::sin(float) and Bullet's alike, comes here:
// statically in the browser build, and on the desktop by the usual ELF rule
// that a program's own definition of a function comes before a shared
// library's (Debian's libBullet then calls these too). The double
// functions stay the C library's: only sounds and pictures use them.
#pragma once

namespace rr::pmath {

float sin(float x);
float cos(float x);
void sincos(float x, float* s, float* c);
float asin(float x);
float acos(float x);
float atan2(float y, float x);
float exp(float x);
float pow(float x, float y);

}  // namespace rr::pmath
