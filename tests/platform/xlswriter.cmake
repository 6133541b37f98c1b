# The .xls writer's test. Its files are read back with libfreexl
# (Debian: libfreexl-dev), an independent reader.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)

add_executable(tst_xlswriter ${CMAKE_CURRENT_LIST_DIR}/tst_xlswriter.cpp)
target_link_libraries(tst_xlswriter PRIVATE platform Qt6::Test PkgConfig::FREEXL)
add_test(NAME tst_xlswriter COMMAND tst_xlswriter)
