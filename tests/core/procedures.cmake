# Tests of the database's selectable procedures (included from
# tests/core/CMakeLists.txt).
add_executable(tst_procedures ${CMAKE_CURRENT_LIST_DIR}/tst_procedures.cpp)
target_link_libraries(tst_procedures PRIVATE testdm testcommon core Qt6::Test Qt6::Sql)
add_test(NAME tst_procedures COMMAND tst_procedures)
set_tests_properties(tst_procedures PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
