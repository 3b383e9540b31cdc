#include "IniText.h"
#include "KW53ini/CKW53iniOesCF.h"
#include "platform/boundedcopy.h"

// The converter's working-folder setting of a definition file.

CKW53iniRegOesCF::CKW53iniRegOesCF(const char* modelName, int storeNo, int isOes) : CKW53iniRegOesBase(modelName, storeNo, isOes) {}
CKW53iniRegOesCF::CKW53iniRegOesCF(const char* definitionFile, int isOes) : CKW53iniRegOesBase(definitionFile, isOes) {}
CKW53iniOesCF::CKW53iniOesCF(const char* modelName, int storeNo, int isOes) : CKW53iniRegOesCF(modelName, storeNo, isOes) {}
CKW53iniOesCF::CKW53iniOesCF(const char* definitionFile, int isOes) : CKW53iniRegOesCF(definitionFile, isOes) {}

int CKW53iniRegOesCF::GetPath_FOLDER_AUTOPGM(char* folder) const {
    if (folder == nullptr) return 0;
    folder[0] = '\0';
    const CKW53iniDefinition* def = Def();
    if (def == nullptr) return 0;
    // The converter's callers hand buffers of 260 bytes.
    (void)plat::CopyRefusing(folder, MAX_PATH, def->GetAutoPgmFolder());
    return 1;
}

int CKW53iniRegOesCF::SetPath_FOLDER_AUTOPGM(const char* folder, plat::Durability durability) {
    if (Def() == nullptr) return 0;
    if (!MutableDef().SetAutoPgmFolder(folder, durability)) {
        NoteError(GetDefinition().GetErrorText());
        return 0;
    }
    return 1;
}
