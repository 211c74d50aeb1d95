// The backup part of the demo: copy a stored model into a local directory,
// delete it from the database, restore it and show that it is back.
#ifndef VTX_TOOLS_DEMO_BACKUPDEMO_H
#define VTX_TOOLS_DEMO_BACKUPDEMO_H

#include <vtxdb/CVTXDatabase.h>

namespace vtx {

// Needs an open, logged-in facade with a logger attached (deletion refuses
// without one). True when every step worked.
bool RunBackupDemo(VTX_120::CVTXDatabase& database, const char* category, const char* type, const char* model);

}  // namespace vtx

#endif
