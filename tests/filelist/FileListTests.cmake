# Adding files, list files, rows and selection tracking; the commands on a real grid.
wl_add_test(tst_filelist_rows SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_filelist_rows.cpp LIBS wl_filelist)
wl_add_test(tst_filelist_listfiles SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_filelist_listfiles.cpp LIBS wl_filelist)
wl_add_test(tst_filelist_adder SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_filelist_adder.cpp LIBS wl_filelist wl_testsupport)
wl_add_test(tst_filelist_selection SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_filelist_selection.cpp LIBS wl_filelist wl_testsupport)
wl_add_test(tst_filelist_commands SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_filelist_commands.cpp LIBS wavelore_ui wl_testsupport)
