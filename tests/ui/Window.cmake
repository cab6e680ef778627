# GUI tests of the main window, driven by object name on the offscreen platform.
add_executable(window_screenshots ${CMAKE_CURRENT_SOURCE_DIR}/WindowScreenshots.cpp)
sorvane_configure(window_screenshots)
target_link_libraries(window_screenshots PRIVATE sorvane_ui Qt6::Test)

sorvane_add_test(test_mainwindow SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/TestMainWindow.cpp LIBS sorvane_ui)
