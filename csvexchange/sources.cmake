list(APPEND KW53csv_SOURCES
  src/CKW53csvArchiveBase.cpp
)
