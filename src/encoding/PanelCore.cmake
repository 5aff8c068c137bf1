# The settings panel's decisions that need no screen: enabling rules, pages, captions,
# and the look of the profile list's items.
target_sources(wl_encoding PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EnablingRules.h ${CMAKE_CURRENT_LIST_DIR}/EnablingRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileItemLook.h ${CMAKE_CURRENT_LIST_DIR}/ProfileItemLook.cpp
)
