# The general query with its result window and printout, and the saved
# query schemas with the main window's menu of them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
reports_test(tst_statisztika StatFixture.h)
target_link_libraries(tst_statisztika PRIVATE PkgConfig::FREEXL)
reports_test(tst_statsema StatFixture.h)
