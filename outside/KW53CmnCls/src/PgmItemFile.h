// A program file image and the place of one program item in it. Internal to
// KW53CmnCls: the outside libraries cannot use KW53txt's reader.
#pragma once

#include <string>

#include "KW53ini/CKW53iniDefinition.h"
#include "platform/status.h"

namespace kw53cmn {

class CPgmItemFile {
public:
    // Reads FILEnnnP.TXT of the folder, or says why it cannot.
    plat::Status Read(const char* pszFolder, int nFileNo);

    // Finds where the item's value sits: *pPos is its first byte in the
    // image, *pLength its length in the record line (two digits per byte of
    // a data field). Every byte it names lies inside one record line.
    // Refused, with why, when the file does not match the definition.
    plat::Status Locate(const CKW53iniDefinition::FileDef& file, const CKW53iniDefinition::ItemDef& item,
                        std::size_t* pPos, std::size_t* pLength) const;

    const std::string& GetImage() const { return m_strImage; }
    std::string& GetImage() { return m_strImage; }
    const std::string& GetPath() const { return m_strPath; }

    // Writes the image back over the file, atomically.
    plat::Status Write() const;

private:
    std::string m_strPath;
    std::string m_strImage;
};

}  // namespace kw53cmn
