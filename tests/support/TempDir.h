// The temporary-directory helper of tools/launch, under the tests' namespace.
// The path is spelled out because a plain "TempDir.h" would find this file.
#ifndef VTX_TESTS_SUPPORT_TEMPDIR_H
#define VTX_TESTS_SUPPORT_TEMPDIR_H

#include "../../tools/launch/TempDir.h"

namespace vtxtest {
using vtx::TempDir;
}  // namespace vtxtest

#endif
