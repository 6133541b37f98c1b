# The yearly report, the user-defined lists with their results and the
# quarterly report, and the list of active clients; their outputs are read
# back with libfreexl (spreadsheets) and pdftotext (printouts).
reports_test(tst_eveskimutatas YearlyTestData.h)
target_link_libraries(tst_eveskimutatas PRIVATE testxls)
reports_test(tst_listak)
reports_test(tst_listaeredmeny YearlyTestData.h)
target_link_libraries(tst_listaeredmeny PRIVATE testxls)
reports_test(tst_aktivellatottlista YearlyTestData.h)
target_link_libraries(tst_aktivellatottlista PRIVATE testxls)
# Where these windows appear on the screen, from their first showing on.
reports_test(tst_ablakhely)
