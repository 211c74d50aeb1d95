// The global pieces that the gSOAP runtime library links against: the SOAP
// Header/Fault serialisers (generated outside the VTX_120 namespace) and the
// process-wide namespace table. They share one translation unit so that a
// static link that needs the serialisers also takes the table.
#include "envC.cpp"
#include "OstrellBinding.nsmap"
