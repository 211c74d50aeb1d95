// Which processor instructions the decomposition's kernels use: the widest
// the processor offers (AVX2, and fused multiply-adds in the matrix
// products), or the baseline x86-64 set. A thread can hold its kernels to the
// baseline with BaselineSvdKernels, so that a test can compare the two
// versions on the same machine. The choice is per thread; the processor's
// features are looked up once per process.
#ifndef VTX_SURFACES_SVDINSTRUCTIONSET_H
#define VTX_SURFACES_SVDINSTRUCTIONSET_H

namespace VTX_120 {

inline bool& svdKernelsHeldToBaseline() {
  static thread_local bool held = false;
  return held;
}

inline bool svdUsesAvx2() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported && !svdKernelsHeldToBaseline();
}

inline bool svdUsesFma() {
  static const bool supported = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return supported && !svdKernelsHeldToBaseline();
}

// Holds the calling thread's decomposition kernels to the baseline
// instructions while it lives.
class BaselineSvdKernels {
 public:
  BaselineSvdKernels() : previous_(svdKernelsHeldToBaseline()) { svdKernelsHeldToBaseline() = true; }
  ~BaselineSvdKernels() { svdKernelsHeldToBaseline() = previous_; }
  BaselineSvdKernels(const BaselineSvdKernels&) = delete;
  BaselineSvdKernels& operator=(const BaselineSvdKernels&) = delete;

 private:
  bool previous_;
};

}  // namespace VTX_120

#endif
