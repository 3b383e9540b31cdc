/*
 * Hands out the field layout of one program file as a flat array. A caller can ask GetPGMFieldCnt
 * for the size, provide that many FIELD_INFO elements and let GetPGMFileField fill them in
 * definition order.
 */
#include <cstring>

#include "KW53ini/CKW53iniFILExxxx.h"
#include "KW53ini/CKW53iniOesFILExxxx.h"

// The field definitions of program files.

CKW53iniRegOesFILExxxx::CKW53iniRegOesFILExxxx(const char* modelName, int storeNo, int isOes) : CKW53iniRegOesBase(modelName, storeNo, isOes) {}
CKW53iniRegOesFILExxxx::CKW53iniRegOesFILExxxx(const char* definitionFile, int isOes) : CKW53iniRegOesBase(definitionFile, isOes) {}
CKW53iniFILExxxx::CKW53iniFILExxxx(const char* modelName, int storeNo, int isOes) : CKW53iniRegOesFILExxxx(modelName, storeNo, isOes) {}
CKW53iniFILExxxx::CKW53iniFILExxxx(const char* definitionFile, int isOes) : CKW53iniRegOesFILExxxx(definitionFile, isOes) {}
CKW53iniOesFILExxxx::CKW53iniOesFILExxxx(const char* modelName, int storeNo, int isOes) : CKW53iniRegOesFILExxxx(modelName, storeNo, isOes) {}
CKW53iniOesFILExxxx::CKW53iniOesFILExxxx(const char* definitionFile, int isOes) : CKW53iniRegOesFILExxxx(definitionFile, isOes) {}

// An unknown file and a file without fields both give 0.
int CKW53iniRegOesFILExxxx::GetPGMFieldCnt(int fileNo) const {
    const CKW53iniDefinition* def = Def();
    const CKW53iniDefinition::FileDef* file = def ? def->FindFile(fileNo) : nullptr;
    return file ? static_cast<int>(file->fields.size()) : 0;
}

int CKW53iniRegOesFILExxxx::GetPGMFileField(int fileNo, FIELD_INFO* array, int count, int /*reserved*/) const {
    if (array == nullptr || count < 1) return 0;
    // The whole array is reset before the lookup, so elements beyond the returned number, or all
    // of them when the file is unknown, hold default values. The caller must therefore really own
    // count elements.
    for (int i = 0; i < count; ++i) array[i] = FIELD_INFO{};
    const CKW53iniDefinition* def = Def();
    const CKW53iniDefinition::FileDef* file = def ? def->FindFile(fileNo) : nullptr;
    if (file == nullptr) return 0;
    int filled = 0;
    for (const CKW53iniDefinition::FieldDef& field : file->fields) {
        // Stops at the caller's limit: with five fields and a count of 3, the first three are
        // copied and 3 is returned. The cut is not reported, so compare with GetPGMFieldCnt to
        // notice it.
        if (filled == count) break;
        FIELD_INFO& info = array[filled++];
        info.fieldNo = field.nFieldNo;
        // Two widths are passed on: this one is computed by the field definition, while unitWidth
        // below is the stored nWidth.
        info.width = field.GetLineWidth();
        info.kind = field.nKind;
        info.unitWidth = field.nWidth;
        info.baseField = field.bBase ? 1 : 0;
        info.fileNo = fileNo;
    }
    return filled;
}
