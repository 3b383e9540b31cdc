// The converter's entry points: pack text to the register's binary form and
// back, checked record by record against the model's definition file.
//
// Callers may rely on: no exception leaves a call; 0 is success, any other
// result one of CnvResult.h; the output file is written atomically, so a
// failed call leaves no partial output (an existing file at the output path
// stays as it was); the binary file turns back into the very bytes of the
// pack text it was made from. Each call writes its log "ECR.LOG" into the
// working folder (the definition file's FOLDER_AUTOPGM at the time of the
// call, else the folder of the output file): one line per problem, and a
// closing line with the result. Cnv_DeleteLogFile removes the log of the
// last call. Calls are serialised inside the library.
//
// A request's nFlags with CNV_WORK_OUTPUT says that the output is a work
// file of the caller's operation, which deletes it again: it is still
// written whole or not at all, but not flushed to disk, and neither is the
// log of a call that succeeds (the caller removes it). Without the flag the
// output and the log are flushed, as files that are kept.
#pragma once

#include "KW53C_Cnvw_tl/CNVDATATOTEXT.h"
#include "KW53C_Cnvw_tl/CNVTEXTTODATA.h"
#include "KW53C_Cnvw_tl/CnvResult.h"
#include "KW53C_Cnvw_tl/KW53C_Cnvw_tlExport.h"

#define CNV_WORK_OUTPUT 1

extern "C" {

KW53C_CNVW_TL_API int Cnv_TextToData(CNVTEXTTODATA request);
KW53C_CNVW_TL_API int Cnv_DataToText(CNVDATATOTEXT request, int nReserved);
// 0 when the log of the last call is gone (or there was none).
KW53C_CNVW_TL_API int Cnv_DeleteLogFile();

// Our own additions for the runner ZLINKW.
// Checks a binary file against a definition file as Cnv_DataToText does,
// writing nothing but the log (in the AUTOPGM folder, else the binary's folder).
KW53C_CNVW_TL_API int Cnv_CheckData(const char* pszDefFile, const char* pszBinFile);
// The path of the last call's log into a buffer of nSize bytes (always
// zero-terminated); 1, or 0 with an empty text when there is none or it does not fit.
KW53C_CNVW_TL_API int Cnv_GetLogFilePath(char* pszPath, int nSize);
// Our own quick look at a binary file, for callers that must refuse what is
// no binary file of this converter before anything else: reads its first
// 384 bytes and its size only, needs no definition, writes no log. 0 when
// the header holds (magic, version, the sizes it gives, the file table
// within the file) and the file is no larger than a call reads; else
// CNV_ERR_BIN_MISSING, _TRUNCATED, _MAGIC, _VERSION, _SIZE or _LAYOUT as a
// full read would give. A 0 promises nothing about the checksum or the
// records.
KW53C_CNVW_TL_API int Cnv_CheckDataHeader(const char* pszBinFile);
}

#include <string>

// Our own in-memory forms of the two conversions, for the archive's chain,
// whose pack text and binary data are steps of one operation: the pack
// text is taken from (or given into) memory instead of a file. The request
// is the file call's: its paths name the files for the log (its place
// and the names in its lines, as the file call would), and the pack text
// file named is neither read nor written.
//
// Cnv_TextToDataInMemory reads the pack text from *pText (emptied: the
// records are the peak, not the text beside them) and gives the binary
// data in *pBinary, writing no binary file; without pBinary it only
// checks that the text converts, as the file call would. It writes the
// binary file instead when the request's nFlags has CNV_WRITE_BINARY.
#define CNV_WRITE_BINARY 2
KW53C_CNVW_TL_API int Cnv_TextToDataInMemory(CNVTEXTTODATA request, std::string* pText, std::string* pBinary);
// Cnv_DataToTextInMemory reads the binary file as Cnv_DataToText does and
// gives the pack text in *pText, writing no pack text file.
KW53C_CNVW_TL_API int Cnv_DataToTextInMemory(CNVDATATOTEXT request, std::string* pText);
