/*
 * Binds the two program-file handles to one store. Initialize reads the store record, then the
 * model of either side by the number in it, and last has GetPathInfo turn both into paths. A side
 * whose model is not found keeps its handle unchanged.
 */
#include "KW53txt/CCmnMainteBase.h"

#include "KW53brc/CKW53edbModel.h"
#include "KW53brc/CKW53edbOesModel.h"
#include "KW53brc/CKW53edbStore.h"
#include "KW53rdl/CKW53iniReg.h"
#include "KW53txt/CKW53txtOesPgmFile.h"
#include "KW53txt/CKW53txtPgmFile.h"

CCmnMainteBase::CCmnMainteBase() : m_OesPgmHandle(nullptr), m_RegPgmHandle(nullptr) {}

CCmnMainteBase::CCmnMainteBase(const CCmnMainteBase& other) = default;

CCmnMainteBase& CCmnMainteBase::operator=(const CCmnMainteBase& other) = default;

CCmnMainteBase::~CCmnMainteBase() = default;

void CCmnMainteBase::Initialize(int storeNo) {
    CKW53edbStore().GetStoreFromStoreNo(storeNo, &m_Store);

    CKW53edbOesModel oesModel;
    oesModel.InitMemberVariable();
    m_bHasOes = oesModel.GetModelFromModelNo(m_Store.nOesModelNo, &m_OesModel);

    CKW53edbModel regModel;
    regModel.InitMemberVariable();
    m_bHasRegister = regModel.GetModelFromModelNo(m_Store.nRegModelNo, &m_RegModel);

    struct Side {
        int bHas;
        int isOes;
        CPgmHandle& handle;
    };
    // Side holds its handle by reference, so the setters below change the members although the
    // list elements are const copies.
    for (const Side& side : {Side{m_bHasOes, 1, m_OesPgmHandle}, Side{m_bHasRegister, 0, m_RegPgmHandle}}) {
        if (side.bHas == 0) continue;
        // Zeroed because GetPathInfo may stop early and its result is not checked here: a path it
        // did not reach is set as an empty string.
        char ini[261] = {};
        char mainte[261] = {};
        char def[261] = {};
        GetPathInfo(ini, mainte, def, side.isOes);
        side.handle.SetIniFilePath(ini);
        side.handle.SetPgmFilePath(mainte);
        side.handle.SetDefaultPgmFilePath(def);
    }
}

int CCmnMainteBase::GetPathInfo(char* iniPath, char* maintePath, char* defaultPath, int isOes) {
    // Needs m_Store and the side's model already filled in.
    const MODEL_EDB& model = isOes ? m_OesModel : m_RegModel;
    CKW53iniReg reader(model.szModelName, m_Store.nStoreNo, isOes ? 1 : 0);
    if (reader.GetDbIniFilePath(iniPath) != 1) return 0;
    if (isOes) {
        CKW53txtOesPgmFile location(m_Store.nStoreNo);
        // The 0 asks for the path without creating the folder.
        if (location.GetMaintePath(maintePath, 0) != 1) return 0;
        location.GetDefaultPath(defaultPath);
    } else {
        CKW53txtPgmFile location(m_Store.nStoreNo);
        if (location.GetMaintePath(maintePath, 0) != 1) return 0;
        location.GetDefaultPath(defaultPath);
    }
    return 1;
}
