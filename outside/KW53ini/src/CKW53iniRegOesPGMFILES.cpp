/*
 * Answers queries on a definition's program file list, by position or by file number, with the
 * title if wanted. The three queries start from Def() and take a null definition as an empty list,
 * so they answer 0 instead of failing. The derived constructors here only pass their arguments
 * down to the shared base.
 */
#include "IniText.h"
#include "KW53ini/CKW53iniOesPGMFILES.h"
#include "KW53ini/CKW53iniPGMFILES.h"
#include "platform/boundedcopy.h"

// The program file list of a model with titles.

namespace {

// The queries get a bare pointer, so a caller's title array must hold at least this many bytes:
// 256 characters and the closing zero.
constexpr std::size_t kTitleBuffer = 257;

}  // namespace

CKW53iniRegOesPGMFILES::CKW53iniRegOesPGMFILES(const char* modelName, int storeNo, int isOes) : CKW53iniRegOesBase(modelName, storeNo, isOes) {}
CKW53iniRegOesPGMFILES::CKW53iniRegOesPGMFILES(const char* definitionFile, int isOes) : CKW53iniRegOesBase(definitionFile, isOes) {}
CKW53iniPGMFILES::CKW53iniPGMFILES(const char* modelName, int storeNo, int isOes) : CKW53iniRegOesPGMFILES(modelName, storeNo, isOes) {}
CKW53iniPGMFILES::CKW53iniPGMFILES(const char* definitionFile, int isOes) : CKW53iniRegOesPGMFILES(definitionFile, isOes) {}
CKW53iniOesPGMFILES::CKW53iniOesPGMFILES(const char* modelName, int storeNo, int isOes) : CKW53iniRegOesPGMFILES(modelName, storeNo, isOes) {}
CKW53iniOesPGMFILES::CKW53iniOesPGMFILES(const char* definitionFile, int isOes) : CKW53iniRegOesPGMFILES(definitionFile, isOes) {}

int CKW53iniRegOesPGMFILES::GetValueCount() const {
    const CKW53iniDefinition* def = Def();
    return def ? static_cast<int>(def->GetFiles().size()) : 0;
}

int CKW53iniRegOesPGMFILES::GetValueFromIndex(int index, int* fileNo, char* title) const {
    const CKW53iniDefinition* def = Def();
    // The range is checked before anything is written, so a refused index leaves both outputs as
    // they were.
    if (def == nullptr || index < 0 || index >= static_cast<int>(def->GetFiles().size())) return 0;
    const CKW53iniDefinition::FileDef& file = def->GetFiles()[static_cast<std::size_t>(index)];
    if (fileNo) *fileNo = file.nFileNo;
    if (title) (void)plat::CopyRefusing(title, kTitleBuffer, file.strTitle);
    return 1;
}

int CKW53iniRegOesPGMFILES::GetValueFromFileNo(int fileNo, char* title) const {
    // Emptied before the lookup, so an unknown file number leaves no title from an earlier call.
    if (title) title[0] = '\0';
    const CKW53iniDefinition* def = Def();
    const CKW53iniDefinition::FileDef* file = def ? def->FindFile(fileNo) : nullptr;
    if (file == nullptr) return 0;
    if (title) (void)plat::CopyRefusing(title, kTitleBuffer, file->strTitle);
    return 1;
}
