# The data-aware widgets of the platform layer (edit, memo, check box,
# radio group, grid) against the sample database; they run offscreen.
add_executable(tst_dbwidgets
  ${CMAKE_CURRENT_LIST_DIR}/tst_dbwidgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SampleDb.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SampleDb.h)
target_include_directories(tst_dbwidgets PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tst_dbwidgets PRIVATE platform testcommon Qt6::Test)
add_test(NAME tst_dbwidgets COMMAND tst_dbwidgets)
set_tests_properties(tst_dbwidgets PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
