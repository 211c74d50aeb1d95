// Visibility of the model-object library's exported classes. The library is
// built with hidden visibility; only what carries VTX_OBJECTS_API is exported.
#ifndef VTXDB_VTXOBJECTSEXPORT_H
#define VTXDB_VTXOBJECTSEXPORT_H

#if defined(__GNUC__)
#define VTX_OBJECTS_API __attribute__((visibility("default")))
#else
#define VTX_OBJECTS_API
#endif

#endif
