# Menus and their commands, the environment dialog, the About box and the help viewer.
qt_add_resources(SORVANE_ICON_SOURCES ${PROJECT_SOURCE_DIR}/resources/sorvane_icons.qrc)
list(APPEND SORVANE_UI_SOURCES
    AboutDialog.cpp AboutDialog.h
    DialogGeometry.h
    EditorLaunch.cpp EditorLaunch.h
    EnvSetupDialog.cpp EnvSetupDialog.h
    FilePicker.cpp FilePicker.h
    HelpViewer.cpp HelpViewer.h
    MainMenu.cpp MainMenu.h
    MenuTexts.h
    QtJapanese.cpp QtJapanese.h
    ${SORVANE_ICON_SOURCES}
)
