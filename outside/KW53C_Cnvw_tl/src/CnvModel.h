// CCnvModel: what one conversion knows of its model: the definition file
// (fields of every program file) and the machine the data belong to, found
// through the store database from the definition's model name.
#pragma once

#include <string>

#include "CnvLog.h"
#include "KW53ini/CKW53iniDefinition.h"

struct CnvMachine {
    std::string strIndentName;
    std::string strModelName;
    std::string strMcnCode;
    int nFamily = 1;
    int nModelNo = 0;
    int nMcnValue = 0;
    unsigned long dwConvFlags = 0;
    unsigned char byMachineId = 0;
};

class CCnvModel {
public:
    // Reads the definition and looks its machine up; false with the problem
    // in the log.
    bool Load(const char* pszDefFile, CCnvLog& log);

    const CKW53iniDefinition& GetDefinition() const { return m_def; }
    const CnvMachine& GetMachine() const { return m_machine; }

    // Bytes of one binary record of a file: the sum of its field widths.
    static int GetRecordSize(const CKW53iniDefinition::FileDef& file);

private:
    bool FindMachine(CCnvLog& log);

    CKW53iniDefinition m_def;
    CnvMachine m_machine;
};
