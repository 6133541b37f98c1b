# What every window of the program shares: Enter on a focused button, the
# look of the focused button and the radio groups' Tab stops, swept over
# every form the program makes.
reports_test(tst_programkeys ProgramForms.h)
target_link_libraries(tst_programkeys PRIVATE urlapok)
