list(APPEND KW53crp_SOURCES
  src/CTextPgmConv.cpp
)
