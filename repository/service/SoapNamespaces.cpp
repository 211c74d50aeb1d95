// The one definition of the process-wide gSOAP namespace table. The proxy
// and the service set their own copy on their context; this global serves
// contexts made without either (tests that serialise messages to strings).
#include "VTX_120H.h"
#include "OstrellBinding.nsmap"
