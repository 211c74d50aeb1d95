// Visibility of the database library's exported class. The library is built
// with hidden visibility; only what carries VTX_DB_API is exported.
#ifndef VTXDB_VTXDATABASEEXPORT_H
#define VTXDB_VTXDATABASEEXPORT_H

#if defined(__GNUC__)
#define VTX_DB_API __attribute__((visibility("default")))
#else
#define VTX_DB_API
#endif

#endif
