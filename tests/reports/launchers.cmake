# The report launchers of the main window: care hours and event diaries.
reports_test(tst_esemenynaplo LauncherFixture.h)
reports_test(tst_gondozasiorak LauncherFixture.h)
# Every printout on the data of a service of some size, page by page.
reports_test(tst_nyomtatvanyok LauncherFixture.h DayCareFixture.h StatFixture.h)
