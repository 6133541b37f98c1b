# What every window of the program shares: Enter on a focused button, the
# look of the focused button, the radio groups' Tab stops and Ctrl+Tab over
# the pages, swept over every form the program makes.
reports_test(tst_programkeys ProgramForms.h)
target_link_libraries(tst_programkeys PRIVATE urlapok)

# A key held down on the forms' buttons, on a virtual X screen of the test's
# own (Xvfb, xdotool; skipped without them): the repeats confirm nothing.
reports_test(tst_heldkeys ProgramForms.h)
target_link_libraries(tst_heldkeys PRIVATE urlapok)
target_include_directories(tst_heldkeys PRIVATE ${CMAKE_SOURCE_DIR}/tests/clients)

# Every grid with fixed columns scrolls the others column by column, each
# with its header beside the fixed ones.
reports_test(tst_fixedcolumns ProgramForms.h)
target_link_libraries(tst_fixedcolumns PRIVATE urlapok)
target_include_directories(tst_fixedcolumns PRIVATE ${CMAKE_SOURCE_DIR}/tests/clients)
