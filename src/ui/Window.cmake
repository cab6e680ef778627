# The main window, its pages and bindings, and the file panel.
list(APPEND SORVANE_UI_SOURCES
    FilePanel.cpp FilePanel.h
    OptionBinding.cpp OptionBinding.h
    TwipsLayout.cpp TwipsLayout.h
    WindowJobHost.cpp WindowJobHost.h
    WindowPages.cpp WindowPages.h)
