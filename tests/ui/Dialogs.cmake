# GUI tests of the menus, the environment dialog, the About box and the help viewer.
set(SORVANE_DIALOG_TESTS menus TestMenus envsetup TestEnvSetup about TestAbout)
while(SORVANE_DIALOG_TESTS)
    list(POP_FRONT SORVANE_DIALOG_TESTS name source)
    sorvane_add_test(test_${name}
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/${source}.cpp ${CMAKE_CURRENT_LIST_DIR}/FakeMenuHost.h
        LIBS sorvane_ui)
    target_compile_definitions(test_${name} PRIVATE SORVANE_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
endwhile()
