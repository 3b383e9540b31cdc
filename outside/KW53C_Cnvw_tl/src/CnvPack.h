// The content of a pack text file as the converter holds it between the two
// forms: per file its header and file lines as they stand and its records
// in binary form (character fields as their bytes, data fields as the bytes
// their hexadecimal digits stand for).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CnvFile {
    int nFileNo = 0;
    std::uint32_t dwFlags = 0;  // kCnvFileLowerCase, kCnvFileSharedHeader
    int nFirstRecordNo = 0;
    int nRecordCount = 0;
    int nNumberWidth = 0;
    int nRecordSize = 0;
    std::string strHeaderLine;  // without its CR LF; empty with kCnvFileSharedHeader
    std::string strFileLine;    // without its CR LF
    std::string records;        // nRecordCount * nRecordSize bytes
};

struct CnvPack {
    int nPackFileNo = 0;
    std::vector<CnvFile> files;
};
