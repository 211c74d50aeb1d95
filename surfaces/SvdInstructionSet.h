// Which processor instructions the decomposition's kernels use: the widest
// the processor offers (512-bit vectors, else AVX2 with fused multiply-adds,
// else the baseline x86-64 set). A thread can cap its kernels at a lower set
// with SvdInstructionCap, so that a test can compare the versions on the
// same machine. The cap is per thread; the processor's features are looked
// up once per process.
#ifndef VTX_SURFACES_SVDINSTRUCTIONSET_H
#define VTX_SURFACES_SVDINSTRUCTIONSET_H

namespace VTX_120 {

enum class SvdInstructions { Baseline, Avx2Fma, Avx512 };

inline SvdInstructions processorSvdInstructions() {
  static const SvdInstructions best = __builtin_cpu_supports("avx512f") ? SvdInstructions::Avx512
                                      : __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")
                                          ? SvdInstructions::Avx2Fma
                                          : SvdInstructions::Baseline;
  return best;
}

inline SvdInstructions& svdInstructionCap() {
  static thread_local SvdInstructions cap = SvdInstructions::Avx512;
  return cap;
}

// The set the calling thread's kernels use.
inline SvdInstructions svdInstructions() {
  const SvdInstructions best = processorSvdInstructions();
  return svdInstructionCap() < best ? svdInstructionCap() : best;
}

// Caps the calling thread's decomposition kernels at `cap` while it lives.
class SvdInstructionCap {
 public:
  explicit SvdInstructionCap(SvdInstructions cap) : previous_(svdInstructionCap()) { svdInstructionCap() = cap; }
  ~SvdInstructionCap() { svdInstructionCap() = previous_; }
  SvdInstructionCap(const SvdInstructionCap&) = delete;
  SvdInstructionCap& operator=(const SvdInstructionCap&) = delete;

 private:
  SvdInstructions previous_;
};

}  // namespace VTX_120

#endif
