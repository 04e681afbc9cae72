// Four floats worked on at once: the lanes of the batched solver (one
// independent constraint a lane). SSE2 where the build has it (every x86-64
// build: the package must run on any x86-64, so nothing past the baseline);
// plain loops anywhere else (the browser build), with the same results lane
// by lane: every operation here is one IEEE operation per lane, in the same
// order on both paths.
//
// Internal to the physics layer.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rr::physics::lanes {

constexpr int kWidth = 4;

#if defined(__SSE2__)

struct F {
  __m128 m;
};
struct Mask {
  __m128 m;
};

inline F load(const float* p) { return {_mm_load_ps(p)}; }  // p 16-byte aligned
inline F loadAny(const float* p) { return {_mm_loadu_ps(p)}; }
inline void store(float* p, F a) { _mm_store_ps(p, a.m); }
inline F splat(float x) { return {_mm_set1_ps(x)}; }
inline F operator+(F a, F b) { return {_mm_add_ps(a.m, b.m)}; }
inline F operator-(F a, F b) { return {_mm_sub_ps(a.m, b.m)}; }
inline F operator*(F a, F b) { return {_mm_mul_ps(a.m, b.m)}; }
inline F operator/(F a, F b) { return {_mm_div_ps(a.m, b.m)}; }
inline Mask less(F a, F b) { return {_mm_cmplt_ps(a.m, b.m)}; }
inline Mask greater(F a, F b) { return {_mm_cmpgt_ps(a.m, b.m)}; }
inline Mask notZero(F a) { return {_mm_cmpneq_ps(a.m, _mm_setzero_ps())}; }
inline Mask operator|(Mask a, Mask b) { return {_mm_or_ps(a.m, b.m)}; }
// mask ? a : b, lane by lane.
inline F select(Mask mask, F a, F b) { return {_mm_or_ps(_mm_and_ps(mask.m, a.m), _mm_andnot_ps(mask.m, b.m))}; }
// mask ? a : 0.
inline F keep(Mask mask, F a) { return {_mm_and_ps(mask.m, a.m)}; }
inline bool any(Mask mask) { return _mm_movemask_ps(mask.m) != 0; }
inline Mask none() { return {_mm_setzero_ps()}; }
// Rows to columns: four (x, y, z, w) loads become x, y, z and w of the lanes.
inline void transpose(F& a, F& b, F& c, F& d) { _MM_TRANSPOSE4_PS(a.m, b.m, c.m, d.m); }

#else

struct F {
  float v[kWidth];
};
struct Mask {
  bool v[kWidth];
};

inline F load(const float* p) { return {{p[0], p[1], p[2], p[3]}}; }
inline F loadAny(const float* p) { return load(p); }
inline void store(float* p, F a) {
  for (int i = 0; i < kWidth; ++i) p[i] = a.v[i];
}
inline F splat(float x) { return {{x, x, x, x}}; }
#define RR_LANES_OP(op)                                         \
  inline F operator op(F a, F b) {                              \
    F r;                                                        \
    for (int i = 0; i < kWidth; ++i) r.v[i] = a.v[i] op b.v[i]; \
    return r;                                                   \
  }
RR_LANES_OP(+)
RR_LANES_OP(-)
RR_LANES_OP(*)
RR_LANES_OP(/)
#undef RR_LANES_OP
inline Mask less(F a, F b) {
  Mask r;
  for (int i = 0; i < kWidth; ++i) r.v[i] = a.v[i] < b.v[i];
  return r;
}
inline Mask greater(F a, F b) { return less(b, a); }
inline Mask notZero(F a) {
  Mask r;
  for (int i = 0; i < kWidth; ++i) r.v[i] = a.v[i] != 0.0f;
  return r;
}
inline Mask operator|(Mask a, Mask b) {
  Mask r;
  for (int i = 0; i < kWidth; ++i) r.v[i] = a.v[i] || b.v[i];
  return r;
}
inline F select(Mask mask, F a, F b) {
  F r;
  for (int i = 0; i < kWidth; ++i) r.v[i] = mask.v[i] ? a.v[i] : b.v[i];
  return r;
}
inline F keep(Mask mask, F a) { return select(mask, a, splat(0.0f)); }
inline bool any(Mask mask) { return mask.v[0] || mask.v[1] || mask.v[2] || mask.v[3]; }
inline Mask none() { return {{false, false, false, false}}; }
inline void transpose(F& a, F& b, F& c, F& d) {
  F in[4] = {a, b, c, d};
  F* out[4] = {&a, &b, &c, &d};
  for (int i = 0; i < kWidth; ++i)
    for (int j = 0; j < kWidth; ++j) out[i]->v[j] = in[j].v[i];
}

#endif

}  // namespace rr::physics::lanes
