# GUI tests of the menus, the environment dialog, the About box and the help viewer.
set(SORVANE_DIALOG_TESTS menus TestMenus envsetup TestEnvSetup about TestAbout menuwiring TestMenuWiring)
while(SORVANE_DIALOG_TESTS)
    list(POP_FRONT SORVANE_DIALOG_TESTS name source)
    sorvane_add_test(test_${name}
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/${source}.cpp ${CMAKE_CURRENT_LIST_DIR}/FakeMenuHost.h
        ${CMAKE_CURRENT_LIST_DIR}/IndexedChild.h LIBS sorvane_ui)
    target_compile_definitions(test_${name} PRIVATE SORVANE_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
endwhile()

# Not a test: draws the dialogs into PNG files (dialog_shots OUTPUT_FOLDER, under xvfb-run).
add_executable(dialog_shots ${CMAKE_CURRENT_LIST_DIR}/DialogShots.cpp ${CMAKE_CURRENT_LIST_DIR}/FakeMenuHost.h)
sorvane_configure(dialog_shots)
target_link_libraries(dialog_shots PRIVATE sorvane_ui Qt6::Test)
target_compile_definitions(dialog_shots PRIVATE SORVANE_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
