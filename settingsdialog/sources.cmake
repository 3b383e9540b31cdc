list(APPEND KW53BS_SOURCES
  src/SettingTables.cpp
  src/CDataList.cpp
  src/CGeneralPage.cpp
  src/CGeneralDlgs.cpp
  src/CSettingsUpdate.cpp
  src/CGeneralTab.cpp
  src/DoModalGeneralTab.cpp
)
