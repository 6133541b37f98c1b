# Tests of the report engine (platform/report). Included from
# tests/platform/CMakeLists.txt; the export test reads its .xls files back
# with the tests' spreadsheet reader (tests/common/XlsRead.h).

function(report_test name)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp ${ARGN})
  target_link_libraries(${name} PRIVATE platform testcommon Qt6::Test)
  target_compile_definitions(${name} PRIVATE
    REPORT_TEST_TEMPLATES="${CMAKE_CURRENT_LIST_DIR}/reports")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

report_test(tst_report_engine ${CMAKE_CURRENT_LIST_DIR}/tst_report_data.h)
report_test(tst_report_export ${CMAKE_CURRENT_LIST_DIR}/tst_report_data.h)
target_link_libraries(tst_report_export PRIVATE testxls)
report_test(tst_report_rtf)
report_test(tst_report_housestyle ${CMAKE_CURRENT_LIST_DIR}/tst_report_data.h)
report_test(tst_report_busy)
report_test(tst_report_layout ${CMAKE_CURRENT_LIST_DIR}/tst_report_data.h)
report_test(tst_report_preview)
report_test(tst_report_faces)
