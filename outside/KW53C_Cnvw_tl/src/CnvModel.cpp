/*
 * Loads a definition file and finds the machine its model name belongs to. The lookup has two
 * steps: the model database turns the name into an identification name and a model number, and the
 * machine information turns one of these into the machine's values. Record sizes come from the
 * definition's fields alone.
 */
#include "CnvModel.h"

#include "KW53C_Cnvw_tl/CnvResult.h"
#include "KW53brc/CKW53edbModel.h"
#include "KW53brc/CKW53edbOesModel.h"
#include "KW53rdl/CMdlInfo.h"
#include "platform/shellpath.h"

bool CCnvModel::Load(const char* pszDefFile, CCnvLog& log) {
    if (!PathFileExistsA(pszDefFile) || PathIsDirectoryA(pszDefFile)) {
        log.Problem(CNV_ERR_DEF_MISSING, std::string("definition file not found: ") + CCnvLog::Quote(pszDefFile, 260));
        return false;
    }
    if (!m_def.Load(pszDefFile)) {
        log.Problem(CNV_ERR_DEF_BAD, "definition file refused: " + CCnvLog::Quote(m_def.GetErrorText(), 400));
        return false;
    }
    return FindMachine(log);
}

bool CCnvModel::FindMachine(CCnvLog& log) {
    const std::string& strModel = m_def.GetModelName();
    // The definition says its side; one that does not is looked for among
    // the registers first, since most definitions are register ones.
    const int nSide = m_def.GetSide();
    for (int nFamily : {1, 0}) {
        // Side 0 leaves only family 1, side 1 only family 0; any other value tries both.
        if ((nSide == 0 && nFamily == 0) || (nSide == 1 && nFamily == 1)) continue;
        MODEL_EDB model{};
        int bFound = 0;
        if (nFamily == 1) {
            CKW53edbModel reader;
            reader.InitMemberVariable();
            bFound = reader.GetModelFromModelName(strModel.c_str(), &model);
        } else {
            CKW53edbOesModel reader;
            reader.InitMemberVariable();
            bFound = reader.GetModelFromModelName(strModel.c_str(), &model);
        }
        if (!bFound) continue;
        Machine_Information info;
        CMdlInfo mdl;
        // The model number is tried only when the identification name fails; if both fail, the
        // next family still gets its turn.
        if (!mdl.GetMcnInfoForIndentName(nFamily, model.szIndentName, &info) &&
            !mdl.GetMcnInfoForModelNo(nFamily, model.nModelNo, &info)) {
            continue;
        }
        // Filled only on success, so a failed lookup leaves m_machine as it was.
        m_machine.strIndentName = info.indentName.GetString();
        m_machine.strModelName = strModel;
        m_machine.strMcnCode = info.mcnCode.GetString();
        m_machine.nFamily = nFamily;
        m_machine.nModelNo = info.modelNo;
        m_machine.nMcnValue = info.mcnValue;
        m_machine.dwConvFlags = info.convFlags;
        m_machine.byMachineId = info.idCode;
        return true;
    }
    log.Problem(CNV_ERR_MACHINE_UNKNOWN,
                "the machine information does not know model " + CCnvLog::Quote(strModel) + " of the definition file");
    return false;
}

// Widths of 4, 10 and 2 give 16; a file without fields gives 0.
int CCnvModel::GetRecordSize(const CKW53iniDefinition::FileDef& file) {
    int nSize = 0;
    for (const auto& field : file.fields) nSize += field.nWidth;
    return nSize;
}
