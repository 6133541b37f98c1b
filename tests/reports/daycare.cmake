# The day-care launchers and the care agreement.
reports_test(tst_nappali LauncherFixture.h DayCareFixture.h PdfTable.h)
reports_test(tst_nappali_friss LauncherFixture.h DayCareFixture.h PdfTable.h)
