# The yearly report, the user-defined lists with their results and the
# quarterly report, and the list of active clients; their outputs are read
# back with libfreexl (spreadsheets) and pdftotext (printouts).
if(NOT TARGET PkgConfig::FREEXL)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
endif()
reports_test(tst_eveskimutatas YearlyTestData.h)
target_link_libraries(tst_eveskimutatas PRIVATE PkgConfig::FREEXL)
