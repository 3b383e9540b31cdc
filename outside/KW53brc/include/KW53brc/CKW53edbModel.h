// CKW53edbModel: the model reader of the register family (see
// CKW53edbModelBase).
#pragma once

#include "KW53brc/CKW53edbModelBase.h"

class KW53BRC_API CKW53edbModel : public CKW53edbModelBase {
public:
    CKW53edbModel() : CKW53edbModelBase(1) {}
};
