# The user-interface part of KW53CmnCls: message boxes, colour buttons, the
# dialog bases and value lists of the settings pages.
list(APPEND KW53CmnCls_SOURCES
  src/ui/CmnClsMessageBox.cpp
  src/ui/CColorBtn.cpp
  src/ui/CColorButton.cpp
  src/ui/CCmnBaseDlg.cpp
  src/ui/CPgmDialog.cpp
  src/ui/CNumEdit.cpp
  src/ui/CDataListBase.cpp
  src/ui/CmnClsControls.cpp)
list(APPEND KW53CmnCls_TEST_SOURCES
  tests/ui/CmnClsUiTests.cpp
  tests/ui/DialogBaseTests.cpp)
