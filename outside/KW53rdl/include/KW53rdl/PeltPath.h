// Path helpers of the family: joining components, making and removing
// folder trees, and the store data root.
//
// Paths use the platform separator '/'. Components handed in may still carry
// the Windows separator '\\'; it is read as a separator too, because the
// family's callers build paths both ways.
#pragma once

#include "KW53rdl/KW53rdlExport.h"

// Appends pszPart to pszPath (a KW53_PATH_BUFFER buffer) as one more
// component, with exactly one '/' between: separators at the end of pszPath
// and at the start of pszPart are merged, a '\\' inside pszPart becomes '/'.
// An empty pszPath becomes pszPart; an empty pszPart changes nothing.
// 1 on success. When the result would exceed 260 characters, pszPath is left
// unchanged and the result is 0.
KW53RDL_API int PeltAddPath(char* pszPath, const char* pszPart);

// Makes the folder with all missing parents. 1 when the folder exists
// afterwards (also when it existed before), 0 otherwise (a file in the way,
// no permission, empty path, a path longer than 260 characters).
KW53RDL_API int PeltMakeDirectoryEx(const char* pszFolder);

// Removes the folder with everything in it. 1 when it is gone afterwards (or
// never was there), 0 when something could not be removed (what could be
// removed is gone). Symbolic links are removed, never followed: a link to a
// folder, inside or given itself, loses only the link. A path longer than
// 260 characters is refused (0) and nothing is removed.
KW53RDL_API int PeltDeleteDirectory(const char* pszFolder);

// The store data root (CBasePath::GetEcrDatasPath) into a KW53_PATH_BUFFER
// buffer; 1 on success.
KW53RDL_API int PeltGetKW53EcrDatasPath(char* pszFolder);
