# The general query with its result window and printout, and the saved
# query schemas with the main window's menu of them.
reports_test(tst_statisztika StatFixture.h)
target_link_libraries(tst_statisztika PRIVATE testxls)
reports_test(tst_statsema StatFixture.h)
# What the user types, swept over every form the program makes: numbers
# beyond the integer range and texts longer than their columns.
reports_test(tst_bevitel ProgramForms.h)
target_link_libraries(tst_bevitel PRIVATE urlapok)
# The joins of the care rows with the clients' attributes, by their plans.
reports_test(tst_joinplans)
target_link_libraries(tst_joinplans PRIVATE testplan)
