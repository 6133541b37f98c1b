# The .xls writer's test. Its files are read back with libfreexl
# (Debian: libfreexl-dev), an independent reader, call by call: the test
# checks what each of the reader's calls says of the file (tests/common
# finds the library).

add_executable(tst_xlswriter ${CMAKE_CURRENT_LIST_DIR}/tst_xlswriter.cpp)
target_link_libraries(tst_xlswriter PRIVATE platform Qt6::Test PkgConfig::FREEXL)
add_test(NAME tst_xlswriter COMMAND tst_xlswriter)
