# The report data modules (dml, dmfr) and the print dialog with the care
# diary's printout.
core_test(tst_dml)
core_test(tst_nyomtatas)
