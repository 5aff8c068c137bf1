# Adding files, list files, selection tracking (core) and the list's commands and icons (widgets).
find_package(Qt6 REQUIRED COMPONENTS DBus)

target_sources(wl_filelist PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FileListRows.h ${CMAKE_CURRENT_LIST_DIR}/FileListRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileAdder.h ${CMAKE_CURRENT_LIST_DIR}/FileAdder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListFiles.h ${CMAKE_CURRENT_LIST_DIR}/ListFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectionTracker.h ${CMAKE_CURRENT_LIST_DIR}/SelectionTracker.cpp
)
target_link_libraries(wl_filelist PUBLIC wl_media)

target_sources(wavelore_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FileListCommands.h ${CMAKE_CURRENT_LIST_DIR}/FileListCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../appearance/FileIcons.h ${CMAKE_CURRENT_LIST_DIR}/../appearance/FileIcons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../appearance/fileicons.qrc
)
target_link_libraries(wavelore_ui PUBLIC Qt6::DBus)
