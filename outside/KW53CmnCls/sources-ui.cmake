# The user-interface part of KW53CmnCls: message boxes, colour buttons and,
# later, the dialog bases of the settings pages.
list(APPEND KW53CmnCls_SOURCES
  src/ui/CmnClsMessageBox.cpp
  src/ui/CColorBtn.cpp)
list(APPEND KW53CmnCls_TEST_SOURCES
  tests/ui/CmnClsUiTests.cpp)
