// The model-object library: model and solver records (CVTXModel) with their
// parameters (CVTXParameter) and ports (CVTXPort), as exchanged with the
// model database.
#ifndef VTXDB_VTXOBJECTS_H
#define VTXDB_VTXOBJECTS_H

#include "CVTXModel.h"
#include "CVTXParameter.h"
#include "CVTXPort.h"

#endif
