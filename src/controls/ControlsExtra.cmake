# More of our own widgets: the multi-column drop-down, the collapsible group with its
# flashing warning, and the HTML label. Included from here and by the settings panel.
include_guard(GLOBAL)
target_sources(wavelore_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MultiColumnCombo.h ${CMAKE_CURRENT_LIST_DIR}/MultiColumnCombo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CollapsibleGroup.h ${CMAKE_CURRENT_LIST_DIR}/CollapsibleGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HtmlLabel.h ${CMAKE_CURRENT_LIST_DIR}/HtmlLabel.cpp
)
