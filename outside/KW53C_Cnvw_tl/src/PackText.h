// Pack text in and out: the text form the archive writes (a pack header
// line, then per program file its header line, its file line and its record
// lines, every line ended by CR LF), checked strictly against the model's
// definition, and written back byte for byte from what was read.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "CnvLog.h"
#include "CnvPack.h"
#include "KW53ini/CKW53iniDefinition.h"

// The longest header or file line taken, without its CR LF: with it, what a
// program file reader's line buffer holds.
constexpr std::size_t kPackMaxLineBytes = 1021;

// Reads pack text into pack; every problem goes to the log with the line
// number ("name(line): ..."). The pack is complete only when the log has none.
void ReadPackText(const std::string& text, const std::string& strName, const CKW53iniDefinition& def, CnvPack& pack,
                  CCnvLog& log);

// The pack text of a pack whose files the definition has (as the binary
// reader leaves it), handed to put a piece at a time, so that a large pack
// text is never held whole; false as soon as put gives false.
// The bytes WritePackText gives for pack, all of them.
std::size_t PackTextSize(const CnvPack& pack, const CKW53iniDefinition& def);

bool WritePackText(const CnvPack& pack, const CKW53iniDefinition& def,
                   const std::function<bool(const char* pBytes, std::size_t nCount)>& put);

// The pack header line without its CR LF: "C","n:P0" + %03d + :"
std::string PackHeaderLine(int nFileNo);

// The file number a file line names in its characters 6 to 12 ("FILEnnn",
// followed by the closing quote), or -1.
int FileNoOfFileLine(const std::string& strLine);
