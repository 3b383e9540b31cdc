// ZLINKW: reads a request string, runs the converter for it and keeps its
// own ECR.LOG in the working folder.
#include "ZLINKW/InitZLINKW.h"

#include <cstring>
#include <string>
#include <vector>

#include "KW53C_Cnvw_tl/Cnvw_tl.h"
#include "platform/atomicfile.h"
#include "platform/wholefile.h"
#include "platform/winfile.h"

namespace {

// Words separated by blanks; a word in double quotes may hold blanks.
bool SplitWords(const std::string& strRequest, std::vector<std::string>& words) {
    std::size_t i = 0;
    while (i < strRequest.size()) {
        while (i < strRequest.size() && (strRequest[i] == ' ' || strRequest[i] == '\t')) ++i;
        if (i >= strRequest.size()) break;
        std::string word;
        if (strRequest[i] == '"') {
            const std::size_t end = strRequest.find('"', i + 1);
            if (end == std::string::npos) return false;
            word = strRequest.substr(i + 1, end - i - 1);
            i = end + 1;
            if (i < strRequest.size() && strRequest[i] != ' ' && strRequest[i] != '\t') return false;
        } else {
            while (i < strRequest.size() && strRequest[i] != ' ' && strRequest[i] != '\t') word += strRequest[i++];
        }
        words.push_back(word);
    }
    return true;
}

std::string Upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

// Bounded copy into a 260-byte request field. A path that does not fit
// fills the field without its zero, which the converter refuses as too long.
void PutPath(char* pField, const std::string& strPath) {
    std::memset(pField, 0, 260);
    std::memcpy(pField, strPath.data(), strPath.size() < 260 ? strPath.size() : 260);
}

// The converter's log, which is a few lines; a log that cannot be read is
// named instead, so the run's own log never claims it was empty.
std::string ReadConverterLog(const char* pszPath) {
    std::string text;
    const DWORD dwErr = plat::ReadWholeFile(pszPath, &text, 1u << 20);
    if (dwErr == ERROR_SUCCESS) return text;
    return std::string("ZLINKW: the converter's log ") + pszPath + " cannot be read: " + plat::DescribeError(dwErr) +
           "\r\n";
}

int Run(const std::vector<std::string>& words) {
    const std::string strVerb = Upper(words[0]);
    if (strVerb == "CONVERT") {
        if (words.size() < 2) return ZLINKW_ERR_ARGUMENTS;
        const std::string strWay = Upper(words[1]);
        if (strWay != "TEXT2BIN" && strWay != "BIN2TEXT") return ZLINKW_ERR_UNKNOWN_REQUEST;
        if (words.size() != 5) return ZLINKW_ERR_ARGUMENTS;
        if (strWay == "TEXT2BIN") {
            CNVTEXTTODATA request{};
            PutPath(request.szDefFile, words[2]);
            PutPath(request.szPackFile, words[3]);
            PutPath(request.szBinFile, words[4]);
            return Cnv_TextToData(request);
        }
        CNVDATATOTEXT request{};
        request.nMode = 5;
        PutPath(request.szDefFile, words[2]);
        PutPath(request.szBinFile, words[3]);
        PutPath(request.szPackFile, words[4]);
        return Cnv_DataToText(request, 0);
    }
    if (strVerb == "CHECK") {
        if (words.size() != 3) return ZLINKW_ERR_ARGUMENTS;
        return Cnv_CheckData(words[1].c_str(), words[2].c_str());
    }
    return ZLINKW_ERR_UNKNOWN_REQUEST;
}

// ECR.LOG in the working folder: the request, the converter's lines, the result.
void WriteLog(const std::string& strRequest, const std::string& strConverterLog, int nResult) {
    std::string text = "ZLINKW: " + strRequest + "\r\n" + strConverterLog;
    if (!strConverterLog.empty() && strConverterLog.back() != '\n') text += "\r\n";
    text += "ZLINKW: result " + std::to_string(nResult) + "\r\n";
    char szDir[261] = {};
    const DWORD n = GetCurrentDirectoryA(sizeof szDir, szDir);
    if (n == 0 || n >= sizeof szDir) return;
    std::string strPath = szDir;
    if (strPath.empty() || strPath.back() != '/') strPath += '/';
    strPath += "ECR.LOG";
    plat::AtomicWriteFile(strPath.c_str(), text.data(), text.size());
}

}  // namespace

extern "C" int InitZLINKW(const char* request, int /*reserved*/) {
    try {
        const std::string strRequest = request ? request : "";
        std::vector<std::string> words;
        int nResult = 0;
        bool bRan = false;
        if (!SplitWords(strRequest, words)) {
            nResult = ZLINKW_ERR_ARGUMENTS;
        } else if (words.empty()) {
            nResult = ZLINKW_ERR_NO_REQUEST;
        } else {
            nResult = Run(words);
            bRan = nResult < ZLINKW_ERR_NO_REQUEST || nResult > ZLINKW_ERR_INTERNAL;
        }
        // The converter's own log joins ours, so one file tells the whole run.
        std::string strConverterLog;
        char szLog[261] = {};
        if (bRan && Cnv_GetLogFilePath(szLog, sizeof szLog)) {
            strConverterLog = ReadConverterLog(szLog);
            Cnv_DeleteLogFile();
        }
        WriteLog(strRequest, strConverterLog, nResult);
        return nResult;
    } catch (...) {
        return ZLINKW_ERR_INTERNAL;
    }
}
